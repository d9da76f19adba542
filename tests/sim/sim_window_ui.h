#pragma once
// A main window whose every way out leads to the virtual printer on loopback:
// the search goes to its UDP port, found printers are reached at its TCP port,
// and the chosen link is Ethernet to 127.0.0.1 at that port.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/main_dlg.h"
#include "discovery/discovery_listener.h"

namespace kelvad::test {

inline MainWindowSources SimWindowSources(std::uint16_t searchPort, std::uint16_t replyPort, std::uint16_t tcpPort) {
    MainWindowSources sources;
    sources.portEntries = [] { return std::vector<std::string>{"Ethernet"}; };
    sources.discovery.destinationAddress = "127.0.0.1";
    sources.discovery.destinationPort = searchPort;
    sources.discovery.sourcePort = 0;
    sources.discovery.replyAddress = "127.0.0.1";
    sources.discovery.replyPort = replyPort;
    sources.discovery.printerPort = tcpPort;
    sources.discoveryListener = [](const DiscoverySettings& settings) {
        return std::make_unique<DiscoveryListener>(settings);
    };
    sources.localAddress = [] { return LocalAddress{"127.0.0.1", "127.0.0.1"}; };
    return sources;
}

inline void PointAtSim(CMainDlg& window, std::uint16_t tcpPort) {
    window.State().link = {LinkKind::Ethernet, kEthernetPortText};
    window.State().printerIpAddress = "127.0.0.1";
    window.State().tcp.port = tcpPort;
    window.State().tcp.receiveTimeoutMs = 1000;
}

}  // namespace kelvad::test
