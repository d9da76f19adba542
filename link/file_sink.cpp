#include "link/file_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "common/file_descriptor.h"
#include "common/text.h"
#include "link/device_write.h"

namespace kelvad {

namespace {

using Clock = std::chrono::steady_clock;

Outcome Failed(const std::string& path, const std::string& reason) {
    return Outcome::Failure(Notice::Error("PO_GSTR_SET_FAIL", path + ": " + reason));
}

}  // namespace

Outcome AppendToFile(const FileTarget& target, SendSource& source, const TransferControl& control) {
    const auto stall = std::chrono::milliseconds(target.stallTimeoutMs);
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // A named pipe without a reader refuses a non-blocking open (ENXIO)
    // rather than blocking in it: wait for a reader, bounded and cancellable.
    const auto openedBy = Clock::now() + stall;
    int fd = -1;
    while ((fd = ::open(target.path.c_str(), flags, 0666)) < 0) {
        if (errno == EINTR) continue;
        if (errno != ENXIO) return Failed(target.path, OsReason(errno));
        if (control.Cancelled()) return Outcome::Failure(CancelledNotice());
        if (Clock::now() >= openedBy) return Failed(target.path, "no program reads from it");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    UniqueFd file(fd);

    const WriteReport report = WriteFromSource(file.get(), source, WriteRules{stall, false}, control);
    switch (report.end) {
        case WriteReport::End::Complete: break;
        case WriteReport::End::Cancelled: return Outcome::Failure(CancelledNotice());
        case WriteReport::End::SourceFailed: return Outcome::Failure(source.Failure());
        case WriteReport::End::Stalled: return Failed(target.path, "timed out");
        case WriteReport::End::Failed: return Failed(target.path, WriteFailureDetail(report, source.Total()));
    }
    // A file system that reports a failed write only on close (NFS, a full
    // disk behind a cache) must not end in success.
    if (const int error = file.close(); error != 0) return Failed(target.path, OsReason(error));
    return Outcome::Success();
}

}  // namespace kelvad
