/*
 * Opens a parallel printer port as a Transport. OpenParallelTransport opens the device path and
 * refuses anything that is not a character device or a pipe. It then wraps the descriptor in
 * ParallelTransport, with a stall limit read from the machine settings file. The shared
 * DeviceTransport does the writing; this class only words the failures, and a stall is reported as
 * "timed out".
 */
#include "link/parallel_port.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/file_descriptor.h"
#include "link/device_transport.h"
#include "link/send_job.h"
#include "link/machine_settings.h"
#include "link/open_failure.h"
#include "link/printer_link.h"

namespace kelvad {

namespace {

class ParallelTransport final : public DeviceTransport {
public:
    ParallelTransport(UniqueFd fd, std::chrono::milliseconds stall) : DeviceTransport(std::move(fd), stall) {
        SetQueueRequest(PipeQueueRequest(this->fd()));
    }

protected:
    Outcome Describe(const WriteReport& report, const SendSource*) const override {
        if (report.end == WriteReport::End::Stalled) return Outcome::Failure(Notice::Error("PO_GSTR_SET_FAIL", "timed out"));
        return Outcome::Failure(Notice::Error("PO_GSTR_SET_FAIL", WriteFailureDetail(report, total())));
    }
};

}  // namespace

std::chrono::seconds ParallelWriteTimeout(const std::string& storedText) {
    const std::string digits = LeadingDecimal(storedText);
    constexpr std::chrono::seconds::rep kLongest = 999999;
    // More than six digits is capped at 999999 seconds, so stol never sees a number too large:
    // "1234567" gives 999999.
    if (digits.size() > 6) return std::chrono::seconds(kLongest);
    const auto seconds = std::stol(digits);
    // Zero means no usable value. Empty text and "abc" both come back as "0" and get the 90-second
    // default, while "0007" gives 7 seconds.
    return seconds == 0 ? kDefaultParallelWriteTimeout : std::chrono::seconds(seconds);
}

Result<std::unique_ptr<Transport>> OpenParallelTransport(const std::string& portName) {
    const std::string device = PortDeviceName(portName);
    // Read and write access, as for every port: a pipe standing in for the
    // printer then never raises SIGPIPE, since this process is a reader too.
    UniqueFd port(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!port.valid()) {
        return Notice::Error("PO_GSTR_OPEN_LPT_FAIL", OpenFailureDetail(errno, DeviceLink::Parallel, device));
    }
    // Checked before the transport exists, because a write to a regular file would overwrite it
    // from its start.
    if (auto notDevice = NotADeviceDetail(port.get(), device)) return Notice::Error("PO_GSTR_OPEN_LPT_FAIL", *notDevice);
    return std::unique_ptr<Transport>(new ParallelTransport(
        std::move(port), ParallelWriteTimeout(LookUpMachineString(kTransmissionRetryTimeout))));
}

Outcome WriteParallelPort(const std::string& portName, ByteView bytes, bool notify) {
    return RunSendJob(SendJob{LinkOf(LinkKind::Lpt, portName), {SendPiece::View(bytes)}, notify});
}

}  // namespace kelvad
