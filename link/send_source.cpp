#include "link/send_source.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/text.h"
#include "link/cancellable_wait.h"

namespace kelvad {

struct SendSource::OpenPiece {
    const SendPiece* piece = nullptr;
    UniqueFd opened;  // the descriptor of a File piece
    int fd = -1;
    bool regular = false;                    // a regular file never makes a read wait
    std::optional<std::uint64_t> remaining;  // of the exact length
};

SendSource::SendSource(std::span<const SendPiece> pieces) : pieces_(pieces) {}

SendSource::SendSource(ByteView bytes) : own_{SendPiece::View(bytes)} {
    pieces_ = own_;
}

SendSource::~SendSource() = default;

SendSource::Step SendSource::Fail(const OpenPiece& open, std::string detail) {
    const SendPiece& piece = *open.piece;
    Notice notice = piece.fault ? *piece.fault : Notice::Literal("cannot read " + piece.path);
    notice.detail = notice.detail.empty() ? std::move(detail) : notice.detail + ": " + detail;
    failure_ = std::move(notice);
    return Step::Failed;
}

std::optional<Notice> SendSource::Open() {
    open_.clear();
    next_ = 0;
    total_ = 0;
    bool totalKnown = true;
    for (const SendPiece& piece : pieces_) {
        OpenPiece open;
        open.piece = &piece;
        if (piece.kind == SendPiece::Kind::Bytes || piece.kind == SendPiece::Kind::View) {
            total_ += piece.kind == SendPiece::Kind::Bytes ? piece.bytes->size() : piece.view.size();
            open_.push_back(std::move(open));
            continue;
        }
        if (piece.kind == SendPiece::Kind::File) {
            // Non-blocking, so a named pipe without a writer cannot hold the
            // send before it starts; reads wait in slices instead.
            open.opened = UniqueFd(::open(piece.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
            if (!open.opened.valid()) {
                Fail(open, OsReason(errno));
                return failure_;
            }
            open.fd = open.opened.get();
        } else {
            open.fd = piece.fd ? piece.fd->get() : -1;
        }
        struct stat status {};
        if (::fstat(open.fd, &status) != 0) {
            Fail(open, OsReason(errno));
            return failure_;
        }
        if (S_ISDIR(status.st_mode)) {
            Fail(open, OsReason(EISDIR));
            return failure_;
        }
        std::optional<std::uint64_t> size;
        open.regular = S_ISREG(status.st_mode);
        if (open.regular) {
            const off_t at = ::lseek(open.fd, 0, SEEK_CUR);
            if (at >= 0 && at <= status.st_size) size = static_cast<std::uint64_t>(status.st_size - at);
        }
        if (piece.exactLength) {
            if (size && *size != *piece.exactLength) {
                Fail(open, "it holds " + std::to_string(*size) + " bytes, not " + std::to_string(*piece.exactLength));
                return failure_;
            }
            size = piece.exactLength;
            open.remaining = piece.exactLength;
        }
        if (size) {
            total_ += *size;
        } else {
            totalKnown = false;
        }
        open_.push_back(std::move(open));
    }
    if (!totalKnown) total_ = 0;
    return std::nullopt;
}

SendSource::Step SendSource::Next(ByteView& chunk, const TransferControl& control) {
    while (next_ < open_.size()) {
        OpenPiece& open = open_[next_];
        const SendPiece& piece = *open.piece;
        if (piece.kind == SendPiece::Kind::Bytes || piece.kind == SendPiece::Kind::View) {
            chunk = piece.kind == SendPiece::Kind::Bytes ? ByteView(*piece.bytes) : piece.view;
            ++next_;
            if (!chunk.empty()) return Step::Bytes;
            continue;
        }
        const Step step = ReadFrom(open, chunk, control);
        if (step != Step::End) return step;
        ++next_;
    }
    chunk = {};
    return Step::End;
}

// One read of up to a chunk from the piece's descriptor, waiting in slices
// while a pipe has nothing yet. A piece of exact length is probed for one
// byte more before its last chunk goes out, so a file that is too long is
// refused before the printer has all of it.
SendSource::Step SendSource::ReadFrom(OpenPiece& open, ByteView& chunk, const TransferControl& control) {
    if (!buffer_) buffer_ = std::make_unique<std::uint8_t[]>(kSendChunkSize + 1);
    const std::uint64_t exact = open.piece->exactLength.value_or(0);
    std::size_t want = kSendChunkSize;
    if (open.remaining) want = static_cast<std::size_t>(std::min<std::uint64_t>(want, *open.remaining));
    std::size_t got = 0;
    bool probing = open.remaining && *open.remaining == 0;
    for (;;) {
        if (control.Cancelled()) return Step::Cancelled;
        if (!open.regular) {
            // A pipe or a terminal may be in blocking mode: read only what is
            // there. A pipe may stay silent as long as it likes; only its end
            // or the operator ends the wait.
            switch (WaitForFd(open.fd, POLLIN, std::chrono::steady_clock::time_point::max(), control)) {
                case WaitEnd::Ready: break;
                case WaitEnd::TimedOut: continue;
                case WaitEnd::Cancelled: return Step::Cancelled;
                case WaitEnd::Failed: return Fail(open, OsReason(errno));
            }
        }
        std::uint8_t* into = buffer_.get() + got;
        const std::size_t room = probing ? 1 : want - got;
        const ssize_t n = ::read(open.fd, into, room);
        if (n > 0) {
            if (probing) return Fail(open, "it holds more than " + std::to_string(exact) + " bytes");
            got += static_cast<std::size_t>(n);
            if (open.remaining) {
                *open.remaining -= static_cast<std::uint64_t>(n);
                if (*open.remaining == 0) {
                    probing = true;
                    continue;
                }
            }
            break;
        }
        if (n == 0) {
            if (!probing && open.remaining && *open.remaining > 0) {
                return Fail(open, "it ends after " + std::to_string(exact - *open.remaining) + " of " +
                                      std::to_string(exact) + " bytes");
            }
            break;
        }
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
        return Fail(open, OsReason(errno));
    }
    if (got == 0) return Step::End;
    chunk = ByteView(buffer_.get(), got);
    if (probing) open.remaining.reset();  // probed: nothing follows, the next read ends the piece
    return Step::Bytes;
}

}  // namespace kelvad
