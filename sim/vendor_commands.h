#pragma once
// The printer family's own commands (settings, network parameters, names,
// firmware and logo downloads), read from the start of `rest`.
//
// `atEnd` says that no more bytes follow, so a command that may or may not
// have a longer form is read in its short form instead of waiting.

#include "common/bytes.h"
#include "sim/decoded_command.h"

namespace kelvad::sim {

ParseStep ParseVendorCommand(ByteView rest, bool atEnd);

}  // namespace kelvad::sim
