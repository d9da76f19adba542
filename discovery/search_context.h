#pragma once
// What the Search Printer page needs from the program around it: the
// listener the main window started, how to find the local address, where the
// request goes, and how found printers are reached over TCP. The main window
// fills it from its sources, so tests hand in loopback settings.

#include <functional>

#include "discovery/discovery_listener.h"
#include "discovery/discovery_settings.h"
#include "discovery/local_address.h"
#include "link/printer_link.h"

namespace kelvad {

struct SearchContext {
    DiscoveryListener* listener = nullptr;           // null: replies are not listed
    std::function<LocalAddress()> findLocalAddress;  // null: this machine's (FindLocalAddress)
    DiscoverySettings settings;
    TcpSettings tcp;  // time-outs and diagnostics; the port is settings.printerPort

    TcpSettings FoundPrinterTcp() const {
        TcpSettings found = tcp;
        found.port = settings.printerPort;
        return found;
    }
};

}  // namespace kelvad
