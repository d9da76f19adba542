// serial: the printer's own serial interface (the Serial page's Set).

#include "cli/choice_texts.h"
#include "cli/command_table.h"
#include "settings/serial_interface_command.h"

namespace kelvad::cli {

namespace {

Result<PrinterCommand> BuildSerial(const CliArgs& args) {
    const SerialInterfaceValues defaults;
    SerialInterfaceValues values;
    values.dataBitsIndex = args.Choice("data-bits", kDataBitsEntries, defaults.dataBitsIndex);
    values.parityIndex = args.Choice("parity", kParityEntries, defaults.parityIndex);
    values.stopBitsIndex = args.Choice("stop-bits", kStopBitsEntries, defaults.stopBitsIndex);
    values.handshakeIndex = args.Choice("handshake", kHandshakeEntries, defaults.handshakeIndex);
    return BuildSerialInterfaceCommand(values);
}

}  // namespace

std::vector<CliCommand> SerialCommands() {
    CliCommand serial;
    serial.name = "serial";
    serial.summary = "set the printer's own serial data bits, parity, stop bits and handshake";
    serial.details =
        "These are stored in the printer; the baud rate is set with the base settings. A number names\n"
        "the entry it starts (--stop-bits 2 is \"2 bits\", --data-bits 7 is \"7 bits\"); #N is the\n"
        "entry counted from 0.";
    serial.options = {
        {"data-bits", "BITS", ChoiceHelp(kDataBitsEntries) + "; default \"8 bits\"", ChoiceTexts(kDataBitsEntries)},
        {"parity", "PARITY", ChoiceHelp(kParityEntries) + "; default \"None\"", ChoiceTexts(kParityEntries)},
        {"stop-bits", "BITS", ChoiceHelp(kStopBitsEntries) + "; default \"1 bit\"", ChoiceTexts(kStopBitsEntries)},
        {"handshake", "HANDSHAKE", ChoiceHelp(kHandshakeEntries) + "; default \"XON/XOFF\"", ChoiceTexts(kHandshakeEntries)},
    };
    serial.build = BuildSerial;
    return {serial};
}

}  // namespace kelvad::cli
