/*
 * Turns link texts, a targets file or search answers into ApplyTargets for apply. ReadTargetsFile
 * reads the file with a size limit, parses each non-comment line with TargetFromLink, and refuses
 * a second line that reaches a printer already named, judged by PrinterKey. TargetsFromSearch
 * keeps one target per answering IP address and reaches it over TCP.
 */
#include "cli/apply_targets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <set>
#include <type_traits>

#include "cli/link_target.h"
#include "cli/search_setup.h"
#include "common/file_descriptor.h"
#include "common/text.h"

namespace kelvad::cli {

namespace {

// Two links reach the same printer when these agree: two sends to it at once
// would mix their bytes.
std::string PrinterKey(const SendTarget& target) {
    return std::visit(
        [](const auto& where) -> std::string {
            using Where = std::decay_t<decltype(where)>;
            if constexpr (std::is_same_v<Where, LinkState>) {
                if (where.link.kind == LinkKind::Ethernet) {
                    return "tcp " + where.printerIpAddress + ":" + std::to_string(where.tcp.port);
                }
                return std::to_string(static_cast<int>(where.link.kind)) + " " + PortDeviceName(where.link.name);
            } else if constexpr (std::is_same_v<Where, TcpTarget>) {
                return "tcp " + where.address + ":" + std::to_string(where.settings.port);
            } else {
                return "file " + where.path;
            }
        },
        target);
}

Result<std::string> ReadBounded(const std::string& path) {
    const auto failure = [&](int error) { return Notice::Literal("cannot read " + path + ": " + OsReason(error)); };
    // Blocking, so a pipe from the shell (<(...)) is read to its end.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) return failure(errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return failure(errno);
    // Refused explicitly, so a directory gives a clear "is a directory" message rather than a read
    // error.
    if (S_ISDIR(info.st_mode)) return failure(EISDIR);
    std::string text;
    // ReadAllUpTo reports EFBIG past the limit; 4 << 20 shifted right by 20 prints as 4 MiB.
    if (const int error = ReadAllUpTo(file.get(), kMaxTargetsFileBytes, text); error == EFBIG) {
        return Notice::Literal(path + " is too large for a list of printers (at most " +
                               std::to_string(kMaxTargetsFileBytes >> 20) + " MiB)");
    } else if (error != 0) {
        return failure(error);
    }
    return text;
}

}  // namespace

Result<ApplyTarget> TargetFromLink(const std::string& text) {
    auto link = ParseLinkTarget(text);
    if (!link) return link.notice();
    auto target = ResolveSendTarget(*link);
    if (!target) return target.notice();
    return ApplyTarget{{text, std::move(target).value()}, text, std::nullopt};
}

Result<std::vector<ApplyTarget>> ReadTargetsFile(const std::string& path) {
    auto text = ReadBounded(path);
    if (!text) return text.notice();
    std::vector<ApplyTarget> targets;
    std::map<std::string, int> lineOfPrinter;
    int lineNumber = 0;
    // lineNumber counts every line, including blank and comment lines, so messages name the line
    // as an editor shows it. A final newline does not produce an extra empty line.
    for (std::size_t start = 0; start < text->size(); ++lineNumber) {
        const std::size_t end = std::min(text->find('\n', start), text->size());
        // Trimming \r as well lets files with CRLF line ends parse.
        const std::string line(TrimBlanks(std::string_view(*text).substr(start, end - start), " \t\r"));
        start = end + 1;
        const std::string where = path + ", line " + std::to_string(lineNumber + 1) + ": ";
        if (line.empty() || line.front() == '#') continue;
        auto target = TargetFromLink(line);
        if (!target) return Notice::Literal(where + NoticeText(target.notice()));
        const auto [earlier, added] = lineOfPrinter.emplace(PrinterKey(target->printer.target), lineNumber + 1);
        if (!added) {
            return Notice::Literal(where + line + " is the printer of line " + std::to_string(earlier->second));
        }
        targets.push_back(std::move(target).value());
    }
    return targets;
}

std::vector<ApplyTarget> TargetsFromSearch(const std::vector<DiscoveredPrinter>& found, const TcpSettings& tcp) {
    std::vector<ApplyTarget> targets;
    std::set<std::string> seen;
    for (const DiscoveredPrinter& printer : found) {
        const std::string ip(printer.Ip());
        // A printer that answered more than once keeps only its first answer.
        if (!seen.insert(ip).second) continue;
        const std::string link = "tcp://" + ip + ":" + std::to_string(tcp.port);
        targets.push_back({{ip, TcpTarget{ip, tcp}}, link, MacToHexText(printer.MacAddress())});
    }
    return targets;
}

}  // namespace kelvad::cli
