/*
 * The parser fills the positionals, values and flags of CliArgs, and builders then read them back
 * through these accessors. A value that is not understood is added to usageErrors_ instead of
 * stopping the read, so every mistake is reported together. ReadInputFile reads a whole file, or
 * the command's own input for "-".
 */
#include "cli/cli_args.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "cli/choice_texts.h"
#include "common/text.h"

namespace kelvad::cli {

CliArgs::CliArgs(std::istream& input) : input_(input) {}

// Returns nullopt past the end, so optional positionals need no size check.
std::optional<std::string> CliArgs::Positional(std::size_t index) const {
    if (index >= positionals_.size()) return std::nullopt;
    return positionals_[index];
}

bool CliArgs::Flag(std::string_view name) const {
    return flags_.find(name) != flags_.end();
}

// SetValue overwrites, so a repeated option yields its last value.
std::optional<std::string> CliArgs::Value(std::string_view name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string CliArgs::Text(std::string_view name, std::string_view fallback) const {
    auto value = Value(name);
    return value ? *value : std::string(fallback);
}

// Returns the text unchecked; the builder's own number check gives the message.
std::string CliArgs::NumberText(std::string_view name, std::string_view fallback) const {
    return Text(name, fallback);
}

int CliArgs::ChoiceOf(std::string_view name, const std::vector<std::string_view>& entries, int defaultIndex) const {
    auto value = Value(name);
    if (!value) return defaultIndex;
    if (const auto index = FindChoice(entries, *value)) return *index;
    // Records the error and falls back to the default, so the builder can go on reading its other
    // options.
    UsageError("--" + std::string(name) + ": \"" + *value + "\" is none of " + ChoiceHelp(entries));
    return defaultIndex;
}

void CliArgs::UsageError(std::string text) const {
    usageErrors_.push_back(std::move(text));
}

Result<std::string> ReadInputFile(const CliArgs& args, const std::string& path) {
    if (path == "-") {
        // "-" reads the command's input stream to its end, which is a test's stream in tests.
        return std::string(std::istreambuf_iterator<char>(args.Input()), std::istreambuf_iterator<char>());
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return Notice::Literal("cannot read " + path + ": " + OsReason(errno));
    std::ostringstream content;
    content << file.rdbuf();
    // Only bad(), a failed read, is an error; an empty file gives an empty string.
    if (file.bad()) return Notice::Literal("cannot read " + path + ": " + OsReason(errno));
    return content.str();
}

}  // namespace kelvad::cli
