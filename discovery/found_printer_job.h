#pragma once
// Commands for a printer found by the search go straight to the address it
// answered from, over its raw TCP port, whatever link the main window has:
// one send job of their own, run as every other send is (behind the progress
// dialog in the windows, with the progress line and Ctrl-C on the command line).

#include <cstdint>
#include <string>

#include "common/bytes.h"
#include "common/notice.h"
#include "link/printer_link.h"
#include "link/send_job.h"

namespace kelvad {

// Self Test and Reboot of the Search Printer page.
inline constexpr std::uint8_t kFoundPrinterSelfTest[] = {0x12, 0x54};
inline constexpr std::uint8_t kFoundPrinterReboot[] = {0x1C, 0x52};

// The bytes to address:tcp.port; success is not confirmed.
SendJob FoundPrinterJob(std::string address, PrinterCommand bytes, const TcpSettings& tcp);

// What the network pages report for the job's outcome: a failure is "Send
// data to printer fail." with the link's reason as detail, a cancel stays
// "Cancelled", and success says nothing (never the link's "Set success").
Outcome FoundPrinterOutcome(const Outcome& sent);

}  // namespace kelvad
