#pragma once
// The virtual printer's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvad::sim {

struct SimOptions {
    std::string bind = "127.0.0.1";
    std::uint16_t port = 9100;        // raw TCP; 0: any free port (printed)
    std::uint16_t searchPort = 3000;  // UDP search requests; 0: any free port
    std::uint16_t replyPort = 6001;   // the asker's port the answer goes to
    // Where the search socket binds, shared with other virtual printers
    // (127.255.255.255 takes a search broadcast on loopback); empty: `bind`.
    // Answers leave from `bind` either way, which is the address the asker sees.
    std::string searchBind;
    bool search = true;
    std::optional<std::string> mac, mask, gateway;
    bool pty = false;
    std::string input;  // a file or FIFO to read commands from
    std::string saveDir;
    std::string stateFile;
    std::string recordFile;  // every byte the links receive, appended as it came
    bool printState = false;
    // The condition it starts in, as its status answers tell it.
    bool paperOut = false, paperNearEnd = false, coverOpen = false, offline = false;
    // Misbehaviour for tests and demonstrations.
    bool silent = false;              // no search answers; connections held open
    std::uint64_t slowReadBytes = 0;  // per second; 0: as fast as they come
    std::uint64_t resetAfter = 0;     // bytes on a connection before it is reset; 0: never
    bool refuse = false;              // the TCP port refuses connections
    bool help = false;
    bool version = false;
};

struct SimOptionsRead {
    SimOptions options;
    std::string error;  // empty when the line was understood
};

SimOptionsRead ReadSimOptions(const std::vector<std::string>& arguments);
extern const char* const kSimUsage;

}  // namespace kelvad::sim
