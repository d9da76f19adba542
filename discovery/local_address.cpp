#include "discovery/local_address.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "common/text.h"

namespace kelvad {
namespace {

constexpr const char* kNoAddress = "0.0.0.0";

// Reads the argument as sockaddr_in, so it suits only AF_INET entries: ListNetworkAdapters checks
// the family first, and LookupHostAddress asks for AF_INET.
std::string AddressText(const sockaddr* address) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    return text;
}

std::string SysNetPath(const std::string& name, const char* entry) {
    return "/sys/class/net/" + name + "/" + entry;
}

}  // namespace

std::string PickAdapterAddress(const std::vector<NetworkAdapter>& adapters) {
    std::string result;
    for (const NetworkAdapter& adapter : adapters) {
        if (!adapter.ethernet || !adapter.physical) continue;
        result = adapter.address;
        if (EqualsIgnoringCase(result, kNoAddress)) break;
    }
    return result;
}

bool IsLoopbackAddress(const std::string& dotted) {
    in_addr address{};
    return inet_pton(AF_INET, dotted.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

LocalAddress ResolveLocalAddress(const std::vector<NetworkAdapter>& adapters,
                                 const std::function<std::optional<std::string>()>& lookupHostAddress) {
    const std::string picked = PickAdapterAddress(adapters);
    // An empty pick (no adapter qualifies) also passes this test: it becomes an empty source,
    // which binds to any address, and an empty shown text.
    if (!EqualsIgnoringCase(picked, kNoAddress)) return {picked, picked};
    // A null lookup function counts as a failed lookup.
    auto host = lookupHostAddress ? lookupHostAddress() : std::nullopt;
    if (host && !IsLoopbackAddress(*host)) return {*host, *host};
    return {"", kNoAddress, true};
}

std::vector<NetworkAdapter> ListNetworkAdapters() {
    std::map<std::string, std::string> firstAddress;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
            if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
            // emplace leaves an existing key alone, so an interface with several IPv4 addresses
            // keeps the one getifaddrs lists first.
            firstAddress.emplace(entry->ifa_name, AddressText(entry->ifa_addr));  // keeps the first
        }
        freeifaddrs(list);
    }

    std::vector<NetworkAdapter> adapters;
    if (struct if_nameindex* names = if_nameindex()) {
        for (const struct if_nameindex* name = names; name->if_index != 0; ++name) {
            NetworkAdapter adapter;
            adapter.name = name->if_name;
            int type = -1;
            // A missing or unreadable type file leaves -1, which is not Ethernet.
            std::ifstream(SysNetPath(adapter.name, "type")) >> type;
            adapter.ethernet = type == ARPHRD_ETHER;
            struct stat info {};
            // Any stat failure, not only a missing device entry, marks the adapter as not
            // physical.
            adapter.physical = stat(SysNetPath(adapter.name, "device").c_str(), &info) == 0;
            auto found = firstAddress.find(adapter.name);
            adapter.address = found != firstAddress.end() ? found->second : kNoAddress;
            adapters.push_back(std::move(adapter));
        }
        if_freenameindex(names);
    }
    return adapters;
}

std::optional<std::string> LookupHostAddress() {
    char host[256] = {};
    // Passing one byte less than the buffer keeps the zero-filled last byte, so even a truncated
    // name ends in a terminator.
    if (gethostname(host, sizeof host - 1) != 0) return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* result = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &result) != 0 || !result) return std::nullopt;
    // Only the first resolved address is used; any others are ignored.
    std::string address = AddressText(result->ai_addr);
    freeaddrinfo(result);
    return address;
}

LocalAddress FindLocalAddress() {
    return ResolveLocalAddress(ListNetworkAdapters(), LookupHostAddress);
}

}  // namespace kelvad
