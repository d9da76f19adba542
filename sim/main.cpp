// kelvad-printer-sim: a printer of the family played on this computer, for
// trying the tool and for tests without hardware.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/sim_options.h"
#include "sim/sim_printer.h"
#include "sim/sim_server.h"

namespace {

int stopPipe[2] = {-1, -1};

void Stop(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(stopPipe[1], &byte, 1);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kelvad::sim;
    const SimOptionsRead read = ReadSimOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!read.error.empty()) {
        std::cerr << "kelvad-printer-sim: " << read.error << "\n";
        return 2;
    }
    const SimOptions& options = read.options;
    if (options.help) {
        std::cout << kSimUsage;
        return 0;
    }
    if (options.version) {
        std::cout << "kelvad-printer-sim " KELVAD_VERSION "\n";
        return 0;
    }

    PrinterState state;
    if (!options.stateFile.empty()) {
        std::ifstream file(options.stateFile);
        if (file) {
            std::stringstream text;
            text << file.rdbuf();
            auto loaded = PrinterState::FromJson(text.str());
            if (!loaded) {
                std::cerr << "kelvad-printer-sim: " << options.stateFile << " is not a state file\n";
                return 1;
            }
            state = *loaded;
        }
    }
    if (options.mac) state.Set("mac", *options.mac);
    if (options.mask) state.Set("subnetMask", *options.mask);
    if (options.gateway) state.Set("gateway", *options.gateway);
    if (options.printState) {
        std::cout << state.ToText();
        return 0;
    }

    if (pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
    struct sigaction action {};
    action.sa_handler = Stop;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);

    SimPrinter printer(
        [](const std::string& line) {
            std::fputs(line.c_str(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        },
        options.saveDir, options.stateFile, state);
    return RunSimServer(options, printer, stopPipe[0]);
}
