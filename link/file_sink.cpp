#include "link/file_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "common/file_descriptor.h"
#include "common/text.h"
#include "link/cancellable_wait.h"
#include "link/device_transport.h"

namespace kelvad {

namespace {

using Clock = std::chrono::steady_clock;

Notice Failed(const std::string& path, const std::string& reason) {
    return Notice::Error("PO_GSTR_SET_FAIL", path + ": " + reason);
}

class FileTransport final : public DeviceTransport {
public:
    FileTransport(UniqueFd fd, std::string path, std::chrono::milliseconds stall)
        : DeviceTransport(std::move(fd), stall), path_(std::move(path)) {
        SetQueueRequest(PipeQueueRequest(this->fd()));
    }
    bool GivesSuccessBox() const override { return false; }

    // A file system that reports a failed write only on close (NFS, a full
    // disk behind a cache) must not end in success.
    Outcome Close() override {
        if (const int error = fd_.close(); error != 0) return Outcome::Failure(Failed(path_, OsReason(error)));
        return Outcome::Success();
    }

protected:
    Outcome Describe(const WriteReport& report, const SendSource*) const override {
        if (report.end == WriteReport::End::Stalled) return Outcome::Failure(Failed(path_, "timed out"));
        return Outcome::Failure(Failed(path_, WriteFailureDetail(report, total())));
    }

private:
    std::string path_;
};

}  // namespace

Result<std::unique_ptr<Transport>> OpenFileTransport(const FileTarget& target, const TransferControl& control) {
    const auto stall = std::chrono::milliseconds(target.stallTimeoutMs);
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // A named pipe without a reader refuses a non-blocking open (ENXIO)
    // rather than blocking in it: wait for a reader, bounded and cancellable.
    const auto openedBy = Clock::now() + stall;
    int fd = -1;
    while ((fd = ::open(target.path.c_str(), flags, 0666)) < 0) {
        if (errno == EINTR) continue;
        if (errno != ENXIO) return Failed(target.path, OsReason(errno));
        if (Clock::now() >= openedBy) return Failed(target.path, "no program reads from it");
        if (SleepUnlessCancelled(std::min(Clock::now() + std::chrono::milliseconds(20), openedBy), control)) {
            return CancelledNotice();
        }
    }
    return std::unique_ptr<Transport>(new FileTransport(UniqueFd(fd), target.path, stall));
}

}  // namespace kelvad
