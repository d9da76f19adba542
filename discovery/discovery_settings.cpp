/*
 * Builds DiscoverySettings from the defaults, overriding each field whose variable is set to a
 * non-empty value. It stops at the first unreadable value with a notice naming the variable, its
 * text and the expected form. Ports go through PortOf, which accepts only whole decimal text up to
 * 65535.
 */
#include "discovery/discovery_settings.h"

#include <charconv>
#include <string_view>

#include "common/ipv4_address.h"

namespace kelvad {
namespace {

std::optional<std::uint16_t> PortOf(std::string_view text) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An empty string or trailing text fails here, so "" and "80x" are refused, as is "70000" by
    // the range check.
    if (error != std::errc() || end != text.data() + text.size() || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

Notice Refusal(const char* variable, const char* value, const char* form) {
    return Notice::Literal(std::string(variable) + ": \"" + value + "\" is not " + form);
}

}  // namespace

Result<DiscoverySettings> ReadDiscoveryEnvironment(const std::function<const char*(const char*)>& lookup) {
    DiscoverySettings settings;
    auto value = [&](const char* name) -> const char* {
        const char* text = lookup(name);
        // An empty variable counts as unset and keeps the default.
        return text && *text ? text : nullptr;
    };

    if (const char* text = value(kDiscoveryDestinationVariable)) {
        std::string_view destination(text);
        std::string address(destination.substr(0, destination.find(':')));
        if (!ParseDottedIpv4(address)) return Refusal(kDiscoveryDestinationVariable, text, "A.B.C.D[:PORT]");
        settings.destinationAddress = address;
        if (auto colon = destination.find(':'); colon != std::string_view::npos) {
            auto port = PortOf(destination.substr(colon + 1));
            if (!port || *port == 0) return Refusal(kDiscoveryDestinationVariable, text, "A.B.C.D[:PORT]");
            settings.destinationPort = *port;
        }
    }
    if (const char* text = value(kDiscoverySourcePortVariable)) {
        auto port = PortOf(text);
        // Port 0 is accepted here, since a source port of 0 asks for any free port.
        if (!port) return Refusal(kDiscoverySourcePortVariable, text, "a port number");
        settings.sourcePort = *port;
    }
    if (const char* text = value(kDiscoveryReplyVariable)) {
        std::string_view reply(text);
        const auto colon = reply.find(':');
        // Without a colon the whole value is the port, and the default reply address stays.
        if (colon != std::string_view::npos) {
            std::string address(reply.substr(0, colon));
            if (!ParseDottedIpv4(address)) return Refusal(kDiscoveryReplyVariable, text, "[A.B.C.D:]PORT");
            settings.replyAddress = address;
            reply.remove_prefix(colon + 1);
        }
        auto port = PortOf(reply);
        if (!port) return Refusal(kDiscoveryReplyVariable, text, "[A.B.C.D:]PORT");
        settings.replyPort = *port;
    }
    if (const char* text = value(kDiscoveryPrinterPortVariable)) {
        auto port = PortOf(text);
        if (!port || *port == 0) return Refusal(kDiscoveryPrinterPortVariable, text, "a port number");
        settings.printerPort = *port;
    }
    return settings;
}

}  // namespace kelvad
