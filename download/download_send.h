#pragma once
// The two downloads as single sends: everything a download puts on the wire
// goes to the link in one call (one connection on TCP, one job on a print
// queue), so no other data can land between its pieces.

#include <optional>
#include <string>
#include <vector>

#include "common/notice.h"
#include "download/firmware_file.h"
#include "download/logo_image.h"
#include "link/printer_link.h"

namespace kelvad {

// Reads the checked file and sends 1F 75, its length and the file, with
// "Set success" where the link gives it. A file that is no longer the checked
// length is refused with "Invalid Firmware" and nothing is sent; one that
// cannot be opened fails without a notice.
Outcome SendFirmwareFile(const LinkState& state, const FirmwareFile& file);

// What a list download puts on the wire: 1C 71 n for the whole list, then the
// image blocks in list order up to the first file that cannot be converted,
// whose refusal ("Download logo fail" and the reason) is kept.
struct LogoDownload {
    PrinterCommand command;
    std::size_t converted = 0;
    std::optional<Notice> failure;
};
LogoDownload BuildLogoDownload(const std::vector<std::string>& paths);

// Sends the download's bytes in one call, with no success box of the link's.
Outcome SendLogoList(const LinkState& state, const LogoDownload& download);

// 1C 71 n with n = the number of `logos`, then each image block in order.
PrinterCommand LogoListCommand(const std::vector<LogoImage>& logos);

}  // namespace kelvad
