#pragma once
// The firmware file test and the firmware download command
// (1F 75, the file's length most significant byte first, then the file).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common/bytes.h"
#include "common/notice.h"
#include "common/result.h"

namespace kelvad {

inline constexpr std::size_t kMinFirmwareSize = 259;
inline constexpr std::size_t kFirmwareLengthOffset = 4;
inline constexpr std::uint8_t kFirmwareCommand[] = {0x1F, 0x75};
inline constexpr std::size_t kFirmwareHeadSize = 6;

// A file that passed the test, and the length it was checked at.
struct FirmwareFile {
    std::string path;
    std::uint32_t length = 0;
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

// The whole command, read from the file. A file that is no longer exactly the
// checked length (it grew or shrank since the check) is refused with "Invalid
// Firmware", as is one that cannot be read whole; one that cannot be opened is
// refused without a message id (the reason is in the detail).
Result<PrinterCommand> BuildFirmwareCommand(const FirmwareFile& file);

}  // namespace kelvad
