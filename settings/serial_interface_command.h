#pragma once
// The frame format and handshake of the printer's own serial interface
// (stored in the printer; unrelated to this computer's port settings):
//
//   1F 62 53 data-bits parity stop-bits handshake

#include <array>

#include "common/bytes.h"
#include "common/choice_list.h"
#include "common/result.h"

namespace kelvad {

inline constexpr std::array<ChoiceEntry, 2> kDataBitsEntries{{{"7 bits", 0x02}, {"8 bits", 0x03}}};
inline constexpr std::array<ChoiceEntry, 3> kParityEntries{{{"None", 0x00}, {"Odd", 0x01}, {"Even", 0x02}}};
inline constexpr std::array<ChoiceEntry, 2> kStopBitsEntries{{{"1 bit", 0x00}, {"2 bits", 0x01}}};
inline constexpr std::array<ChoiceEntry, 3> kHandshakeEntries{{{"None", 0x00}, {"XON/XOFF", 0x01}, {"Hardware", 0x02}}};

// The stop-bits label is the same in every language.
inline constexpr const char* kStopBitsLabelText = "Stop bits:";

// List indices; the defaults are the page's: 8 bits, no parity, 1 stop bit, XON/XOFF.
struct SerialInterfaceValues {
    int dataBitsIndex = 1;
    int parityIndex = 0;
    int stopBitsIndex = 0;
    int handshakeIndex = 1;
};

Result<PrinterCommand> BuildSerialInterfaceCommand(const SerialInterfaceValues& values);

}  // namespace kelvad
