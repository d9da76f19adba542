// kelvad-printer-sim: a printer of the family played on this computer, for
// trying the tool and for tests without hardware.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "sim/sim_options.h"
#include "sim/sim_printer.h"
#include "sim/sim_server.h"

namespace {

// Stop writes to this pipe when SIGINT or SIGTERM arrives, and its read end is handed to
// RunSimServer, so the signal reaches the server's loop as a readable byte.
int stopPipe[2] = {-1, -1};
// Condition changes asked for by signal, read by the server's loop.
int controlPipe[2] = {-1, -1};

// Only write is called here because it may be called inside a signal handler; the pipe is
// non-blocking, so a full pipe drops the byte instead of hanging the handler.
void Stop(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(stopPipe[1], &byte, 1);
}

void ChangeCondition(int signal) {
    // SIGUSR1 sends 'p' and SIGUSR2 sends 'c' down controlPipe.
    const char byte = signal == SIGUSR1 ? 'p' : 'c';
    [[maybe_unused]] const ssize_t n = write(controlPipe[1], &byte, 1);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kelvad::sim;
    // Bad options end the program with 2, while a refused state file or a failed pipe ends it with
    // 1.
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
        StateFileRead stored = ReadStateFile(options.stateFile);
        if (!stored.error.empty()) {
            std::cerr << "kelvad-printer-sim: " << stored.error << "\n";
            return 1;
        }
        if (stored.state) state = std::move(*stored.state);
    }
    // Values given as options override what the state file held, and printState shows the merged
    // result before any pipe or signal handler is set up.
    if (options.mac) state.Set("mac", *options.mac);
    if (options.mask) state.Set("subnetMask", *options.mask);
    if (options.gateway) state.Set("gateway", *options.gateway);
    if (options.printState) {
        std::cout << state.ToText();
        return 0;
    }

    if (pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0 || pipe2(controlPipe, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
    struct sigaction action {};
    action.sa_handler = Stop;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    struct sigaction change {};
    change.sa_handler = ChangeCondition;
    // The condition signals restart the calls they interrupt, while SIGINT and SIGTERM are set
    // without SA_RESTART, so a blocking call they interrupt returns EINTR.
    change.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &change, nullptr);
    sigaction(SIGUSR2, &change, nullptr);
    // With SIGPIPE ignored, a write to a pipe or socket whose other end has closed fails with
    // EPIPE instead of ending the process.
    signal(SIGPIPE, SIG_IGN);

    PrinterCondition condition;
    condition.paperOut = options.paperOut;
    condition.paperNearEnd = options.paperNearEnd;
    condition.coverOpen = options.coverOpen;
    condition.offline = options.offline;

    // Each line the printer reports is flushed at once, so a reader of stdout sees it as soon as
    // it is made.
    SimPrinter printer(
        [](const std::string& line) {
            std::fputs(line.c_str(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        },
        options.saveDir, options.stateFile, state, condition);
    return RunSimServer(options, printer, stopPipe[0], controlPipe[0]);
}
