// raw and selftest: bytes that need no settings page.

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <iterator>

#include "cli/command_table.h"
#include "common/text.h"
#include "settings/base_command.h"

namespace kelvad::cli {

namespace {

// What raw reads from a file before it opens the link: enough to know the
// source is readable and not empty, so an empty or unreadable source never
// reaches the printer as an empty job.
constexpr std::size_t kFirstReadSize = 64 * 1024;

Notice Unreadable(const std::string& name, const std::string& reason) {
    Notice notice = Notice::Literal("cannot read " + name);
    notice.detail = reason;
    return notice;
}

Result<PrinterCommand> BuildRawHex(const CliArgs& args) {
    if (args.Positionals().empty()) {
        args.UsageError("raw needs the bytes as HEX or --file PATH");
        return PrinterCommand{};
    }
    PrinterCommand bytes;
    bool understood = true;
    for (const auto& text : args.Positionals()) {
        PrinterCommand part;
        if (!ParseHex(text, part)) {
            args.UsageError("\"" + text + "\" is not hex bytes (write them as 1F 73 02, 1f7302 or 0x1F,0x73)");
            understood = false;
            continue;
        }
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    if (understood && bytes.empty()) args.UsageError("raw needs at least one byte");
    return bytes;
}

// The first bytes of `fd`, waiting for a pipe in slices that look at the
// operator's Ctrl-C.
Result<PrinterCommand> ReadFirst(int fd, const std::string& name, const TransferControl& control) {
    PrinterCommand first(kFirstReadSize);
    for (;;) {
        if (control.Cancelled()) return CancelledNotice();
        // Standard input may be a blocking pipe or terminal: read only what is there.
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, 100);
        if (ready < 0 && errno != EINTR) return Unreadable(name, OsReason(errno));
        if (ready <= 0) continue;
        const ssize_t n = ::read(fd, first.data(), first.size());
        if (n >= 0) {
            first.resize(static_cast<std::size_t>(n));
            return first;
        }
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return Unreadable(name, OsReason(errno));
    }
}

// The file (or standard input for "-") as pieces: its first bytes, read
// here, then the rest streamed while sending.
Result<std::vector<SendPiece>> FilePieces(const CliArgs& args, const std::string& path,
                                          const TransferControl& control) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "standard input" : path;
    if (standardInput && &args.Input() != &std::cin) {
        // A test's stream stands in for standard input.
        PrinterCommand bytes{std::istreambuf_iterator<char>(args.Input()), std::istreambuf_iterator<char>()};
        if (bytes.empty()) return Unreadable(name, "it is empty");
        return std::vector<SendPiece>{SendPiece::Bytes(std::move(bytes))};
    }
    // Non-blocking, so a named pipe without a writer cannot hold the program.
    const int fd = standardInput ? ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)
                                 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Unreadable(name, OsReason(errno));
    SendPiece rest = SendPiece::Descriptor(fd, name);
    struct stat status {};
    if (::fstat(fd, &status) != 0) return Unreadable(name, OsReason(errno));
    if (S_ISDIR(status.st_mode)) return Unreadable(name, OsReason(EISDIR));
    auto first = ReadFirst(fd, name, control);
    if (!first) return first.notice();
    if (first->empty()) return Unreadable(name, "it is empty");
    return std::vector<SendPiece>{SendPiece::Bytes(std::move(first).value()), std::move(rest)};
}

Result<std::vector<SendPiece>> BuildRaw(const CliArgs& args, const TransferControl& control) {
    const auto file = args.Value("file");
    if (file && !args.Positionals().empty()) {
        args.UsageError("give the bytes as HEX or with --file, not both");
        return std::vector<SendPiece>{};
    }
    if (file) return FilePieces(args, *file, control);
    auto bytes = BuildRawHex(args);
    if (!bytes) return bytes.notice();
    return std::vector<SendPiece>{SendPiece::Bytes(std::move(bytes).value())};
}

}  // namespace

std::vector<CliCommand> RawCommands() {
    CliCommand raw;
    raw.name = "raw";
    raw.summary = "send bytes given as hex text or read from a file";
    raw.arguments = "HEX... | --file PATH";
    raw.details =
        "Each HEX argument holds whole bytes: \"1F 73 02\", 1f7302 and 0x1F,0x73,0x02 are all accepted.\n"
        "The bytes go to the printer unchanged, in one send. A file is streamed as it is read, so it\n"
        "may be of any size (or a pipe); Ctrl-C cancels the send.";
    raw.options = {{"file", "PATH", "read the bytes from PATH instead (\"-\" for standard input)"}};
    raw.maxPositionals = kAnyCount;
    raw.buildPieces = BuildRaw;

    CliCommand selftest;
    selftest.name = "selftest";
    selftest.summary = "print the printer's self-test page (12 54)";
    selftest.build = [](const CliArgs&) -> Result<PrinterCommand> { return BuildSelfTestCommand(); };

    return {raw, selftest};
}

}  // namespace kelvad::cli
