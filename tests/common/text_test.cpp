/*
 * Checks the ASCII-only case helpers and the dotted IPv4 parser against fixed inputs. The case
 * test switches LC_CTYPE to a Latin-1 locale and restores it afterwards, so a helper that
 * consulted the locale would fold non-ASCII bytes and fail. The parser tests list accepted texts
 * with their octets, then rejected texts one by one.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include <clocale>

#include "common/ipv4_address.h"

namespace kelvad {
namespace {

TEST(LowerAscii, LowersAsciiLettersOnlyWhateverTheLocale) {
    // A Latin-1 locale, if present, would lower 0xC4 (Ä) byte by byte and
    // break the UTF-8 text; the helper must leave every non-ASCII byte alone.
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    // setlocale's returned name may be overwritten by the next call, so it is copied before
    // switching; a null result falls back to "C".
    const std::string saved = previous ? previous : "C";
    // If this locale is not installed the call fails and the checks run under the saved one.
    std::setlocale(LC_CTYPE, "de_DE.ISO-8859-1");
    EXPECT_EQ(LowerAscii("RTS/CTS NONE"), "rts/cts none");
    EXPECT_EQ(LowerAscii("Drucker \xC3\x84Z@[`{"), "drucker \xC3\x84z@[`{");
    EXPECT_EQ(LowerAscii(""), "");
    EXPECT_TRUE(EqualsIgnoringCase("Ethernet", "eTHERNET"));
    EXPECT_FALSE(EqualsIgnoringCase("\xC3\x84", "\xC3\xA4")) << "only ASCII letters fold";
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(DottedIpv4, ReadsFourNumbersInDottedOrder) {
    struct Case {
        const char* text;
        Ipv4Octets octets;
    };
    const Case cases[] = {
        {"192.168.1.87", {192, 168, 1, 87}},
        {"0.0.0.0", {0, 0, 0, 0}},
        {"255.255.255.255", {255, 255, 255, 255}},
        {"10.0.0.1", {10, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseDottedIpv4(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.octets) << c.text;
    }
}

TEST(DottedIpv4, RefusesAnythingElse) {
    for (const char* text :
         {"", "1.2.3", "1.2.3.4.5", "1.2.3.256", "1.2.3.1000", "01.2.3.4", "1.2.3.04", "1..3.4", "1.2.3.", ".1.2.3",
          " 1.2.3.4", "1.2.3.4 ", "+1.2.3.4", "-1.2.3.4", "1.2.3.4:9100", "printer.local", "0x7f.0.0.1", "1.2.3.4\n"}) {
        EXPECT_FALSE(ParseDottedIpv4(text)) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace kelvad
