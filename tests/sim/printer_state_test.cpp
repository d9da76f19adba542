// The stored state's JSON file: what is written reads back the same, and a
// file that is not one is refused rather than half read.

#include "sim/printer_state.h"

#include <gtest/gtest.h>

#include "sim/search_answer.h"

namespace kelvad::sim {
namespace {

// The values hold a quote, a backslash, a tab, a control byte below 0x20 and non-ASCII UTF-8, so
// ToJson must escape each one and FromJson must restore it for the two maps to compare equal.
TEST(PrinterState, JsonReadsBackWhatWasWritten) {
    PrinterState state;
    state.Set("deviceName", "\"A\\B\"");
    state.Set("wifiSsid", std::string("tab\there\x01 und Grüße"));
    state.Set("ip", "10.0.0.5");
    const auto back = PrinterState::FromJson(state.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Values(), state.Values());
}

TEST(PrinterState, MalformedJsonIsRefused) {
    for (const char* text : {"", "[]", "{\"a\": 1}", "{\"a\" \"b\"}", "{\"a\": \"b\"", "{\"a\": \"b\",}",
                             "{\"a\": \"\\q\"}", "{\"a\": \"\\u00\"}"}) {
        EXPECT_FALSE(PrinterState::FromJson(text)) << text;
    }
    EXPECT_TRUE(PrinterState::FromJson(" { } "));
}

TEST(SearchAnswer, CarriesTheStoredAddressesInTheReplyLayout) {
    PrinterState state;
    state.Set("mac", "00:1A:FF:01:02:03");
    state.Set("ip", "10.0.0.5");
    state.Set("subnetMask", "255.255.0.0");
    state.Set("gateway", "10.0.0.1");
    const auto answer = SearchAnswer(state);
    ASSERT_TRUE(answer);
    EXPECT_EQ(ToHex(*answer), "4B 56 46 4F 55 4E 44 00 1A FF 01 02 03 0A 00 00 05 FF FF 00 00 0A 00 00 01");
    state.Set("gateway", "not an address");
    EXPECT_FALSE(SearchAnswer(state));
    const std::string request = std::string("KVSEARCH") + '\0';
    EXPECT_TRUE(IsSearchRequest(ByteView(reinterpret_cast<const std::uint8_t*>(request.data()), request.size())));
    EXPECT_FALSE(IsSearchRequest(ByteView(reinterpret_cast<const std::uint8_t*>("KVSEARC"), 7)));
}

}  // namespace
}  // namespace kelvad::sim
