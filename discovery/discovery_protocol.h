#pragma once
// The two datagrams of the network printer search: the request every printer
// of the family answers, and the reply that carries its MAC address and
// network settings. The printer's IP address is not in the reply: it is the
// address the reply came from.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/bytes.h"
#include "common/ipv4_address.h"
#include "settings/network_parameter_command.h"

namespace kelvad {

inline constexpr std::uint16_t kSearchRequestPort = 3000;  // printers listen here
inline constexpr std::uint16_t kSearchSourcePort = 6000;   // the request leaves from here
inline constexpr std::uint16_t kSearchReplyPort = 6001;    // printers answer here
inline constexpr const char* kSearchBroadcastAddress = "255.255.255.255";

// Sent with its terminating zero: 9 bytes.
inline constexpr std::string_view kSearchRequestText = "KVSEARCH";
inline constexpr std::string_view kSearchReplyMarker = "KVFOUND";

// A reply is read into a zero-filled buffer of this size; a longer datagram is
// not a reply.
inline constexpr std::size_t kSearchReplyBufferSize = 520;

// Field offsets from the start of the marker.
inline constexpr std::size_t kReplyMacOffset = 7;
inline constexpr std::size_t kReplySubnetMaskOffset = 17;
inline constexpr std::size_t kReplyGatewayOffset = 21;

// One printer that answered: four fixed 64-byte fields, zero-filled, so a
// table of them allocates nothing. The MAC field holds the six bytes as
// received; the others hold zero-terminated dotted-decimal text.
struct DiscoveredPrinter {
    static constexpr std::size_t kFieldSize = 64;

    std::array<std::uint8_t, kFieldSize> mac{};
    std::array<char, kFieldSize> ip{};
    std::array<char, kFieldSize> subnetMask{};
    std::array<char, kFieldSize> gateway{};

    MacBytes MacAddress() const;
    std::string_view Ip() const { return FieldText(ip); }
    std::string_view SubnetMask() const { return FieldText(subnetMask); }
    std::string_view Gateway() const { return FieldText(gateway); }

    static std::string_view FieldText(const std::array<char, kFieldSize>& field);
    friend bool operator==(const DiscoveredPrinter&, const DiscoveredPrinter&) = default;
};

// "KVSEARCH" and its zero.
PrinterCommand SearchRequest();

// The record a datagram from `source` makes, or nothing when it is not a
// reply: no "KVFOUND" before its first zero byte, or longer than the receive
// buffer. Fields past the end of the datagram (or of the buffer) read as zero.
std::optional<DiscoveredPrinter> ParseSearchReply(ByteView datagram, const Ipv4Octets& source);

// The list's form of a MAC address: six unsigned decimal numbers joined by
// '-' (0-26-255-1-2-3).
std::string MacToText(const MacBytes& mac);
// The usual form: "00:1A:FF:01:02:03".
std::string MacToHexText(const MacBytes& mac);
// Either form back ("0-26-255-1-2-3", "00:1A:FF:01:02:03", or decimal numbers
// joined by '.' as the command line's net mac takes them); nothing otherwise.
std::optional<MacBytes> ParseMacText(std::string_view text);

}  // namespace kelvad
