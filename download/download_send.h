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

// What a list download puts on the wire: 1C 71 n, then every image block in
// list order. The whole list is converted before anything is sent, so the
// printer never gets a head that promises more logos than follow: a file that
// cannot be converted refuses the list ("Download logo fail", the file and the
// reason), a cancel between rows gives "Cancelled". Progress counts the bytes
// of the files converted so far, of all of them.
Result<std::vector<SendPiece>> BuildLogoDownload(const std::vector<std::string>& paths,
                                                 const TransferControl& control = {});

// The download's pieces as one job, with no success box of the link's.
SendJob LogoSendJob(const LinkState& state, std::vector<SendPiece> pieces);

// 1C 71 n with n = the number of `logos`, then each image block in order.
PrinterCommand LogoListCommand(const std::vector<LogoImage>& logos);

}  // namespace kelvad
