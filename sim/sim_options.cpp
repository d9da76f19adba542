/*
 * Holds the usage text and reads the command line into SimOptions, one argument at a time,
 * checking each value as it is taken. The first bad or unknown argument stops the reading and
 * leaves a message naming it in `error`. Options read before it stay set in the result, and later
 * ones are not looked at.
 */
#include "sim/sim_options.h"

#include <charconv>

#include "common/ipv4_address.h"
#include "discovery/discovery_protocol.h"

namespace kelvad::sim {

// Printed for --help; the bind address and the three port numbers it gives as defaults are the
// initial values of SimOptions, so the two change together.
const char* const kSimUsage =
    "Usage: kelvad-printer-sim [options]\n"
    "Plays a printer of the family on this computer and says what each command it receives means.\n"
    "\n"
    "  --bind ADDRESS       address of the TCP port and the search answer (default 127.0.0.1)\n"
    "  --port N             raw TCP port (default 9100; 0: any free port)\n"
    "  --search-port N      UDP port the search request comes to (default 3000; 0: any free port)\n"
    "  --reply-port N       port of the asker the answer goes to (default 6001)\n"
    "  --search-bind ADDR   take the search on this address, shared with other virtual printers\n"
    "                       (127.255.255.255: a search broadcast on loopback); answers still leave\n"
    "                       from --bind\n"
    "  --no-search          do not answer the search\n"
    "  --mac MAC            MAC address it answers with (00:1A:2B:3C:4D:5E)\n"
    "  --mask A.B.C.D       subnet mask it answers with (255.255.255.0)\n"
    "  --gateway A.B.C.D    gateway it answers with (192.168.1.1)\n"
    "  --pty                create a pty for the serial link and print its path\n"
    "  --input PATH         also read commands from a file or FIFO\n"
    "  --save-dir DIR       save logos (logo-01.png, ...), firmware images (firmware-1.bin, ...)\n"
    "                       and a picture of every receipt (receipt-1.png, ...)\n"
    "  --state-file PATH    keep the stored settings in this JSON file (read at start)\n"
    "  --state              print the stored settings and exit\n"
    "  --record PATH        append every byte received on any link to PATH, as it came\n"
    "  --silent             answer no search and hold connections open instead of closing them\n"
    "  --slow-read N        read at most N bytes a second from each connection\n"
    "  --reset-after N      reset a connection after N bytes\n"
    "  --refuse             refuse TCP connections\n"
    "  --paper-out          answer status requests with the paper out (the printer is offline)\n"
    "  --paper-near-end     answer status requests with the paper near its end\n"
    "  --cover-open         answer status requests with the cover open (the printer is offline)\n"
    "  --offline            answer status requests as offline\n"
    "  --version            print the version and exit\n"
    "\n"
    "Status requests (DLE EOT 1-4, GS r 1/2) are answered at once on the TCP connection or the\n"
    "pty they came on. While it runs, SIGUSR1 moves the paper on (adequate, near its end, out,\n"
    "adequate) and SIGUSR2 opens or closes the cover.\n"
    "Each line names its link: tcp#N ADDRESS:PORT (the Nth connection), serial or file.\n";

namespace {

// Accepts only text that is a whole number fitting T. from_chars fails on an empty text, a sign on
// an unsigned type, or overflow, and the end check rejects trailing characters. For a uint16_t,
// "9100" is read, while "70000", "91x" and "" all fail.
template <class T>
bool ReadNumber(const std::string& text, T& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

SimOptionsRead ReadSimOptions(const std::vector<std::string>& arguments) {
    SimOptionsRead read;
    SimOptions& o = read.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Takes the next argument as this option's value and moves i past it, so the loop does not
        // read it again as an option; at the end of the list it returns null and leaves i alone.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= arguments.size()) return nullptr;
            return &arguments[++i];
        };
        // Returns a copy of the result with the error set; each caller returns it at once, which
        // ends the reading.
        auto fail = [&](const std::string& why) {
            read.error = name + ": " + why;
            return read;
        };
        // Flags may be given more than once; each only sets its field.
        if (name == "--help" || name == "-h") {
            o.help = true;
        } else if (name == "--version") {
            o.version = true;
        } else if (name == "--no-search") {
            o.search = false;
        } else if (name == "--pty") {
            o.pty = true;
        } else if (name == "--state") {
            o.printState = true;
        } else if (name == "--silent") {
            o.silent = true;
        } else if (name == "--refuse") {
            o.refuse = true;
        } else if (name == "--paper-out") {
            o.paperOut = true;
        } else if (name == "--paper-near-end") {
            o.paperNearEnd = true;
        } else if (name == "--cover-open") {
            o.coverOpen = true;
        } else if (name == "--offline") {
            o.offline = true;
        } else if (name == "--bind" || name == "--search-bind" || name == "--mask" || name == "--gateway") {
            const std::string* text = value();
            if (!text || !ParseDottedIpv4(*text)) return fail("needs an address such as 127.0.0.1");
            if (name == "--bind") o.bind = *text;
            if (name == "--search-bind") o.searchBind = *text;
            if (name == "--mask") o.mask = *text;
            if (name == "--gateway") o.gateway = *text;
        } else if (name == "--mac") {
            const std::string* text = value();
            // A missing value and one that does not parse get the same message.
            const auto mac = text ? ParseMacText(*text) : std::nullopt;
            if (!mac) return fail("needs a MAC address such as 00:1A:2B:3C:4D:5E");
            // Kept in the form MacToHexText writes, not as typed.
            o.mac = MacToHexText(*mac);
        } else if (name == "--port" || name == "--search-port" || name == "--reply-port") {
            const std::string* text = value();
            std::uint16_t port = 0;
            // ReadNumber into a uint16_t is the range check: "65536" overflows and fails. 0 is
            // allowed here because it asks for any free port.
            if (!text || !ReadNumber(*text, port)) return fail("needs a port number from 0 to 65535");
            // The answer is sent to this port of the asker, so 0 is refused for it alone.
            if (name == "--reply-port" && port == 0) return fail("needs a port number from 1 to 65535");
            (name == "--port" ? o.port : name == "--search-port" ? o.searchPort : o.replyPort) = port;
        } else if (name == "--slow-read" || name == "--reset-after") {
            const std::string* text = value();
            std::uint64_t n = 0;
            // 0 is refused because in SimOptions it is the value that turns these off.
            if (!text || !ReadNumber(*text, n) || n == 0) return fail("needs a number above 0");
            (name == "--slow-read" ? o.slowReadBytes : o.resetAfter) = n;
        } else if (name == "--input" || name == "--save-dir" || name == "--state-file" || name == "--record") {
            const std::string* text = value();
            // An empty path is refused, since empty is the value that means "not used" in
            // SimOptions.
            if (!text || text->empty()) return fail("needs a path");
            (name == "--input"      ? o.input
             : name == "--save-dir" ? o.saveDir
             : name == "--record"   ? o.recordFile
                                    : o.stateFile) = *text;
        } else {
            // Anything not matched, positional arguments included, ends the reading.
            read.error = "unknown option " + name + " (--help lists them)";
            return read;
        }
    }
    // Reaching the end leaves `error` empty, which is how the caller knows the line was
    // understood.
    return read;
}

}  // namespace kelvad::sim
