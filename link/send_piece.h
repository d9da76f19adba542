#pragma once
// One piece of what a send hands to the printer: bytes in memory, or a file
// streamed in bounded chunks (never read whole into memory).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/bytes.h"
#include "common/file_descriptor.h"
#include "common/notice.h"

namespace kelvad {

struct SendPiece {
    enum class Kind { Bytes, View, File, Descriptor };

    // Bytes the piece owns (copies of a piece share them).
    static SendPiece Bytes(PrinterCommand bytes);
    // Bytes the caller keeps alive, unchanged, until the send has returned.
    static SendPiece View(ByteView bytes);
    // The file at `path`, opened when the send runs and read to its end; with
    // `exactLength` it must hold exactly that many bytes.
    static SendPiece File(std::string path, std::optional<std::uint64_t> exactLength = std::nullopt,
                          std::optional<Notice> fault = std::nullopt);
    // An open descriptor (a pipe, standard input, a device), read from where
    // it stands to its end; the piece owns it and closes it with its last copy.
    // `name` says what it is in messages ("standard input").
    static SendPiece Descriptor(int fd, std::string name, std::optional<std::uint64_t> exactLength = std::nullopt,
                                std::optional<Notice> fault = std::nullopt);

    Kind kind = Kind::View;
    std::shared_ptr<const PrinterCommand> bytes;  // Kind::Bytes
    ByteView view;                                // Kind::View
    std::string path;                             // Kind::File; the name in messages for Kind::Descriptor
    std::shared_ptr<const UniqueFd> fd;           // Kind::Descriptor
    // File and Descriptor: the number of bytes the file must hold. A file that
    // ends sooner, or holds more, fails the send with `fault`.
    std::optional<std::uint64_t> exactLength;
    // What the send reports when the file cannot be opened or read or its
    // length is not `exactLength` (a firmware page passes "Invalid Firmware");
    // the reason goes into its detail. Without it: "cannot read PATH".
    std::optional<Notice> fault;
};

}  // namespace kelvad
