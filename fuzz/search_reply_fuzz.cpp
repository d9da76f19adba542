// libFuzzer target for the search reply parser: any datagram from any source
// address. Built with clang by fuzz/search_reply.sh; the corpus is replayed through
// the same function by an ordinary test.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "discovery/discovery_protocol.h"

namespace {

// A dotted field is at most "255.255.255.255" and zero-terminated.
bool DottedFieldSound(std::string_view text) {
    if (text.size() < 7 || text.size() > 15) return false;
    int dots = 0;
    for (char c : text) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    return dots == 3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first four bytes pick the source address, the rest is the datagram.
    kelvad::Ipv4Octets source{};
    const std::size_t head = size < source.size() ? size : source.size();
    if (head > 0) std::memcpy(source.data(), data, head);  // an empty input may come as a null pointer
    const kelvad::ByteView datagram(data + head, size - head);

    const auto printer = kelvad::ParseSearchReply(datagram, source);
    if (!printer) return 0;
    if (datagram.size() > kelvad::kSearchReplyBufferSize) __builtin_trap();
    if (printer->Ip() != kelvad::DottedText(source)) __builtin_trap();
    if (!DottedFieldSound(printer->Ip()) || !DottedFieldSound(printer->SubnetMask()) ||
        !DottedFieldSound(printer->Gateway())) {
        __builtin_trap();
    }
    for (std::size_t i = 6; i < printer->mac.size(); ++i) {
        if (printer->mac[i] != 0) __builtin_trap();
    }
    // The list's text of the MAC reads back as the same bytes.
    const auto mac = kelvad::ParseMacText(kelvad::MacToText(printer->MacAddress()));
    if (!mac || *mac != printer->MacAddress()) __builtin_trap();
    return 0;
}
