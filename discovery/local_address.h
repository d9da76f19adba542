#pragma once
// The local address the search request leaves from, found the way the page
// has always found it: the last physical Ethernet adapter's address, or the
// host name's address while an adapter has none yet. A host name that
// resolves to loopback (Debian's 127.0.1.1) does not count: the search would
// go nowhere.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvad {

// One network interface as the walk sees it.
struct NetworkAdapter {
    std::string name;
    bool ethernet = false;  // link type Ethernet (ARPHRD_ETHER)
    bool physical = false;  // has a device behind it; bridges, veth, tun, VM adapters have none
    std::string address;    // its first IPv4 address, "0.0.0.0" when it has none
};

struct LocalAddress {
    std::string source;  // what the request is bound to; empty: any local address
    std::string shown;   // what the page shows after "Local IP Address:"
    // An adapter has no address and the host name gave none but loopback:
    // the request leaves from any address, and the operator is told why
    // printers may not answer.
    bool noAdapterAddress = false;
};

// 127.0.0.0/8, in dotted text.
bool IsLoopbackAddress(const std::string& dotted);

// The adapter walk: every physical Ethernet adapter, in order, gives its
// address; the walk stops at the first that has "0.0.0.0". So: the last one's
// address, "0.0.0.0" as soon as one has none, empty when none qualifies.
std::string PickAdapterAddress(const std::vector<NetworkAdapter>& adapters);

// The walk, then the host-name lookup when the walk yields "0.0.0.0" (whose
// failure, or a loopback answer, leaves the source empty while "0.0.0.0" is
// shown, with noAdapterAddress).
LocalAddress ResolveLocalAddress(const std::vector<NetworkAdapter>& adapters,
                                 const std::function<std::optional<std::string>()>& lookupHostAddress);

// This machine's interfaces in index order (getifaddrs and /sys/class/net).
std::vector<NetworkAdapter> ListNetworkAdapters();
// The first IPv4 address the host name resolves to.
std::optional<std::string> LookupHostAddress();
// Both, on this machine.
LocalAddress FindLocalAddress();

}  // namespace kelvad
