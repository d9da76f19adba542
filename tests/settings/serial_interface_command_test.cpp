/*
 * Checks BuildSerialInterfaceCommand against a table of index sets and the bytes or refusal each
 * one gives. It also checks that default-constructed values point at the entries the serial page
 * selects first.
 */
#include "settings/serial_interface_command.h"

#include <gtest/gtest.h>

#include "tests/support/command_result.h"

namespace kelvad {
namespace {

using test::Outcome;

TEST(SerialInterfaceCommand, Table) {
    struct Case {
        SerialInterfaceValues values;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "1F 62 53 03 00 00 01"},            // 8 bits, None, 1 bit, XON/XOFF
        {{0, 2, 1, 2}, "1F 62 53 02 02 01 02"},  // 7 bits, Even, 2 bits, Hardware
        {{1, 1, 0, 0}, "1F 62 53 03 01 00 00"},  // 8 bits, Odd, 1 bit, None
        {{1, 3, 0, 0}, "refused No such entry in the list"},
    };
    for (const Case& c : cases) EXPECT_EQ(Outcome(BuildSerialInterfaceCommand(c.values)), c.expected);
}

TEST(SerialInterfaceCommand, ListsAndDefaults) {
    const SerialInterfaceValues defaults;
    EXPECT_EQ(kDataBitsEntries[static_cast<std::size_t>(defaults.dataBitsIndex)].text, "8 bits");
    EXPECT_EQ(kParityEntries[static_cast<std::size_t>(defaults.parityIndex)].text, "None");
    EXPECT_EQ(kStopBitsEntries[static_cast<std::size_t>(defaults.stopBitsIndex)].text, "1 bit");
    EXPECT_EQ(kHandshakeEntries[static_cast<std::size_t>(defaults.handshakeIndex)].text, "XON/XOFF");
}

}  // namespace
}  // namespace kelvad
