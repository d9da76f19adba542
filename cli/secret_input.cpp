#include "cli/secret_input.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>

#include "common/file_descriptor.h"
#include "common/text.h"
#include "settings/wifi_command.h"

namespace kelvad::cli {

namespace {

// The signals that end the program while it waits for typing.
constexpr int kLeavingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The terminal's settings from before echo went off, for the signal handler,
// which can reach nothing else. Set only while a QuietTerminal lives, and the
// program reads one secret at a time.
termios gSavedTerminal{};
volatile std::sig_atomic_t gQuietTerminalFd = -1;

void RestoreTerminalAndLeave(int signal) {
    if (gQuietTerminalFd >= 0) ::tcsetattr(gQuietTerminalFd, TCSANOW, &gSavedTerminal);
    // The default action ends the program as the signal meant to, once this
    // handler returns and the signal is unblocked.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Turns echo off on a terminal while it lives and puts the settings back on
// every way out: the destructor, or one of the signals that end the program.
class QuietTerminal {
public:
    explicit QuietTerminal(int fd) {
        if (!::isatty(fd) || ::tcgetattr(fd, &gSavedTerminal) != 0) return;
        gQuietTerminalFd = fd;
        struct sigaction restore {};
        restore.sa_handler = RestoreTerminalAndLeave;
        sigemptyset(&restore.sa_mask);
        for (std::size_t i = 0; i < std::size(kLeavingSignals); ++i) {
            ::sigaction(kLeavingSignals[i], &restore, &previous_[i]);
        }
        termios quiet = gSavedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // Flushing drops what was typed (and echoed) before the prompt.
        active_ = ::tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
        if (!active_) Restore();
    }
    ~QuietTerminal() {
        if (active_) Restore();
    }
    QuietTerminal(const QuietTerminal&) = delete;
    QuietTerminal& operator=(const QuietTerminal&) = delete;

    bool Active() const { return active_; }

private:
    void Restore() {
        ::tcsetattr(gQuietTerminalFd, TCSAFLUSH, &gSavedTerminal);
        for (std::size_t i = 0; i < std::size(kLeavingSignals); ++i) {
            ::sigaction(kLeavingSignals[i], &previous_[i], nullptr);
        }
        gQuietTerminalFd = -1;
    }

    struct sigaction previous_[std::size(kLeavingSignals)]{};
    bool active_ = false;
};

// What was read, and whether the source failed.
struct Reading {
    std::string text;
    int error = 0;
};

// Up to `cap` bytes of `fd`; with `oneLine` up to and including a line end.
Reading ReadDescriptor(int fd, std::size_t cap, bool oneLine) {
    Reading reading;
    char buffer[256];
    while (reading.text.size() < cap) {
        const std::size_t wanted = oneLine ? 1 : std::min(sizeof buffer, cap - reading.text.size());
        const ssize_t n = ::read(fd, buffer, wanted);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reading.error = errno;
            break;
        }
        if (n == 0) break;
        reading.text.append(buffer, static_cast<std::size_t>(n));
        if (oneLine && buffer[0] == '\n') break;
    }
    return reading;
}

Reading ReadStream(std::istream& in, std::size_t cap, bool oneLine) {
    Reading reading;
    char c = 0;
    while (reading.text.size() < cap && in.get(c)) {
        reading.text.push_back(c);
        if (oneLine && c == '\n') break;
    }
    if (in.bad()) reading.error = errno ? errno : EIO;
    return reading;
}

// Standard input: everything, or one line when the option is absent. A
// terminal gives one line either way, typed without echo after the prompt.
Reading ReadStandardInput(const CliArgs& args, const SecretSource& source, std::size_t cap, bool oneLine) {
    if (&args.Input() == &std::cin) {
        QuietTerminal quiet(STDIN_FILENO);
        if (quiet.Active()) {
            std::cerr << source.prompt << std::flush;
            Reading reading = ReadStream(args.Input(), cap, true);
            std::cerr << '\n';
            return reading;
        }
    }
    return ReadStream(args.Input(), cap, oneLine);
}

Reading ReadFile(const std::string& path, std::size_t cap) {
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) return {{}, errno};
    QuietTerminal quiet(file.get());  // --key-file /dev/tty
    return ReadDescriptor(file.get(), cap, quiet.Active());
}

void DropLineEnd(std::string& text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
}

}  // namespace

std::size_t Utf8CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

SecretSource WifiKeySource() {
    return {"key-file", "Key: ", kWifiMaxTextBytes, kPageFieldMaxCharacters,
            Notice::Error("PO_GSTR_WIFI_KEY_TOO_LONG")};
}

SecretSource PinSource() {
    return {"pin-file", "PIN: ", kPageFieldMaxCharacters * 4, kPageFieldMaxCharacters,
            Notice::Literal("PIN is too long, at most " + std::to_string(kPageFieldMaxCharacters) + " characters")};
}

Result<std::string> ReadSecretText(const CliArgs& args, const SecretSource& source) {
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    // The longest text that passes, a "\r\n" line end, and one byte to tell
    // that there is more.
    const std::size_t cap = source.maxBytes + 3;
    const auto path = args.Value(source.fileOption);
    Reading reading;
    std::string name;
    if (!path || *path == "-") {
        name = "standard input";
        reading = ReadStandardInput(args, source, cap, !path);
    } else {
        name = *path;
        reading = ReadFile(*path, cap);
    }
    if (reading.error != 0) return Notice::Literal("cannot read " + name + ": " + OsReason(reading.error));
    if (reading.text.size() >= cap) return source.tooLong;
    DropLineEnd(reading.text);
    if (reading.text.size() > source.maxBytes || Utf8CharacterCount(reading.text) > source.maxCharacters) {
        return source.tooLong;
    }
    return std::move(reading.text);
}

}  // namespace kelvad::cli
