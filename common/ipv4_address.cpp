/*
 * Reads and writes dotted IPv4 text under one strict rule set, so whatever DottedText prints
 * parses back to the same four octets.
 */
#include "common/ipv4_address.h"

#include <cstdio>

namespace kelvad {

std::optional<Ipv4Octets> ParseDottedIpv4(std::string_view text) {
    Ipv4Octets octets{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < octets.size(); ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != '.') return std::nullopt;
            ++at;
        }
        const std::size_t start = at;
        unsigned value = 0;
        // Each number takes three digits at most. "1234.0.0.0" therefore stops after 123 and fails
        // on the missing dot before the 4.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 3) {
            value = value * 10 + static_cast<unsigned>(text[at] - '0');
            ++at;
        }
        const std::size_t digits = at - start;
        if (digits == 0 || value > 255 || (digits > 1 && text[start] == '0')) return std::nullopt;
        octets[i] = static_cast<std::uint8_t>(value);
    }
    if (at != text.size()) return std::nullopt;
    return octets;
}

std::string DottedText(const Ipv4Octets& octets) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", octets[0], octets[1], octets[2], octets[3]);
    return text;
}

}  // namespace kelvad
