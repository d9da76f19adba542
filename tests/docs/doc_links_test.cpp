// The README and the documents under docs/ point only at files that exist and
// at headings that are there, as a reader's Markdown viewer resolves them, and
// every picture taken for the manual is shown in it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = KELVAD_SOURCE_DIR;

struct Document {
    std::vector<std::string> lines;  // outside fenced code blocks; the others are left empty
};

Document Read(const fs::path& path) {
    Document document;
    std::ifstream in(path);
    bool fenced = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("```", 0) == 0) {
            fenced = !fenced;
            line.clear();
        }
        document.lines.push_back(fenced ? std::string() : line);
    }
    return document;
}

// A heading's anchor as Markdown viewers make it: lower case, punctuation
// dropped, blanks as hyphens; a repeated heading gets -1, -2, ...
std::set<std::string> Anchors(const Document& document) {
    static const std::regex heading(R"(^#{1,6}\s+(.*?)\s*$)");
    std::set<std::string> anchors;
    std::map<std::string, int> seen;
    for (const std::string& line : document.lines) {
        std::smatch match;
        if (!std::regex_match(line, match, heading)) continue;
        std::string anchor;
        for (unsigned char c : match[1].str()) {
            if (c >= 'A' && c <= 'Z') {
                anchor += static_cast<char>(c - 'A' + 'a');
            } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c >= 0x80) {
                anchor += static_cast<char>(c);  // letters beyond ASCII stay
            } else if (c == ' ') {
                anchor += '-';
            }
        }
        const int repeat = seen[anchor]++;
        anchors.insert(repeat == 0 ? anchor : anchor + "-" + std::to_string(repeat));
    }
    return anchors;
}

struct Link {
    std::size_t line;
    std::string target;
};

// Links and pictures, [text](target) and ![text](target), outside code.
std::vector<Link> Links(const Document& document) {
    static const std::regex link(R"(!?\[[^\]]*\]\(([^)\s]+)\))");
    static const std::regex inlineCode("`[^`]*`");
    std::vector<Link> links;
    for (std::size_t i = 0; i < document.lines.size(); ++i) {
        const std::string text = std::regex_replace(document.lines[i], inlineCode, "``");
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            links.push_back({i + 1, (*it)[1].str()});
        }
    }
    return links;
}

std::vector<fs::path> Documents() {
    std::vector<fs::path> documents{kSource / "README.md"};
    for (const auto& entry : fs::directory_iterator(kSource / "docs")) {
        if (entry.path().extension() == ".md") documents.push_back(entry.path());
    }
    return documents;
}

// What is wrong with `target` as written in `from`; empty when it resolves.
std::string Fault(const fs::path& from, const std::string& target) {
    if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0) return {};
    const std::size_t hash = target.find('#');
    const std::string file = target.substr(0, hash);
    const fs::path resolved = file.empty() ? from : from.parent_path() / file;
    if (!fs::exists(resolved)) return "no such file";
    if (hash == std::string::npos) return {};
    if (resolved.extension() != ".md") return "an anchor into a file that is not Markdown";
    const std::string anchor = target.substr(hash + 1);
    return Anchors(Read(resolved)).count(anchor) ? std::string() : "no heading makes the anchor #" + anchor;
}

TEST(DocLinks, EveryLinkAndPictureResolves) {
    std::size_t checked = 0;
    for (const fs::path& document : Documents()) {
        for (const Link& link : Links(Read(document))) {
            ++checked;
            const std::string fault = Fault(document, link.target);
            EXPECT_TRUE(fault.empty()) << fs::relative(document, kSource).string() << ":" << link.line << ": "
                                       << link.target << ": " << fault;
        }
    }
    EXPECT_GT(checked, 0u);
}

TEST(DocLinks, EveryManualPictureIsShownInTheManual) {
    std::set<std::string> shown;
    for (const Link& link : Links(Read(kSource / "docs" / "manual.md"))) shown.insert(link.target);
    std::size_t pictures = 0;
    for (const auto& entry : fs::directory_iterator(kSource / "docs" / "manual")) {
        ++pictures;
        const std::string target = "manual/" + entry.path().filename().string();
        EXPECT_TRUE(shown.count(target)) << target << " is not shown in docs/manual.md";
    }
    EXPECT_GT(pictures, 0u);
}

}  // namespace
