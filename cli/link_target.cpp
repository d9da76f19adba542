#include "cli/link_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/file_descriptor.h"
#include "common/ipv4_address.h"
#include "common/text.h"
#include "devices/device_enumeration.h"
#include "link/send_job.h"

namespace kelvad::cli {

namespace {

Notice Refusal(std::string_view target, std::string why) {
    // For example, Refusal("usb:", "name it...") gives "--link usb:: name it...".
    return Notice::Literal("--link " + std::string(target) + ": " + why);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr clamps to the text's length, so a text shorter than the prefix compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

// A decimal number within [low, high], nothing else.
std::optional<long> Number(std::string_view text, long low, long high) {
    // At most nine digits keeps the value at or below 999999999, which fits even a 32-bit long.
    // Signs, spaces and empty text are refused, leading zeros are accepted ("0080" is 80), and
    // "65536" is out of the port range.
    if (text.empty() || text.size() > 9) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

// The port is optional and is checked before the address, so a bad port is reported first. Without
// a colon, the tcp port keeps the value LinkTarget starts with.
Result<LinkTarget> ParseTcp(std::string_view target, std::string_view rest) {
    LinkTarget link;
    std::string_view address = rest;
    if (auto colon = rest.find(':'); colon != std::string_view::npos) {
        address = rest.substr(0, colon);
        auto port = Number(rest.substr(colon + 1), 1, 65535);
        if (!port) return Refusal(target, "the port must be a number from 1 to 65535");
        link.state.tcp.port = static_cast<std::uint16_t>(*port);
    }
    const std::string addressText(address);
    if (!ParseDottedIpv4(addressText)) {
        return Refusal(target, "\"" + addressText + "\" is not an IPv4 address (A.B.C.D)");
    }
    // The text is compared with kUnconfiguredIp, so only that exact spelling is refused here.
    if (addressText == kUnconfiguredIp) return Refusal(target, "0.0.0.0 is not a printer address");
    link.state.link = {LinkKind::Ethernet, kEthernetPortText};
    link.state.printerIpAddress = addressText;
    return link;
}

// The device is the text before '?', and the options after it are KEY=VALUE pairs joined by '&'.
// Values are lowercased but keys are not, so "parity=ODD" is accepted while "Parity=odd" is an
// unknown option. A key given twice keeps its last value.
Result<LinkTarget> ParseSerial(std::string_view target, std::string_view rest) {
    std::string_view device = rest;
    std::string_view options;
    if (auto question = rest.find('?'); question != std::string_view::npos) {
        device = rest.substr(0, question);
        options = rest.substr(question + 1);
    }
    if (device.empty()) return Refusal(target, "name the serial device, e.g. serial:/dev/ttyUSB0");
    SerialPortConfig config;  // 9600 8N1, no flow control
    while (!options.empty()) {
        auto amp = options.find('&');
        std::string_view pair = options.substr(0, amp);
        // When no '&' is left, `options` empties and the loop ends. A trailing '&' is different:
        // it leaves an empty pair, which is refused as not KEY=VALUE.
        options = amp == std::string_view::npos ? std::string_view{} : options.substr(amp + 1);
        auto equals = pair.find('=');
        if (equals == std::string_view::npos) return Refusal(target, "\"" + std::string(pair) + "\" is not KEY=VALUE");
        const std::string key(pair.substr(0, equals));
        const std::string value = LowerAscii(pair.substr(equals + 1));
        if (key == "baud") {
            auto baud = Number(value, 1, 4000000);
            if (!baud) return Refusal(target, "baud must be a rate such as 9600 or 115200");
            config.baudRate = static_cast<std::uint32_t>(*baud);
        } else if (key == "data") {
            auto bits = Number(value, 5, 8);
            if (!bits) return Refusal(target, "data must be 5, 6, 7 or 8");
            config.dataBits = static_cast<int>(*bits);
        } else if (key == "parity") {
            if (value == "none")
                config.parity = Parity::None;
            else if (value == "odd")
                config.parity = Parity::Odd;
            else if (value == "even")
                config.parity = Parity::Even;
            else
                return Refusal(target, "parity must be none, odd or even");
        } else if (key == "stop") {
            if (value == "1")
                config.stopBits = StopBits::One;
            else if (value == "2")
                config.stopBits = StopBits::Two;
            else
                return Refusal(target, "stop must be 1 or 2");
        } else if (key == "flow") {
            if (value == "none")
                config.flowControl = FlowControl::None;
            else if (value == "xonxoff")
                config.flowControl = FlowControl::XonXoff;
            else if (value == "rtscts")
                config.flowControl = FlowControl::RtsCts;
            else
                return Refusal(target, "flow must be none, xonxoff or rtscts");
        } else {
            return Refusal(target, "unknown serial option \"" + key + "\" (baud, data, parity, stop, flow)");
        }
    }
    LinkTarget link;
    link.state.link = {LinkKind::Com, std::string(device)};
    link.state.serialPortConfig = config;
    return link;
}

}  // namespace

Result<LinkTarget> ParseLinkTarget(std::string_view text) {
    // The simple device forms keep whatever follows the prefix as the device name, with no other
    // check; an empty name is refused with the form's example.
    auto device = [&](std::string_view prefix, LinkKind kind, const char* example) -> Result<LinkTarget> {
        std::string_view rest = text.substr(prefix.size());
        if (rest.empty()) return Refusal(text, std::string("name it, e.g. ") + example);
        LinkTarget link;
        link.state.link = {kind, std::string(rest)};
        return link;
    };
    if (StartsWith(text, "tcp://")) return ParseTcp(text, text.substr(6));
    if (StartsWith(text, "serial:")) return ParseSerial(text, text.substr(7));
    if (StartsWith(text, "lp:")) return device("lp:", LinkKind::Lpt, "lp:/dev/lp0");
    if (StartsWith(text, "cups:")) return device("cups:", LinkKind::PrintQueue, "cups:Receipt");
    if (StartsWith(text, "usb:")) return device("usb:", LinkKind::Usb, "usb:/dev/usb/lp0");
    // The bare word does not start with "usb:", so the two USB forms never overlap; its empty name
    // is filled in only when the target is resolved.
    if (text == "usb") {
        LinkTarget link;
        link.state.link = {LinkKind::Usb, {}};
        link.findUsb = true;
        return link;
    }
    if (StartsWith(text, "file:")) {
        // "file:" alone is refused, while any other text after the prefix becomes the output path
        // as it stands.
        if (text.size() == 5) return Refusal(text, "name the file, e.g. file:out.bin");
        LinkTarget link;
        link.sink = LinkTarget::Sink::File;
        link.filePath = std::string(text.substr(5));
        return link;
    }
    return Refusal(text,
                   "unknown link; use tcp://A.B.C.D[:PORT], serial:DEVICE[?OPTIONS], lp:DEVICE, usb, "
                   "cups:QUEUE or file:PATH");
}

Result<SendTarget> ResolveSendTarget(const LinkTarget& target) {
    // A file sink resolves without any device lookup.
    if (target.sink == LinkTarget::Sink::File) return SendTarget{FileTarget{target.filePath}};
    // The state is copied, so a bare usb target keeps its empty name and searches again on each
    // call.
    LinkState state = target.state;
    if (target.findUsb) {
        auto device = FindUsbPrinter();
        if (!device) {
            return Notice::Literal(std::string("no supported USB printer (vendor ") + kPrinterVendorId + ", product " +
                                   kPrinterProductId + ") is plugged in");
        }
        state.link.name = *device;
    }
    return SendTarget{std::move(state)};
}

Outcome SendOverLink(const LinkTarget& target, std::vector<SendPiece> pieces, bool notify,
                     const TransferControl& control) {
    auto where = ResolveSendTarget(target);
    // A target that fails to resolve becomes a failed Outcome, and no send job runs.
    if (!where) return Outcome::Failure(where.notice());
    return RunSendJob(SendJob{std::move(where).value(), std::move(pieces), notify, {}}, control);
}

}  // namespace kelvad::cli
