#pragma once
// What the virtual printer makes of one command: a line in plain words and the
// stored settings it changes, by name.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/bytes.h"

namespace kelvad::sim {

using SettingChange = std::pair<std::string, std::string>;

// A request the printer answers at once with one status byte.
struct StatusRequest {
    enum class Kind { RealTime, Transmit };  // DLE EOT n, GS r n
    Kind kind = Kind::RealTime;
    std::uint8_t n = 0;  // 1 to 4 for DLE EOT, 1 or 2 for GS r
};

struct DecodedCommand {
    std::size_t offset = 0;  // of the command's first byte in the stream
    std::string text;
    std::vector<SettingChange> settings;
    std::optional<StatusRequest> status;
    // The command's bytes as they were read (only its head when a long
    // payload is passed over); valid while the sink handles the command.
    ByteView bytes;
};

// A command whose payload is too long to gather first: its head tells how
// much follows, and the decoder hands the payload on as it arrives.
struct StreamStart {
    enum class Kind { Firmware, Logos, Skip };
    Kind kind = Kind::Firmware;
    std::uint64_t count = 0;  // firmware: declared bytes; logos: how many; skip: bytes
    // What a skipped payload is called when the stream ends before it does.
    const char* what = "Image data";
};

// One step of reading at the start of what has not been decoded yet.
struct ParseStep {
    enum class Kind { NoMatch, NeedMore, Done };
    Kind kind = Kind::NoMatch;
    std::size_t length = 0;
    DecodedCommand command;
    std::optional<StreamStart> stream;
};

}  // namespace kelvad::sim
