#pragma once
// The receipt commands of the standard command set, read into plain words:
// text through the selected code page, print modes, feeds, cuts, images,
// barcodes, 2D symbols, status requests. A command of the set that is not
// explained is passed over whole and named once.

#include <cstdint>

#include "common/bytes.h"
#include "sim/code_page_text.h"
#include "sim/decoded_command.h"

namespace kelvad::sim {

// What earlier commands of the stream selected, as far as reading text needs it.
struct ReceiptMode {
    std::uint8_t startCodePage = 0;  // after Initialise
    std::uint8_t codePage = 0;
    bool kanji = false;  // FS &: two-byte characters in a single-byte page
};

ParseStep ParseReceiptCommand(ByteView rest, StreamEnd end, ReceiptMode& mode, CodePageText& text);

}  // namespace kelvad::sim
