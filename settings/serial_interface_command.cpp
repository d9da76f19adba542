/*
 * Maps each of the four list indices to its entry's byte and appends them after 1F 62 53; the
 * first index with no entry returns its notice instead of a command.
 */
#include "settings/serial_interface_command.h"

namespace kelvad {

Result<PrinterCommand> BuildSerialInterfaceCommand(const SerialInterfaceValues& values) {
    auto dataBits = ChoiceValue(kDataBitsEntries, values.dataBitsIndex);
    auto parity = ChoiceValue(kParityEntries, values.parityIndex);
    auto stopBits = ChoiceValue(kStopBitsEntries, values.stopBitsIndex);
    auto handshake = ChoiceValue(kHandshakeEntries, values.handshakeIndex);
    for (const auto* part : {&dataBits, &parity, &stopBits, &handshake}) {
        if (!*part) return part->notice();
    }
    return PrinterCommand{0x1F, 0x62, 0x53, *dataBits, *parity, *stopBits, *handshake};
}

}  // namespace kelvad
