// Writes the translation template of the domain "PrinterConfig" from the
// built-in text tables, so the template can never drift from the ids the
// program looks up. Each msgid is a message id; its English text goes into an
// extracted comment for the translator.
//
// Usage: kelvad_make_pot OUTPUT.pot

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <string_view>

#include "l10n/message_catalog.h"

namespace {

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

// A comment line must stay one line whatever the text holds.
std::string OneLine(std::string_view text) {
    std::string out;
    for (char c : text) out += (c == '\n') ? ' ' : c;
    return out;
}

struct Section {
    std::span<const kelvad::FallbackText> entries;
    const char* note;  // extra extracted comment, or nullptr
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " OUTPUT.pot\n";
        return 2;
    }

    const Section sections[] = {
        {kelvad::FallbackTextTable, nullptr},
        {kelvad::AddedTextTable(), nullptr},
        {kelvad::ListEntryTextTable(), "A drop-down list entry; the printer gets its position, not the text."},
        {kelvad::CallerFallbackTexts(), "No built-in text: the window shows the English text above when untranslated."},
    };

    std::string pot =
        "# Translation template of Kelvad Printer Tool.\n"
        "# Generated from the built-in text tables at build time; do not edit.\n"
        "# msgid is the message id; the extracted comment (#.) gives the English text.\n"
        "#\n"
        "#, fuzzy\n"
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Project-Id-Version: kelvad-printer-tool " KELVAD_VERSION
        "\\n\"\n"
        "\"Report-Msgid-Bugs-To: \\n\"\n"
        "\"POT-Creation-Date: \\n\"\n"
        "\"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n\"\n"
        "\"Last-Translator: FULL NAME <EMAIL@ADDRESS>\\n\"\n"
        "\"Language-Team: LANGUAGE <LL@li.org>\\n\"\n"
        "\"Language: \\n\"\n"
        "\"MIME-Version: 1.0\\n\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Content-Transfer-Encoding: 8bit\\n\"\n"
        "\"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\\n\"\n";

    std::set<std::string_view> seen;
    for (const auto& section : sections) {
        for (const auto& entry : section.entries) {
            if (entry.id.empty() || !seen.insert(entry.id).second) {
                std::cerr << "empty or repeated message id: '" << entry.id << "'\n";
                return 1;
            }
            pot += "\n#. " + OneLine(entry.text) + "\n";
            if (section.note) pot += std::string("#. ") + section.note + "\n";
            pot += "msgid " + Quoted(entry.id) + "\nmsgstr \"\"\n";
        }
    }

    // Write beside the target and rename, so an interrupted build never
    // leaves a half-written template that looks current.
    const std::string target = argv[1];
    const std::string partial = target + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << pot;
        if (!out.flush()) {
            std::cerr << "cannot write " << partial << "\n";
            return 1;
        }
    }
    if (std::rename(partial.c_str(), target.c_str()) != 0) {
        std::perror(target.c_str());
        return 1;
    }
    return 0;
}
