#pragma once
// The arguments of one command-line command, and the helpers that turn them
// into the values a command builder takes.

#include <cstddef>
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/choice_list.h"
#include "common/result.h"

namespace kelvad::cli {

// An option of a command: --name VALUE (or --name=VALUE), or the flag --name
// when valueName is empty.
struct CliOption {
    std::string name;       // without the leading "--"
    std::string valueName;  // "PATH", "N"...; empty for a flag. A PATH or FILE is a file name.
    std::string help;
    // The entries of a list (or on and off), offered by the shell completion.
    std::vector<std::string> choices{};
};

// What the command line gave one command. The helpers never fail outright: a
// value that is not understood is recorded as a usage error (exit status 2)
// and a neutral value returned, so a builder reads its options straight
// through and the framework reports every mistake at once afterwards.
class CliArgs {
public:
    explicit CliArgs(std::istream& input);

    // Arguments after the command's name that are not options.
    const std::vector<std::string>& Positionals() const { return positionals_; }
    std::optional<std::string> Positional(std::size_t index) const;

    bool Flag(std::string_view name) const;
    bool Has(std::string_view name) const { return Value(name).has_value(); }
    std::optional<std::string> Value(std::string_view name) const;  // the last one given

    // The option's text, or `fallback` when it is not given.
    std::string Text(std::string_view name, std::string_view fallback) const;
    // The option's text as a number field's text, for the builder's own number
    // check (which gives the windows' messages); `fallback` when not given.
    std::string NumberText(std::string_view name, std::string_view fallback) const;
    // The index of the list entry the option names (FindChoice): its displayed
    // text without regard to case, the first word of one entry ("CP437", "1"
    // for "1 bit"), or "#N" for the index. Anything else is a usage error;
    // `defaultIndex` when the option is not given.
    // `entries` is a settings list table or a list of plain texts.
    template <class List>
    int Choice(std::string_view name, const List& entries, int defaultIndex) const {
        std::vector<std::string_view> texts;
        for (const auto& entry : entries) texts.push_back(EntryText(entry));
        return ChoiceOf(name, texts, defaultIndex);
    }
    int Choice(std::string_view name, std::initializer_list<std::string_view> entries, int defaultIndex) const {
        return ChoiceOf(name, std::vector<std::string_view>(entries), defaultIndex);
    }

    // Records a mistake in the command line.
    void UsageError(std::string text) const;
    const std::vector<std::string>& UsageErrors() const { return usageErrors_; }

    // Standard input of the command (a test's stream in tests).
    std::istream& Input() const { return input_; }

    // Filled by the parser.
    void AddPositional(std::string text) { positionals_.push_back(std::move(text)); }
    void SetValue(std::string name, std::string value) { values_[std::move(name)] = std::move(value); }
    void SetFlag(std::string name) { flags_[std::move(name)] = true; }

private:
    int ChoiceOf(std::string_view name, const std::vector<std::string_view>& entries, int defaultIndex) const;

    std::istream& input_;
    std::vector<std::string> positionals_;
    std::map<std::string, std::string, std::less<>> values_;
    std::map<std::string, bool, std::less<>> flags_;
    mutable std::vector<std::string> usageErrors_;
};

// The whole content of a file, or of standard input for "-".
Result<std::string> ReadInputFile(const CliArgs& args, const std::string& path);

}  // namespace kelvad::cli
