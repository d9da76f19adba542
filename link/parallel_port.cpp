#include "link/parallel_port.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/file_descriptor.h"
#include "link/device_write.h"
#include "link/machine_settings.h"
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
    const std::string device = PortDeviceName(portName);
    // Read and write access, as for every port: a pipe standing in for the
    // printer then never raises SIGPIPE, since this process is a reader too.
    UniqueFd port(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!port.valid()) {
        int error = errno;
        std::string detail = OsReason(error);
        if (error == EACCES || error == EPERM) detail += ": add your user to the lp group";
        if (error == EBUSY) detail += ": another program is using the port";
        return Outcome::Failure(Notice::Error("PO_GSTR_OPEN_LPT_FAIL", detail));
    }
    const auto timeout = ParallelWriteTimeout(LookUpMachineString(kTransmissionRetryTimeout));
    WriteReport report = WriteAllBefore(port.get(), bytes, std::chrono::steady_clock::now() + timeout);
    if (!report.Complete(bytes.size())) {
        return Outcome::Failure(Notice::Error("PO_GSTR_SET_FAIL", WriteFailureDetail(report, bytes.size())));
    }
    return notify ? Outcome::Success(Notice::SetSuccess()) : Outcome::Success();
}

}  // namespace kelvad
