#pragma once
// The two downloads as send jobs: everything a download puts on the wire goes
// to the link as one transfer (one connection on TCP, one job on a print
// queue, one open of a device), so no other data can land between its pieces.
// Files are streamed, never held whole.

#include <optional>
#include <string>
#include <vector>

#include "common/notice.h"
#include "common/result.h"
#include "common/transfer.h"
#include "download/firmware_file.h"
#include "download/logo_image.h"
#include "link/printer_link.h"
#include "link/send_job.h"

namespace kelvad {

// 1F 75, the checked length and the checked file, with "Set success" where the
// link gives it. A file that is no longer the checked length when it is sent
// fails with "Invalid Firmware"; a firmware image that grows or shrinks on the
// way is caught before its last chunk goes out.
Result<SendJob> FirmwareSendJob(const LinkState& state, const FirmwareFile& file);
Outcome SendFirmwareFile(const LinkState& state, const FirmwareFile& file, const TransferControl& control = {});

// What a list download puts on the wire: 1C 71 n for the whole list, then the
// image blocks in list order up to the first file that cannot be converted,
// whose refusal ("Download logo fail" and the reason) is kept.
struct LogoDownload {
    std::vector<SendPiece> pieces;
    std::size_t converted = 0;
    std::optional<Notice> failure;
};
LogoDownload BuildLogoDownload(const std::vector<std::string>& paths);

// The download's pieces as one job, with no success box of the link's.
SendJob LogoSendJob(const LinkState& state, const LogoDownload& download);
Outcome SendLogoList(const LinkState& state, const LogoDownload& download, const TransferControl& control = {});

// 1C 71 n with n = the number of `logos`, then each image block in order.
PrinterCommand LogoListCommand(const std::vector<LogoImage>& logos);

}  // namespace kelvad
