#pragma once

#include "common/bytes.h"
#include "common/notice.h"
#include "link/printer_link.h"

namespace kelvad {

// Hands the whole command to the link chosen in `state`. ok when every byte
// was taken; the notice says what to show (a failure always, "Set success"
// with notify on the serial, parallel and Ethernet links). Blocking: the
// windows call it off the UI thread.
Outcome SendToPrinter(const LinkState& state, ByteView bytes, bool notify);

}  // namespace kelvad
