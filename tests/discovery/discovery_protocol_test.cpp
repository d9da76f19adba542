/*
 * Checks the network-free parts of printer discovery: the search request bytes, how a reply
 * datagram becomes a printer record, MAC text in both directions, the choice of the local address
 * from a list of adapters with a host-name fallback, and the reading of discovery settings from
 * environment variables. Replies are assembled from text and byte pieces with Bytes and Concat,
 * and Parsed flattens a record into one string so each table row is checked by one expectation.
 * Plain values and lambdas take the place of sockets, adapters and the environment.
 */
#include "discovery/discovery_protocol.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "discovery/discovery_settings.h"
#include "discovery/local_address.h"

namespace kelvad {
namespace {

// Copies the characters without a terminating zero, so a marker built here is exactly its text
// length; zeros enter only as explicit {0} parts.
PrinterCommand Bytes(std::string_view text) {
    return PrinterCommand(text.begin(), text.end());
}

PrinterCommand Concat(std::initializer_list<PrinterCommand> parts) {
    PrinterCommand all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// MAC 00 1A FF 01 02 03, four skipped bytes, mask 255.255.255.0, gateway 192.168.1.1.
const PrinterCommand kFields = {0x00, 0x1A, 0xFF, 0x01, 0x02, 0x03, 0xDE, 0xAD, 0xBE,
                                0xEF, 0xFF, 0xFF, 0xFF, 0x00, 0xC0, 0xA8, 0x01, 0x01};
// Plays the address the datagram came from: the record's IP is taken from here and never from the
// payload, which is why every accepted row shows 192.168.1.50.
const Ipv4Octets kSource = {192, 168, 1, 50};

// "" when the datagram is not a reply, else "MAC|IP|mask|gateway".
std::string Parsed(const PrinterCommand& datagram, const Ipv4Octets& source = kSource) {
    auto printer = ParseSearchReply(datagram, source);
    if (!printer) return "";
    return MacToText(printer->MacAddress()) + "|" + std::string(printer->Ip()) + "|" +
           std::string(printer->SubnetMask()) + "|" + std::string(printer->Gateway());
}

TEST(SearchRequest, IsTheTextAndItsZero) {
    EXPECT_EQ(ToHex(SearchRequest()), "4B 56 53 45 41 52 43 48 00");
}

TEST(SearchReply, Cases) {
    // Exactly the buffer size: kSearchReplyBufferSize - 7 filler bytes plus the seven marker
    // bytes, so the marker ends on the last byte and every field lies past the end.
    const PrinterCommand atBufferEnd = Concat({PrinterCommand(kSearchReplyBufferSize - 7, 'x'), Bytes("KVFOUND")});
    // One byte more than the buffer, which the table expects to be refused as a whole rather than
    // cut.
    const PrinterCommand pastBufferEnd = Concat({atBufferEnd, Bytes("!")});
    // Also exactly the buffer size: 15 fewer filler bytes, then the marker and eight bytes, so the
    // six MAC bytes and two skipped bytes fit, and the mask and gateway read as zero.
    const PrinterCommand nearBufferEnd =
        Concat({PrinterCommand(kSearchReplyBufferSize - 7 - 8, 'x'), Bytes("KVFOUND"), {1, 2, 3, 4, 5, 6, 7, 8}});

    struct Case {
        const char* name;
        PrinterCommand datagram;
        std::string expected;
    };
    const Case cases[] = {
        {"plain reply", Concat({Bytes("KVFOUND"), kFields}), "0-26-255-1-2-3|192.168.1.50|255.255.255.0|192.168.1.1"},
        {"text before the marker", Concat({Bytes("printer KVFOUND"), kFields}),
         "0-26-255-1-2-3|192.168.1.50|255.255.255.0|192.168.1.1"},
        {"zero before the marker", Concat({Bytes("ab"), {0}, Bytes("KVFOUND"), kFields}), ""},
        {"zero inside the marker", Concat({Bytes("KVFOU"), {0}, Bytes("ND"), kFields}), ""},
        {"marker alone", Bytes("KVFOUND"), "0-0-0-0-0-0|192.168.1.50|0.0.0.0|0.0.0.0"},
        {"short reply reads the rest as zero", Concat({Bytes("KVFOUND"), {1, 2, 3}}),
         "1-2-3-0-0-0|192.168.1.50|0.0.0.0|0.0.0.0"},
        {"first of two markers", Concat({Bytes("KVFOUNDKVFOUND"), kFields}),
         "75-86-70-79-85-78|192.168.1.50|1.2.3.222|173.190.239.255"},
        {"other text", Bytes("KVSEARCH"), ""},
        {"empty", {}, ""},
        {"lower case", Concat({Bytes("kvfound"), kFields}), ""},
        {"marker at the buffer's end", atBufferEnd, "0-0-0-0-0-0|192.168.1.50|0.0.0.0|0.0.0.0"},
        {"fields cut by the buffer's end", nearBufferEnd, "1-2-3-4-5-6|192.168.1.50|0.0.0.0|0.0.0.0"},
        {"longer than the buffer", pastBufferEnd, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Parsed(c.datagram), c.expected) << c.name;
}

TEST(SearchReply, TwoIdenticalRepliesGiveTwoEqualRecordsWithZeroFilledFields) {
    const PrinterCommand reply = Concat({Bytes("KVFOUND"), kFields});
    auto first = ParseSearchReply(reply, {10, 0, 0, 5});
    auto second = ParseSearchReply(reply, {10, 0, 0, 5});
    ASSERT_TRUE(first && second);
    // Fields are fixed arrays of kFieldSize bytes, so equal records need every unused byte zeroed;
    // the loops below check that after the six MAC bytes and after the IP text.
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(first->Ip(), "10.0.0.5");
    for (std::size_t i = 6; i < DiscoveredPrinter::kFieldSize; ++i) EXPECT_EQ(first->mac[i], 0) << i;
    for (std::size_t i = first->Ip().size(); i < DiscoveredPrinter::kFieldSize; ++i) EXPECT_EQ(first->ip[i], 0) << i;
}

TEST(MacText, DecimalListFormHexFormAndBack) {
    const MacBytes mac = {0, 26, 255, 1, 2, 3};
    EXPECT_EQ(MacToText(mac), "0-26-255-1-2-3");
    EXPECT_EQ(MacToHexText(mac), "00:1A:FF:01:02:03");

    // Accepted: six decimal bytes from 0 to 255 joined by '-' or '.', or two-digit hex bytes
    // joined by ':' in either case. Refused: 256, five bytes, a four-digit first group, an IPv4
    // address and the empty text.
    const std::map<std::string, bool> texts = {
        {"0-26-255-1-2-3", true},  {"00:1a:ff:01:02:03", true},    {"0.26.255.1.2.3", true}, {"0-26-256-1-2-3", false},
        {"00:1A:FF:01:02", false}, {"001A:FF:01:02:03:04", false}, {"192.168.1.50", false},  {"", false},
    };
    for (const auto& [text, valid] : texts) {
        auto parsed = ParseMacText(text);
        EXPECT_EQ(parsed.has_value(), valid) << text;
        // Testing parsed as well keeps a wrongly refused text from dereferencing an empty
        // optional.
        if (valid && parsed) {
            EXPECT_EQ(*parsed, mac) << text;
        }
    }
}

TEST(LocalAddress, AdapterWalk) {
    auto adapter = [](std::string address, bool physical = true, bool ethernet = true) {
        return NetworkAdapter{"eth", ethernet, physical, std::move(address)};
    };
    struct Case {
        const char* name;
        std::vector<NetworkAdapter> adapters;
        std::string picked;
    };
    const Case cases[] = {
        {"no adapter", {}, ""},
        {"only virtual adapters", {adapter("192.168.56.1", false), adapter("172.17.0.1", false)}, ""},
        {"not Ethernet", {adapter("10.1.1.1", true, false)}, ""},
        {"the last of two", {adapter("192.168.1.20"), adapter("10.0.0.5")}, "10.0.0.5"},
        {"virtual ones are skipped", {adapter("192.168.1.20"), adapter("172.17.0.1", false)}, "192.168.1.20"},
        {"stops at the first without an address", {adapter("0.0.0.0"), adapter("10.0.0.5")}, "0.0.0.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(PickAdapterAddress(c.adapters), c.picked) << c.name;
}

TEST(LocalAddress, HostLookupOnlyWhenTheWalkYieldsNoAddress) {
    // Counts calls over every resolution below, to show when the lookup is skipped.
    int lookups = 0;
    auto lookup = [&](std::optional<std::string> answer) {
        return [&lookups, answer]() -> std::optional<std::string> {
            ++lookups;
            return answer;
        };
    };
    const std::vector<NetworkAdapter> unaddressed = {{"eth0", true, true, "0.0.0.0"}, {"eth1", true, true, "10.0.0.5"}};

    LocalAddress found = ResolveLocalAddress(unaddressed, lookup("192.168.7.7"));
    EXPECT_EQ(found.source, "192.168.7.7");
    EXPECT_EQ(found.shown, "192.168.7.7");

    EXPECT_FALSE(found.noAdapterAddress);

    // No answer, or only loopback (Debian's 127.0.1.1 for the host name): the
    // request is not bound there, and the page says why.
    for (const std::optional<std::string>& answer : {std::optional<std::string>(), std::optional<std::string>("127.0.1.1"),
                                                    std::optional<std::string>("127.0.0.1")}) {
        found = ResolveLocalAddress(unaddressed, lookup(answer));
        EXPECT_EQ(found.source, "") << answer.value_or("none");
        EXPECT_EQ(found.shown, "0.0.0.0");
        EXPECT_TRUE(found.noAdapterAddress);
    }
    // One lookup for the first resolution plus three in the loop.
    EXPECT_EQ(lookups, 4);

    found = ResolveLocalAddress({{"vmnet1", true, false, "192.168.56.1"}}, lookup("192.168.7.7"));
    EXPECT_EQ(found.source, "");
    EXPECT_EQ(found.shown, "");
    EXPECT_FALSE(found.noAdapterAddress);
    EXPECT_EQ(lookups, 4);
}

TEST(DiscoveryEnvironment, DefaultsAndOverrides) {
    std::map<std::string, std::string> variables;
    // Returns nullptr for unset names, as getenv does, so the empty map gives every default.
    auto lookup = [&](const char* name) -> const char* {
        auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
    auto read = ReadDiscoveryEnvironment(lookup);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->destinationAddress, "255.255.255.255");
    EXPECT_EQ(read->destinationPort, 3000);
    EXPECT_EQ(read->sourcePort, 6000);
    EXPECT_EQ(read->replyAddress, "0.0.0.0");
    EXPECT_EQ(read->replyPort, 6001);
    EXPECT_EQ(read->printerPort, 9100);

    // Destination and reply take address:port, the other two a bare number; 0 is accepted as the
    // source port.
    variables = {{kDiscoveryDestinationVariable, "127.0.0.1:3100"},
                 {kDiscoverySourcePortVariable, "0"},
                 {kDiscoveryReplyVariable, "127.0.0.1:6101"},
                 {kDiscoveryPrinterPortVariable, "9101"}};
    read = ReadDiscoveryEnvironment(lookup);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->destinationAddress, "127.0.0.1");
    EXPECT_EQ(read->destinationPort, 3100);
    EXPECT_EQ(read->sourcePort, 0);
    EXPECT_EQ(read->replyAddress, "127.0.0.1");
    EXPECT_EQ(read->replyPort, 6101);
    EXPECT_EQ(read->printerPort, 9101);

    // A destination that is not a numeric address, destination port 0, a source port above 65535,
    // a non-numeric reply address and a printer port with trailing text.
    const std::pair<const char*, const char*> refused[] = {{kDiscoveryDestinationVariable, "printer"},
                                                           {kDiscoveryDestinationVariable, "1.2.3.4:0"},
                                                           {kDiscoverySourcePortVariable, "70000"},
                                                           {kDiscoveryReplyVariable, "x:6001"},
                                                           {kDiscoveryPrinterPortVariable, "9100a"}};
    // Each bad value is set alone with every other variable unset, and the refusal's notice must
    // name that variable.
    for (const auto& [name, value] : refused) {
        variables = {{name, value}};
        read = ReadDiscoveryEnvironment(lookup);
        ASSERT_FALSE(read) << name << "=" << value;
        EXPECT_NE(read.notice().literalText.find(name), std::string::npos);
    }
}

}  // namespace
}  // namespace kelvad
