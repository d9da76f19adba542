#pragma once
// The pieces of a send as one stream of chunks, for the transports: memory
// pieces are handed out in place (no copy), files are read through one buffer
// of kSendChunkSize bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "common/bytes.h"
#include "common/file_descriptor.h"
#include "common/notice.h"
#include "common/transfer.h"
#include "link/send_piece.h"

namespace kelvad {

// Large enough that a fast link spends its time writing, small enough that a
// send of any size stays light in memory.
inline constexpr std::size_t kSendChunkSize = 256 * 1024;

class SendSource {
public:
    // `pieces` must outlive the source.
    explicit SendSource(std::span<const SendPiece> pieces);
    // A single memory piece, for the transports' byte-buffer calls.
    explicit SendSource(ByteView bytes);
    SendSource(const SendSource&) = delete;
    SendSource& operator=(const SendSource&) = delete;
    ~SendSource();

    // Opens the file pieces and learns the total. A file that does not open,
    // or whose size is known already and is not its exact length, is refused
    // with its piece's notice before anything is sent.
    std::optional<Notice> Open();

    // Bytes in all, once Open() succeeded; 0 when a piece's size is unknown
    // (a pipe, a device).
    std::uint64_t Total() const { return total_; }

    enum class Step { Bytes, End, Failed, Cancelled };
    // The next bytes in `chunk` (valid until the next call), or the end, or a
    // fault of a file (Failure() says which), or the cancel flag seen while
    // waiting for a pipe.
    Step Next(ByteView& chunk, const TransferControl& control);
    const Notice& Failure() const { return *failure_; }

private:
    struct OpenPiece;
    Step Fail(const OpenPiece& piece, std::string detail);
    Step ReadFrom(OpenPiece& piece, ByteView& chunk, const TransferControl& control);

    std::span<const SendPiece> pieces_;
    std::vector<SendPiece> own_;  // the single piece of the ByteView form
    std::vector<OpenPiece> open_;
    std::size_t next_ = 0;
    std::uint64_t total_ = 0;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::optional<Notice> failure_;
};

}  // namespace kelvad
