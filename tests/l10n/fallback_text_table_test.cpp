// The built-in English texts: order and exact bytes of chosen rows (row
// numbers count from 1), and the rules that keep lookups unambiguous.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "l10n/message_catalog.h"

namespace kelvad {
namespace {

struct Row {
    std::size_t number;
    std::string_view id;
    std::string_view text;
};

TEST(FallbackTextTable, RowsAtTheirPlacesWithTheirExactTexts) {
    const Row rows[] = {
        {1, "PO_GSTR_BM_NUMBER_ERR", "Please input a number"},
        {2, "PO_GSTR_CONFIG_PORT_ERROR", "Can't config port"},
        {14, "PO_GSTR_LPT_CANCEL", "CANCEL"},
        {29, "PO_GSTR_SET_SUCCESS", "Set success"},
        {53, "PO_IDC_STATIC_BIG5_E", "Emualtion Mode:"},
        {72, "PO_GSTR_CANCEL", "Exit"},
        {73, "PO_IDC_STATIC_HEART_TIME", "Heat Time:"},
        {96, "PO_PRINTER_SET_DLG_HEART_TIME", "Heart Time"},
        {118, "PO_IDC_STATIC_UDP_NOTICE",
         "Notice: After searched printers, please select the printer before other operation."},
        {129, "PO_GSTR_STATIC_IP", "Local IP Address: "},
        {141, "PO_GSTR_OPEN_COM_ERROR", "Cann't open com"},
        {158, "PO_GSTR_WRITE_USB_LESS", "Raw data send to usb printer is less than request"},
        {159, "PO_GSTR_PORT_STATIC", "Port:"},
    };
    ASSERT_EQ(FallbackTextTable.size(), 159u);
    for (const auto& row : rows) {
        const auto& entry = FallbackTextTable[row.number - 1];
        EXPECT_EQ(entry.id, row.id) << "row " << row.number;
        EXPECT_EQ(entry.text, row.text) << "row " << row.number;
    }
}

TEST(FallbackTextTable, TextBytesOfRowsWithTrapsForTheEye) {
    // The trailing blank of row 129 and the doubled n and apostrophe of row 141.
    EXPECT_EQ(FallbackTextTable[128].text, "\x4C\x6F\x63\x61\x6C\x20\x49\x50\x20\x41\x64\x64\x72\x65\x73\x73\x3A\x20");
    EXPECT_EQ(FallbackTextTable[140].text, "\x43\x61\x6E\x6E\x27\x74\x20\x6F\x70\x65\x6E\x20\x63\x6F\x6D");
}

TEST(FallbackTextTable, IdsAreAsciiAndUniqueAcrossAllTables) {
    std::set<std::string_view> seen;
    auto check = [&](std::span<const FallbackText> table) {
        for (const auto& entry : table) {
            EXPECT_TRUE(seen.insert(entry.id).second) << "repeated id " << entry.id;
            for (unsigned char c : entry.id) {
                EXPECT_TRUE(c == '_' || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << entry.id;
            }
        }
    };
    check(FallbackTextTable);
    check(AddedTextTable());
    check(CallerFallbackTexts());
}

TEST(FallbackTextTable, IdsWithoutBuiltInTextStayOutOfTheLookup) {
    // Their windows supply the English text as the caller's text; the lookup
    // itself must leave that text alone.
    for (const auto& entry : CallerFallbackTexts()) {
        EXPECT_EQ(LoadText(entry.id, "caller's"), "caller's") << entry.id;
    }
}

}  // namespace
}  // namespace kelvad
