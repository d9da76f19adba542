/*
 * Checks the table behind the emulation settings. For each row, EmulationRowOf gives its entries,
 * starting index and guard bytes. BuildEmulationCommand turns a row and an index into the bytes
 * for that one entry. Outcome renders a result as spaced hex, or as "refused" plus the notice
 * text, so successes and refusals compare as strings.
 */
#include "settings/emulation_command.h"

#include <gtest/gtest.h>

#include "tests/support/command_result.h"

namespace kelvad {
namespace {

using test::Outcome;

// The guard bytes are written out: the printer expects exactly these, so a
// changed guard must fail here.
TEST(EmulationCommand, EveryEntryOfEveryRow) {
    struct Case {
        EmulationRow row;
        int index;
        const char* text;
        const char* expected;
    };
    // Within a row, only the entry byte changes with the index. Language keeps a trailing 0A and
    // Speed a trailing 0D after it.
    const Case cases[] = {
        {EmulationRow::Emulation, 0, "EPSON ESC/POS", "1F 1B 1F DC 45 4D 55 5A A5 01 55"},
        {EmulationRow::Emulation, 1, "STAR(Line/T)", "1F 1B 1F DC 45 4D 55 5A A5 01 33"},
        {EmulationRow::Language, 0, "Chinese GB18030", "1F 1B 1F EE 4C 5A A5 55 0A"},
        {EmulationRow::Language, 1, "Taiwanese Big5", "1F 1B 1F EE 4C 5A A5 33 0A"},
        {EmulationRow::Speed, 0, "120mm/s", "1F 1B 1F 96 53 50 5A A5 02 03 88 0D"},
        {EmulationRow::Speed, 1, "160mm/s", "1F 1B 1F 96 53 50 5A A5 02 03 77 0D"},
        {EmulationRow::Speed, 2, "200mm/s", "1F 1B 1F 96 53 50 5A A5 02 03 66 0D"},
        {EmulationRow::Speed, 3, "250mm/s", "1F 1B 1F 96 53 50 5A A5 02 03 55 0D"},
        {EmulationRow::BarcodeWidth, 0, "1:3 (New)", "1F 1B 1F A0 42 57 5A A5 04 05 44"},
        {EmulationRow::BarcodeWidth, 1, "1:2 (Old)", "1F 1B 1F A0 42 57 5A A5 04 05 88"},
        {EmulationRow::PaperWidth, 0, "80mm", "1F 1B 1F A4 53 50 5A A5 02 03 55"},
        {EmulationRow::PaperWidth, 1, "58mm", "1F 1B 1F A4 53 50 5A A5 02 03 33"},
        {EmulationRow::AutoReprint, 0, "ON", "1F 1B 1F F4 41 52 A5 55"},
        {EmulationRow::AutoReprint, 1, "OFF", "1F 1B 1F F4 41 52 A5 33"},
    };
    for (const Case& c : cases) {
        const EmulationRowInfo& info = EmulationRowOf(c.row);
        // The entry text is checked at the same index as the command, which ties each wire byte to
        // what the list shows.
        EXPECT_EQ(info.entries[static_cast<std::size_t>(c.index)].text, c.text);
        EXPECT_EQ(Outcome(BuildEmulationCommand(c.row, c.index)), c.expected) << c.text;
    }
}

TEST(EmulationCommand, LengthsAndStartEntries) {
    struct Case {
        EmulationRow row;
        std::size_t length;
        const char* startText;
    };
    // Command lengths run from 8 bytes for AutoReprint to 12 for Speed. Speed is the only row that
    // does not start at index 0.
    const Case cases[] = {
        {EmulationRow::Emulation, 11, "EPSON ESC/POS"}, {EmulationRow::Language, 9, "Chinese GB18030"},
        {EmulationRow::Speed, 12, "160mm/s"},           {EmulationRow::BarcodeWidth, 11, "1:3 (New)"},
        {EmulationRow::PaperWidth, 11, "80mm"},         {EmulationRow::AutoReprint, 8, "ON"},
    };
    for (const Case& c : cases) {
        const EmulationRowInfo& info = EmulationRowOf(c.row);
        EXPECT_EQ(info.entries[static_cast<std::size_t>(info.defaultIndex)].text, c.startText);
        auto command = BuildEmulationCommand(c.row, info.defaultIndex);
        ASSERT_TRUE(command);
        EXPECT_EQ(command->size(), c.length) << c.startText;
    }
}

TEST(EmulationCommand, GuardsAreDistinctExceptSpeedAndPaperWidth) {
    auto guardOf = [](EmulationRow row) {
        auto guard = EmulationRowOf(row).guard;
        return std::vector<std::uint8_t>(guard.begin(), guard.end());
    };
    // Speed and PaperWidth share one guard, so PaperWidth is left out of the pairwise list below.
    // With it included, the Speed pair would fail EXPECT_NE.
    EXPECT_EQ(guardOf(EmulationRow::Speed), guardOf(EmulationRow::PaperWidth));
    const EmulationRow distinct[] = {EmulationRow::Emulation, EmulationRow::Language, EmulationRow::Speed,
                                     EmulationRow::BarcodeWidth, EmulationRow::AutoReprint};
    for (EmulationRow a : distinct) {
        for (EmulationRow b : distinct) {
            if (a != b) {
                EXPECT_NE(guardOf(a), guardOf(b));
            }
        }
    }
}

TEST(EmulationCommand, IndexOutsideTheListIsRefused) {
    // Speed has four entries, so index 4 is one past the end. A negative index is refused the same
    // way.
    EXPECT_EQ(Outcome(BuildEmulationCommand(EmulationRow::Speed, 4)), "refused No such entry in the list");
    EXPECT_EQ(Outcome(BuildEmulationCommand(EmulationRow::Emulation, -1)), "refused No such entry in the list");
}

}  // namespace
}  // namespace kelvad
