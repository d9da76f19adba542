/*
 * Factory functions for send pieces: each sets the kind and only the fields that kind reads,
 * leaving the rest at their defaults. Bytes moves the command into a shared const buffer, so
 * copies of the piece share one buffer. Descriptor wraps the raw descriptor in a shared UniqueFd
 * and stores its display name in path.
 */
#include "link/send_piece.h"

namespace kelvad {

SendPiece SendPiece::Bytes(PrinterCommand bytes) {
    SendPiece piece;
    piece.kind = Kind::Bytes;
    piece.bytes = std::make_shared<const PrinterCommand>(std::move(bytes));
    return piece;
}

SendPiece SendPiece::View(ByteView bytes) {
    SendPiece piece;
    piece.kind = Kind::View;
    piece.view = bytes;
    return piece;
}

SendPiece SendPiece::File(std::string path, std::optional<std::uint64_t> exactLength, std::optional<Notice> fault) {
    SendPiece piece;
    piece.kind = Kind::File;
    piece.path = std::move(path);
    piece.exactLength = exactLength;
    piece.fault = std::move(fault);
    return piece;
}

SendPiece SendPiece::Descriptor(int fd, std::string name, std::optional<std::uint64_t> exactLength,
                                std::optional<Notice> fault) {
    SendPiece piece;
    piece.kind = Kind::Descriptor;
    // Shared ownership means the descriptor closes only when the last copy of the piece is
    // destroyed.
    piece.fd = std::make_shared<const UniqueFd>(fd);
    piece.path = std::move(name);
    piece.exactLength = exactLength;
    piece.fault = std::move(fault);
    return piece;
}

}  // namespace kelvad
