/*
 * Checks the VXM packet builders. BuildVxmParameterCommand turns a VxmParameters value into one
 * fixed-length byte packet. The device-name and model-name builders each frame two texts with a
 * zero after each. Every builder returns a Result that holds either a PrinterCommand, compared
 * here as space-separated hex through ToHex, or a refusal whose notice carries a message id and
 * its text. The tests pin the default packet, the effect of each field, the 0 to 65535 range, the
 * bounds of the choice lists, and which refusal wins when several inputs are wrong.
 */
#include "settings/vxm_command.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvad {
namespace {

// On a refusal, EXPECT_TRUE records the failure and the helper returns an empty string, so the
// caller's comparison fails as well instead of dereferencing an empty Result.
std::string Hex(const VxmParameters& parameters) {
    auto command = BuildVxmParameterCommand(parameters);
    EXPECT_TRUE(command.ok());
    return command ? ToHex(*command) : std::string{};
}

TEST(VxmParameterCommand, UntouchedPage) {
    // A default-constructed VxmParameters gives the reference packet that every other case here is
    // compared against.
    EXPECT_EQ(Hex({}), "03 FF 60 00 00 00 00 00 10 00 8C 5E 00 00 25 80 FA 00 00 01 00 00 00 00 C8 00 C8 00");
}

TEST(VxmParameterCommand, FieldsAndCheckByte) {
    struct Case {
        const char* what;
        VxmParameters parameters;
        const char* hex;
    };
    // Each case moves one or more fields off their defaults and compares the whole packet, so a
    // field written at the wrong place or in the wrong form shows up as a mismatch.
    const Case cases[] = {
        {"115200 baud",
         {.baudRateIndex = 4},
         "03 FF 60 00 00 00 00 00 10 00 8C 38 00 01 C2 00 FA 00 00 01 00 00 00 00 C8 00 C8 00"},
        {"page length 50",
         {.pageLength = 50},
         "03 FF 60 00 00 00 00 00 10 00 8C A4 00 00 25 80 FA 00 00 01 00 00 00 00 C8 00 32 00"},
        {"every list moved",
         {.baudRateIndex = 2, .codePageRow = 6, .densityIndex = 2, .fontIndex = 4, .lineEndIndex = 0},
         "03 FF 60 00 00 00 00 00 10 00 8C 90 00 00 96 00 00 02 04 00 00 00 00 00 C8 00 C8 00"},
        {"times and lengths little-endian",
         {.idleTime = 0x1234, .offTime = 65535, .maxFeed = 0, .pageLength = 256},
         "03 FF 60 00 00 00 00 00 10 00 8C 79 00 00 25 80 FA 00 00 01 34 12 FF FF 00 00 00 01"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(c.parameters), c.hex) << c.what;
}

TEST(VxmParameterCommand, RefusesNumbersBeyondSixteenBitsInFieldOrder) {
    // Every row expects the same notice. The last row, with all four numbers out of range, only
    // shows that several bad fields still give that one refusal.
    const VxmParameters cases[] = {
        {.idleTime = 65536},
        {.offTime = 70000},
        {.maxFeed = 2147483647},
        {.pageLength = -1},
        {.idleTime = 65536, .offTime = -5, .maxFeed = 99999, .pageLength = 99999},
    };
    for (const auto& p : cases) {
        auto command = BuildVxmParameterCommand(p);
        ASSERT_FALSE(command.ok());
        EXPECT_EQ(command.notice().messageId, "PO_GSTR_VXM_NUMBER_RANGE_ERR");
        EXPECT_EQ(command.notice().Text(), "Please input a number from 0 to 65535");
    }
    // 65535 is the largest value that fits in sixteen bits, and one more is refused.
    EXPECT_TRUE(CheckVxmNumber(65535).ok());
    EXPECT_FALSE(CheckVxmNumber(65536).ok());
}

TEST(VxmParameterCommand, RefusesChoicesOutsideTheLists) {
    // Each row holds one value just past its list, plus one negative index. Only the refusal is
    // checked here, not its notice.
    const VxmParameters bad[] = {{.baudRateIndex = 5}, {.baudRateIndex = -1}, {.codePageRow = 52},
                                 {.densityIndex = 3},  {.fontIndex = 5},      {.lineEndIndex = 2}};
    for (const auto& p : bad) EXPECT_FALSE(BuildVxmParameterCommand(p).ok());
}

TEST(VxmNameCommands, Framing) {
    auto device = BuildVxmDeviceNameCommand({"AB", "1234"});
    ASSERT_TRUE(device.ok());
    // Three header bytes, then "AB", a zero, "1234" and a zero: 3 + 2 + 1 + 4 + 1 = 11.
    EXPECT_EQ(ToHex(*device), "1F 53 01 41 42 00 31 32 33 34 00");  // 11 bytes

    auto model = BuildVxmModelNameCommand({"V 1", "x\xC3\xA9"});  // "é" as UTF-8
    ASSERT_TRUE(model.ok());
    // Texts go out as their raw bytes, so the UTF-8 "é" stays two bytes. The header differs from
    // the device-name packet only in its third byte.
    EXPECT_EQ(ToHex(*model), "1F 53 02 56 20 31 00 78 C3 A9 00");
}

TEST(VxmNameCommands, EmptyFieldsAndZeroBytesRefusedFirstFieldFirst) {
    using namespace std::string_literals;
    const char* zero = "PO_GSTR_TEXT_ZERO_BYTE_ERR";
    const char* zeroText = "The text must not contain a zero byte";
    struct Case {
        Result<PrinterCommand> command;
        const char* id;
        const char* text;
    };
    // The s suffix keeps embedded zeros that a plain literal would cut off. Empty fields are
    // checked first field first, so {"", ""} reports the name and {"", "\0"} reports the empty
    // name before the zero in the pin.
    const Case cases[] = {
        {BuildVxmDeviceNameCommand({"", ""}), "PO_GSTR_VXM_DEV_NAME_EMPTY_ERR", "Please input device name"},
        {BuildVxmDeviceNameCommand({"", "1234"}), "PO_GSTR_VXM_DEV_NAME_EMPTY_ERR", "Please input device name"},
        {BuildVxmDeviceNameCommand({"AB", ""}), "PO_GSTR_VXM_PIN_EMPTY_ERR", "Please input pin"},
        {BuildVxmModelNameCommand({"", ""}), "PO_GSTR_VXM_MODEL_NAME_EMPTY_ERR", "Please input model name"},
        {BuildVxmModelNameCommand({"M", ""}), "PO_GSTR_VXM_SERIAL_EMPTY_ERR", "Please input serial"},
        // The printer ends a text at its zero byte: what follows would run as commands (a reset and a cut here).
        {BuildVxmDeviceNameCommand({"D", "12\0\x1B\x40\x1D\x56\x00"s}), zero, zeroText},
        {BuildVxmDeviceNameCommand({"\0"s, ""}), zero, zeroText},
        {BuildVxmDeviceNameCommand({"", "\0"s}), "PO_GSTR_VXM_DEV_NAME_EMPTY_ERR", "Please input device name"},
        {BuildVxmModelNameCommand({"M\0"s, "S"}), zero, zeroText},
        {BuildVxmModelNameCommand({"M", "S\0"s}), zero, zeroText},
    };
    for (const auto& c : cases) {
        // ASSERT leaves the test at the first row that unexpectedly succeeds, because notice() is
        // read right after.
        ASSERT_FALSE(c.command.ok()) << c.id;
        EXPECT_EQ(c.command.notice().messageId, c.id);
        EXPECT_EQ(c.command.notice().Text(), c.text);
    }
}

}  // namespace
}  // namespace kelvad
