/*
 * Builds the search request, turns reply datagrams into fixed-size printer records, and converts
 * MAC addresses to and from text. ParseSearchReply finds the marker in the datagram's text. It
 * then reads the MAC, mask and gateway bytes at fixed offsets from the marker through a
 * zero-filled copy, so a short datagram yields zeros rather than overruns. The IP comes from the
 * sender's address. MAC text goes out as dash-joined decimal or colon-joined hex, and ParseMacText
 * reads it back, choosing the base and digit limit from the separator.
 */
#include "discovery/discovery_protocol.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kelvad {
namespace {

void WriteField(std::array<char, DiscoveredPrinter::kFieldSize>& field, const std::string& text) {
    // Zero-fills first and copies at most 63 bytes, so the field stays zero-terminated even when
    // the text is longer.
    field.fill(0);
    std::memcpy(field.data(), text.data(), std::min(text.size(), field.size() - 1));
}

// Every separator yields a part, empty ones included: "a::b" gives "a", "", "b", and text without
// the separator gives a single part.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// A number of 1..maxDigits digits in `base` that fits a byte.
std::optional<std::uint8_t> ByteOf(std::string_view digits, int base, std::size_t maxDigits) {
    if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        // A hex letter in base 10 leaves digit at -1 and fails.
        if (digit < 0 || digit >= base) return std::nullopt;
        value = value * base + digit;
    }
    // Three decimal digits can reach 999, so "256" passes the length check and is refused here.
    if (value > 255) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

std::optional<MacBytes> MacOf(const std::vector<std::string_view>& parts, int base, std::size_t maxDigits) {
    if (parts.size() != 6) return std::nullopt;
    MacBytes mac{};
    for (std::size_t i = 0; i < mac.size(); ++i) {
        auto byte = ByteOf(parts[i], base, maxDigits);
        if (!byte) return std::nullopt;
        mac[i] = *byte;
    }
    return mac;
}

}  // namespace

MacBytes DiscoveredPrinter::MacAddress() const {
    MacBytes bytes{};
    std::copy_n(mac.begin(), bytes.size(), bytes.begin());
    return bytes;
}

std::string_view DiscoveredPrinter::FieldText(const std::array<char, kFieldSize>& field) {
    const auto end = std::find(field.begin(), field.end(), '\0');
    return {field.data(), static_cast<std::size_t>(end - field.begin())};
}

PrinterCommand SearchRequest() {
    PrinterCommand request(kSearchRequestText.begin(), kSearchRequestText.end());
    request.push_back(0);
    return request;
}

std::optional<DiscoveredPrinter> ParseSearchReply(ByteView datagram, const Ipv4Octets& source) {
    if (datagram.size() > kSearchReplyBufferSize) return std::nullopt;
    std::array<std::uint8_t, kSearchReplyBufferSize> buffer{};
    std::copy(datagram.begin(), datagram.end(), buffer.begin());

    // The marker counts only within the text before the first zero byte.
    const auto textEnd = std::find(datagram.begin(), datagram.end(), std::uint8_t{0});
    const std::string_view text(reinterpret_cast<const char*>(datagram.data()),
                                static_cast<std::size_t>(textEnd - datagram.begin()));
    const std::size_t marker = text.find(kSearchReplyMarker);
    if (marker == std::string_view::npos) return std::nullopt;

    // Never past the buffer: what lies beyond it reads as zero.
    auto at = [&](std::size_t offset) -> std::uint8_t {
        const std::size_t index = marker + offset;
        return index < buffer.size() ? buffer[index] : 0;
    };
    auto octetsAt = [&](std::size_t offset) {
        return Ipv4Octets{at(offset), at(offset + 1), at(offset + 2), at(offset + 3)};
    };

    DiscoveredPrinter printer;
    // The MAC begins right after the seven-byte marker, since kReplyMacOffset equals its length.
    for (std::size_t i = 0; i < 6; ++i) printer.mac[i] = at(kReplyMacOffset + i);
    WriteField(printer.ip, DottedText(source));
    WriteField(printer.subnetMask, DottedText(octetsAt(kReplySubnetMaskOffset)));
    WriteField(printer.gateway, DottedText(octetsAt(kReplyGatewayOffset)));
    return printer;
}

std::string MacToText(const MacBytes& mac) {
    // 24 bytes hold the longest text, 255-255-255-255-255-255 (23 characters), and its zero.
    char text[24];
    std::snprintf(text, sizeof text, "%u-%u-%u-%u-%u-%u", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

std::string MacToHexText(const MacBytes& mac) {
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

std::optional<MacBytes> ParseMacText(std::string_view text) {
    // The separator picks the form: ':' means up to two hex digits per byte, '.' or '-' up to
    // three decimal digits. Any count other than six parts fails.
    if (text.find(':') != std::string_view::npos) return MacOf(SplitAt(text, ':'), 16, 2);
    if (text.find('.') != std::string_view::npos) return MacOf(SplitAt(text, '.'), 10, 3);
    return MacOf(SplitAt(text, '-'), 10, 3);
}

}  // namespace kelvad
