#pragma once
// The common ESC/POS commands a receipt is made of (text, feeds, initialise,
// emphasis, alignment, character size, cuts, raster and NV images, barcodes),
// read from the start of `rest`. Text runs are gathered until a control byte.

#include "common/bytes.h"
#include "sim/decoded_command.h"

namespace kelvad::sim {

ParseStep ParseReceiptCommand(ByteView rest, bool atEnd);

}  // namespace kelvad::sim
