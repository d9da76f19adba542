#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "cli/completion.h"
#include "common/transfer.h"
#include "l10n/message_catalog.h"
#include "link/serial_line.h"

namespace {

// The program's one cancel flag: Ctrl-C (or SIGTERM, SIGHUP) sets it, and the
// send stops through its ordinary close path, leaving the port as it found it.
kelvad::CancelFlag stopRequested;
std::atomic<int> stopSignals{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnStopSignal(int signal) {
    if (stopSignals.fetch_add(1) == 0) {
        stopRequested.Cancel();
        return;
    }
    // A second one ends the program at once, but not with a port still barred.
    kelvad::ReleaseHeldSerialPortsNow();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void InstallSignalHandlers() {
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = 0;  // no SA_RESTART: a blocked wait returns and looks at the flag
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &stop, nullptr);
    // A reader that went away (a pipe, a closed connection) is a failed write
    // with a message, not the end of the program.
    ::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv) {
    InstallSignalHandlers();
    kelvad::BindMessageCatalog();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // The shell's questions while the operator presses Tab.
    if (const auto status = kelvad::cli::RunCompletionRequest(arguments, kelvad::cli::CommandTable(), std::cout))
        return *status;
    const char* link = std::getenv(kelvad::cli::kLinkVariable);
    kelvad::cli::CliEnvironment env{std::cin, std::cout, std::cerr,
                                    link ? std::optional<std::string>(link) : std::nullopt};
    env.cancel = &stopRequested;
    env.errIsTerminal = ::isatty(STDERR_FILENO) == 1;
    return kelvad::cli::RunCli(arguments, kelvad::cli::CommandTable(), env);
}
