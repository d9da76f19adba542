#include "link/parallel_port.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/file_descriptor.h"
#include "link/device_write.h"
#include "link/machine_settings.h"
#include "link/open_failure.h"
#include "link/printer_link.h"

namespace kelvad {

std::chrono::seconds ParallelWriteTimeout(const std::string& storedText) {
    const std::string digits = LeadingDecimal(storedText);
    constexpr std::chrono::seconds::rep kLongest = 999999;
    if (digits.size() > 6) return std::chrono::seconds(kLongest);
    const auto seconds = std::stol(digits);
    return seconds == 0 ? kDefaultParallelWriteTimeout : std::chrono::seconds(seconds);
}

Outcome WriteParallelPort(const std::string& portName, ByteView bytes, bool notify) {
    SendSource source(bytes);
    source.Open();
    return WriteParallelPort(portName, source, notify, TransferControl{});
}

Outcome WriteParallelPort(const std::string& portName, SendSource& source, bool notify,
                          const TransferControl& control) {
    const std::string device = PortDeviceName(portName);
    // Read and write access, as for every port: a pipe standing in for the
    // printer then never raises SIGPIPE, since this process is a reader too.
    UniqueFd port(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!port.valid()) {
        return Outcome::Failure(
            Notice::Error("PO_GSTR_OPEN_LPT_FAIL", OpenFailureDetail(errno, DeviceLink::Parallel, device)));
    }
    if (auto notDevice = NotADeviceDetail(port.get(), device)) {
        return Outcome::Failure(Notice::Error("PO_GSTR_OPEN_LPT_FAIL", *notDevice));
    }
    const WriteRules rules{ParallelWriteTimeout(LookUpMachineString(kTransmissionRetryTimeout)), false};
    return LocalPortOutcome(WriteFromSource(port.get(), source, rules, control), source, notify);
}

}  // namespace kelvad
