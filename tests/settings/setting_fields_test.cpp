// The settings table against the pages: its defaults are the pages' defaults
// (through the profile file and back), and its ranges and length limits are
// the ones the pages' builders keep.

#include "settings/setting_fields.h"
#include "settings/settings_profile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/bytes.h"
#include "settings/black_mark_command.h"
#include "settings/emulation_command.h"

namespace kelvad {
namespace {

// The command at `index` from the table's defaults, written to a profile and
// read back.
Result<PrinterCommand> DefaultsThroughTheProfile(std::size_t index, const SettingsTable& table) {
    SettingsProfile profile;
    for (const SettingField* field : FieldsOf(index)) field->set(profile, field->defaultValue);
    auto back = ReadProfileText(WriteProfileText(profile, SecretHandling::Include));
    if (!back) return back.notice();
    return table.commands[index].build(*back);
}

std::string Hex(const Result<PrinterCommand>& command) {
    return command ? ToHex(*command) : "refused: " + command.notice().Text();
}

// Every command whose fields all have a default, with what its page sends
// when nothing on it is changed. The figures are the pages' own, written out.
TEST(SettingFieldsTable, DefaultsThroughAProfileAreThePagesDefaults) {
    const SettingsTable& table = TheSettingsTable();
    struct Case {
        std::string_view name;  // the command line's name, or the section and key of its one field
        std::function<Result<PrinterCommand>()> page;
    };
    const Case cases[] = {
        {"base", [] { return BuildBaseCommand(BaseSettings{}); }},
        {"net ip", [] { return BuildIpSetCommand({{192, 168, 1, 87}, {255, 255, 255, 0}, {192, 168, 1, 1}}); }},
        {"net dhcp", [] { return BuildDhcpCommand(0); }},
        {"net mac", [] { return BuildMacSetCommand({"0", "0", "0", "0", "0", "0"}); }},
        {"net duplex", [] { return BuildDuplexSetCommand(0); }},
        {"blackmark length", [] { return BuildBlackMarkDistanceCommand({BlackMarkDistance::Length, 300}); }},
        {"blackmark width", [] { return BuildBlackMarkDistanceCommand({BlackMarkDistance::Width, 10}); }},
        {"blackmark print-after", [] { return BuildBlackMarkDistanceCommand({BlackMarkDistance::PrintAfter, 0}); }},
        {"blackmark cut-after", [] { return BuildBlackMarkDistanceCommand({BlackMarkDistance::CutAfter, 0}); }},
        {"vxm params", [] { return BuildVxmParameterCommand(VxmParameters{}); }},
        {"heattime", [] { return BuildHeatTimeCommand({300}); }},
        {"barcode2d", [] { return Build2dBarcodeCommand({0}); }},
        {"serial", [] { return BuildSerialInterfaceCommand({1, 0, 0, 1}); }},
        {"sequence", [] { return BuildSequenceCommand({"001A", "0001"}); }},
        {"emulation/emulation", [] { return BuildEmulationCommand(EmulationRow::Emulation, 0); }},
        {"emulation/language", [] { return BuildEmulationCommand(EmulationRow::Language, 0); }},
        {"emulation/speed", [] { return BuildEmulationCommand(EmulationRow::Speed, 1); }},
        {"emulation/barcode-width", [] { return BuildEmulationCommand(EmulationRow::BarcodeWidth, 0); }},
        {"emulation/paper-width", [] { return BuildEmulationCommand(EmulationRow::PaperWidth, 0); }},
        {"emulation/auto-reprint", [] { return BuildEmulationCommand(EmulationRow::AutoReprint, 0); }},
    };
    for (const Case& c : cases) {
        std::size_t index = 0;
        if (const auto slash = c.name.find('/'); slash != std::string_view::npos) {
            const SettingField* field = FindSettingField(c.name.substr(0, slash), c.name.substr(slash + 1));
            ASSERT_NE(field, nullptr) << c.name;
            index = field->command;
        } else {
            const SettingCommand* command = FindSettingCommand(c.name);
            ASSERT_NE(command, nullptr) << c.name;
            index = CommandIndex(*command);
        }
        const auto expected = c.page();
        ASSERT_TRUE(expected) << c.name;
        EXPECT_EQ(Hex(DefaultsThroughTheProfile(index, table)), Hex(expected)) << c.name;
    }
}

// The ranges the help names are the ones the builders keep: both ends are
// taken, one beyond either end is refused.
TEST(SettingFieldsTable, RangesAndLimitsAreTheBuilders) {
    int numbers = 0;
    int limitedTexts = 0;
    for (const SettingField& field : TheSettingsTable().fields) {
        if (field.kind == FieldKind::Number) {
            ++numbers;
            ASSERT_TRUE(field.check) << field.key;
            EXPECT_FALSE(field.check(field.min)) << field.key;
            EXPECT_FALSE(field.check(field.max)) << field.key;
            EXPECT_TRUE(field.check(field.min - 1)) << field.key;
            EXPECT_TRUE(field.check(field.max + 1)) << field.key;
        }
        if (field.kind == FieldKind::Text && field.max > 0) {
            ++limitedTexts;
            ASSERT_TRUE(field.check) << field.key;
            const auto length = static_cast<std::size_t>(field.max);
            EXPECT_FALSE(field.check(std::string(length, 'a'))) << field.key;
            EXPECT_TRUE(field.check(std::string(length + 1, 'a'))) << field.key;
        }
    }
    EXPECT_GT(numbers, 0);
    EXPECT_GT(limitedTexts, 0);
}

// A field's help shows its default unless the page cannot send without the
// field being filled in, so no default is ever written into a help by hand.
TEST(SettingFieldsTable, EveryHelpShowsTheDefaultOrTheFieldIsRequired) {
    for (const SettingField& field : TheSettingsTable().fields) {
        if (field.help.empty()) continue;
        const std::string help = FieldHelp(field);
        EXPECT_EQ(help.find('{'), std::string::npos) << field.key << ": " << help;
        if (field.help.find("{default}") != std::string_view::npos) {
            EXPECT_NE(help.find(DefaultText(field)), std::string::npos) << field.key;
        } else {
            ASSERT_TRUE(field.check) << field.key << " shows no default";
            EXPECT_TRUE(field.check(field.defaultValue)) << field.key << " shows no default but has one";
        }
    }
}

}  // namespace
}  // namespace kelvad
