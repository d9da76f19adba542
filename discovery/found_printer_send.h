#pragma once
// Commands for a printer found by the search go straight to the address it
// answered from, over its raw TCP port, whatever link the main window has.

#include <string>

#include "common/bytes.h"
#include "common/notice.h"
#include "link/printer_link.h"

namespace kelvad {

// Self Test and Reboot of the Search Printer page.
inline constexpr std::uint8_t kFoundPrinterSelfTest[] = {0x12, 0x54};
inline constexpr std::uint8_t kFoundPrinterReboot[] = {0x1C, 0x52};

// Sends every byte to address:tcp.port. Blocking (a silent printer holds it
// for tcp.receiveTimeoutMs): the windows run it off the UI thread. A failure
// is "Send data to printer fail." with the system's reason as detail; success
// is not announced.
Outcome SendToFoundPrinter(const std::string& address, ByteView bytes, const TcpSettings& tcp);

}  // namespace kelvad
