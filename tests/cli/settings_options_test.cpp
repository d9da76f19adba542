// The settings commands' options and help come from the settings table: each
// option is a table field's (or one of the few that are no setting), with the
// field's value name, help and default.

#include "cli/settings_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "cli/command_table.h"
#include "tests/support/cli_call.h"

namespace kelvad {
namespace {

// Linear search by command name; returns null when the table has no such command, so the caller
// must check before using the pointer.
const cli::CliCommand* CliCommandNamed(const std::vector<cli::CliCommand>& table, std::string_view name) {
    const auto it = std::find_if(table.begin(), table.end(), [&](const cli::CliCommand& c) { return c.name == name; });
    return it == table.end() ? nullptr : &*it;
}

// Compares the two directions: every field of a settings command must appear as that command's
// option (or argument) with the table's value name, help and default, and every option of the
// command must come from a field or be one of the few that are no setting.
TEST(SettingsOptions, EveryOptionIsTheTablesWithItsDefault) {
    // Where a secret comes from: no setting of the page.
    const std::set<std::string> notSettings = {"key-file", "pin-file"};
    // Held in a local so the pointers that CliCommandNamed returns stay valid for the whole loop.
    const std::vector<cli::CliCommand> table = cli::CommandTable();
    for (const SettingCommand& command : TheSettingsTable().commands) {
        // Settings commands with an empty name have no command of their own to check.
        if (command.name.empty()) continue;
        const cli::CliCommand* cli = CliCommandNamed(table, command.name);
        ASSERT_NE(cli, nullptr) << command.name;
        std::set<std::string> fromTable;
        // Each field has either an option name or none; with none, it is a secret or the command's
        // single positional argument.
        for (const SettingField* field : FieldsOf(CommandIndex(command))) {
            if (field->option.empty()) {
                // A secret with no option has nothing in the command line to compare against, so
                // it is skipped.
                if (field->kind == FieldKind::Secret) continue;
                // The value is the command's argument: the field's help is the command's.
                EXPECT_EQ(cli->arguments, "[" + std::string(field->valueName) + "]") << command.name;
                EXPECT_NE(cli->details.find(FieldHelp(*field)), std::string::npos) << command.name;
                EXPECT_NE(cli->details.find(DefaultText(*field)), std::string::npos) << command.name;
                continue;
            }
            // Collected for the reverse check below, which looks for options that no field
            // accounts for.
            fromTable.insert(std::string(field->option));
            const auto option = std::find_if(cli->options.begin(), cli->options.end(),
                                             [&](const cli::CliOption& o) { return o.name == field->option; });
            // ASSERT, not EXPECT: without a match, `option` is the end iterator and the lines
            // below would read past the list.
            ASSERT_NE(option, cli->options.end()) << command.name << " --" << field->option;
            EXPECT_EQ(option->valueName, field->valueName) << field->option;
            EXPECT_EQ(option->help, FieldHelp(*field)) << field->option;
            // The default is only checked where the raw help has the "{default}" placeholder, so
            // fields whose help names no default are not held to showing one.
            if (field->help.find("{default}") != std::string_view::npos) {
                EXPECT_NE(option->help.find(DefaultText(*field)), std::string::npos) << field->option;
            }
        }
        // An option added to the command without a field in the settings table fails here, unless
        // it is listed in notSettings.
        for (const cli::CliOption& option : cli->options) {
            EXPECT_TRUE(fromTable.contains(option.name) || notSettings.contains(option.name))
                << command.name << " --" << option.name << " is not in the settings table";
        }
    }
}

// The defaults as the help shows them, written out: a change of a page's
// default shows here and in the help at once.
TEST(SettingsOptions, HelpNamesThePagesDefaults) {
    // Each line must appear verbatim in the command's help, including the padding between option
    // and help.
    struct Case {
        std::vector<std::string> command;
        const char* line;
    };
    // The padding is part of each line, so a change that widens a command's option column also
    // breaks these. Some entries are only the tail of a help text that wraps across lines.
    const Case cases[] = {
        {{"base"}, "--baud-rate RATE             4800, 9600, 19200, 38400, 57600 or 115200 (default 19200)"},
        {{"base"}, "--code-page PAGE             code page (default CHINESE; list above)"},
        {{"base"}, "--buzzer-after-print on|off  sound the buzzer after printing (default off)"},
        {{"vxm", "params"}, "--line-end END     the CHS/Line list: LF(0x0A) or CR(0x0D) (default CR(0x0D))"},
        {{"vxm", "params"}, "--max-feed MM      maximum feed in millimetres (default 200)"},
        {{"net", "ip"}, "--gateway A.B.C.D      default gateway (default 192.168.1.1)"},
        {{"net", "mac"}, "--mac B1.B2.B3.B4.B5.B6  the MAC address in decimal (default 0.0.0.0.0.0)"},
        {{"net", "dhcp"}, "--dhcp CHOICE  \"Disable\", \"Enable\" (or the index #0-#1); default \"Disable\""},
        {{"wifi"}, "\"WEP\" (or the index #0-#2), or open, wpa; default none (as WEP)"},
        {{"wifi"}, "--encryption ENCRYPTION  \"AES\", \"TPIK\" (or the index #0-#1), or TKIP for \"TPIK\"; default \"AES\""},
        {{"serial"}, "(or the index #0-#2); default \"XON/XOFF\""},
        {{"sequence"}, "--code CODE  the sequence code (default \"001A\")"},
        {{"sequence"}, "--number N   the sequence number (default 0001)"},
        {{"heattime"}, "US is the time in microseconds, a whole number from 300 to 800 (default 300)."},
        {{"blackmark", "width"}, "MM is a whole number of millimetres from 0 to 8191, sent as dots (8 per mm);\ndefault 10."},
        {{"barcode2d"}, "or their index #0 or #1. Default: enable."},
        {{"emulation"}, "  speed: \"120mm/s\", \"160mm/s\"*, \"200mm/s\", \"250mm/s\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.command;
        // The help is asked for by adding --help after the command words, e.g. {"net", "ip"}
        // becomes "net ip --help".
        arguments.push_back("--help");
        const test::CliCall call = test::CallCli(arguments);
        // A help request must exit with success; on failure the error text is shown.
        ASSERT_EQ(call.status, cli::kExitSuccess) << call.err;
        // On a miss the whole help output is printed, so the changed wording can be seen next to
        // the expected line.
        EXPECT_NE(call.out.find(c.line), std::string::npos) << c.line << "\n" << call.out;
    }
}

}  // namespace
}  // namespace kelvad
