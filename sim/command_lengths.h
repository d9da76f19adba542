#pragma once
// How long each command of the standard receipt command set is (the ESC, FS,
// GS and DLE families, and the single control bytes), from its head and its
// length fields, so that a command the decoder cannot explain is still passed
// over whole instead of being read as text.

#include <cstddef>
#include <cstdint>

#include "common/bytes.h"

namespace kelvad::sim {

struct CommandSpan {
    enum class Kind { NoMatch, NeedMore, Known };
    Kind kind = Kind::NoMatch;
    // The bytes that name the command ("1D 28 4C"): shown for one that is not explained.
    std::size_t head = 0;
    // The whole command with its parameters and data; may be far more than
    // has arrived when it carries an image.
    std::uint64_t length = 0;
};

// Measures the command at the start of `rest`. NeedMore when its length
// fields have not all arrived yet; NoMatch when the bytes start no command of
// the set.
CommandSpan MeasureStandardCommand(ByteView rest);

}  // namespace kelvad::sim
