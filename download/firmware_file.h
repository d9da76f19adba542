#pragma once
// The firmware file test and the firmware download command
// (1F 75, the file's length most significant byte first, then the file).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/file_descriptor.h"
#include "common/notice.h"
#include "common/result.h"
#include "link/send_piece.h"

namespace kelvad {

inline constexpr std::size_t kMinFirmwareSize = 259;
inline constexpr std::size_t kFirmwareLengthOffset = 4;
inline constexpr std::uint8_t kFirmwareCommand[] = {0x1F, 0x75};
inline constexpr std::size_t kFirmwareHeadSize = 6;

// A file that passed the test, the length it was checked at, and the private
// sealed copy the test read: the send streams that same copy, so a file
// rewritten, cut or replaced after the check cannot reach the printer.
struct FirmwareFile {
    std::string path;
    std::uint32_t length = 0;
    std::shared_ptr<const UniqueFd> fd;
};

struct FirmwareCheck {
    std::optional<FirmwareFile> file;  // set when the file passed
    // "Invalid Firmware" (shown by the main window). Absent on a failure when
    // the file could not be opened: that failure is silent in the window;
    // `reason` says why for the command line.
    std::optional<Notice> notice;
    std::string reason;
};

// At least 259 bytes, and the length field at offset 4 (least significant byte
// first) equal to the file's length.
FirmwareCheck CheckFirmwareFile(const std::string& path);

// 1F 75 and the length, most significant byte first.
PrinterCommand FirmwareCommandHead(std::uint32_t length);

// The command as the pieces of one send: the head, then the checked file
// streamed from its first byte. A file that is no longer exactly the checked
// length when it is sent (it grew or shrank since the check), or cannot be
// read, fails the send with "Invalid Firmware". Build the pieces for each send
// afresh: they read the file from where it stands.
Result<std::vector<SendPiece>> FirmwarePieces(const FirmwareFile& file);

}  // namespace kelvad
