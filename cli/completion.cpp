/*
 * Answers shell completion requests. RunCompletionRequest either prints the bash script or hands
 * the typed words to Complete, which replays the command line's parsing rules (common options,
 * "--", the longest command match, command options and their values) to find what the last word
 * may become. The answer is the candidate words that start with the typed word, compared without
 * case and without duplicates, plus a flag asking for file names as well. The script passes the
 * words before the cursor with --complete, strips the part of each answer that bash keeps before a
 * ':' or '=', and quotes the rest.
 */
#include "cli/completion.h"

#include <algorithm>
#include <ostream>

#include "cli/cli_runner.h"
#include "common/text.h"
#include "devices/device_enumeration.h"

namespace kelvad::cli {

namespace {

// The forms of --link (link_target.h); after a device form's colon come file
// names, after cups: the scheduler's queues.
const char* const kLinkForms[] = {"tcp://", "serial:", "lp:", "usb", "usb:", "cups:", "file:"};
const char* const kDeviceForms[] = {"serial:", "lp:", "usb:", "file:"};
// A completion waits this long at most for the scheduler.
constexpr CupsTimeouts kQueueListTimeouts{500, 1000};

// An empty `start` matches every text, so an empty typed word offers every candidate.
bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && EqualsIgnoringCase(text.substr(0, start.size()), start);
}

// Same option test as the command line's parser, so a negative number counts as a value here too.
bool IsOption(const std::string& token) {
    return token.size() >= 2 && token[0] == '-' && !(token[1] >= '0' && token[1] <= '9');
}

const CliOption* FindOption(const std::vector<CliOption>& options, std::string_view name) {
    auto it = std::find_if(options.begin(), options.end(), [&](const CliOption& o) { return o.name == name; });
    return it == options.end() ? nullptr : &*it;
}

// The option a token names (without "=VALUE"), among the command's and the common ones.
const CliOption* OptionOf(const std::string& token, const CliCommand* command) {
    if (token.rfind("--", 0) != 0) return nullptr;
    // The name ends before the first '='; "--code-page=4" gives "code-page", since the length is
    // counted from position 2.
    const std::string name = token.substr(2, token.find('=') == std::string::npos ? std::string::npos
                                                                                 : token.find('=') - 2);
    const CliOption* option = command ? FindOption(command->options, name) : nullptr;
    // The command's options first, then the common ones, in the parser's order.
    return option ? option : FindOption(GlobalOptions(), name);
}

void AddMatching(Completion& completion, const std::vector<std::string>& candidates, const std::string& typed) {
    for (const auto& candidate : candidates) {
        if (StartsWithIgnoringCase(candidate, typed) &&
            std::find(completion.words.begin(), completion.words.end(), candidate) == completion.words.end()) {
            completion.words.push_back(candidate);
        }
    }
}

Completion LinkValues(const std::string& typed) {
    Completion completion;
    // After "cups:" (in any case) the scheduler is asked for its queues within kQueueListTimeouts;
    // each queue is prefixed so that it matches the whole typed word.
    if (StartsWithIgnoringCase(typed, "cups:")) {
        std::vector<std::string> queues;
        for (const auto& queue : ListPrintQueues(kQueueListTimeouts)) queues.push_back("cups:" + queue);
        AddMatching(completion, queues, typed);
        return completion;
    }
    for (const char* form : kDeviceForms) {
        if (StartsWithIgnoringCase(typed, form)) {
            // After a device form no words are offered, only file names.
            completion.files = true;
            return completion;
        }
    }
    // Otherwise the forms themselves are offered: typed "u" gives "usb" and "usb:".
    AddMatching(completion, std::vector<std::string>(std::begin(kLinkForms), std::end(kLinkForms)), typed);
    return completion;
}

Completion OptionValues(const CliOption& option, const std::string& typed) {
    if (option.name == "link") return LinkValues(typed);
    Completion completion;
    // A value named PATH or FILE also asks for file names beside the option's choices.
    completion.files = option.valueName == "PATH" || option.valueName == "FILE";
    AddMatching(completion, option.choices, typed);
    return completion;
}

// The command's options come before the common ones; --version is left out once a command is
// known.
std::vector<std::string> OptionNames(const CliCommand* command) {
    std::vector<std::string> names;
    if (command) {
        for (const auto& option : command->options) names.push_back("--" + option.name);
    }
    for (const auto& option : GlobalOptions()) {
        // After the command only --help and the sending options still mean something.
        if (!command || option.name != "version") names.push_back("--" + option.name);
    }
    return names;
}

// The next word of every command whose name goes on from tokens[start...].
std::vector<std::string> NextCommandWords(const std::vector<CliCommand>& table, const std::vector<std::string>& tokens,
                                          std::size_t start) {
    // `given` counts the tokens after `start`, and only longer names qualify: tokens {"vxm"} from
    // 0 give given 1, and "vxm params" yields "params".
    const std::size_t given = tokens.size() - start;
    std::vector<std::string> next;
    for (const auto& command : table) {
        const auto words = CommandWords(command.name);
        if (words.size() <= given) continue;
        // Compares the given tokens with the first words of the name.
        if (std::equal(tokens.begin() + static_cast<std::ptrdiff_t>(start), tokens.end(), words.begin()))
            next.push_back(words[given]);
    }
    return next;
}

// The values of "--option=VALUE" typed as one word, with the option in front.
Completion InlineValues(const std::string& typed, const CliCommand* command) {
    // Flags and unknown options get nothing.
    const CliOption* option = OptionOf(typed, command);
    if (!option || option->valueName.empty()) return {};
    const std::size_t equals = typed.find('=');
    Completion values = OptionValues(*option, typed.substr(equals + 1));
    // The value is completed on the text after '=' and then prefixed back, so "--link=cu" yields
    // "--link=cups:QUEUE" and each word replaces the whole typed word.
    for (auto& word : values.words) word.insert(0, typed.substr(0, equals + 1));
    return values;
}

}  // namespace

Completion Complete(const std::vector<std::string>& words, const std::vector<CliCommand>& table) {
    Completion completion;
    // No words, no answer; RunCompletionRequest passes {""} instead, so this case is not reached
    // from there.
    if (words.empty()) return completion;
    const std::string& typed = words.back();
    // `before` holds the finished words; `typed` is the word being completed, which may be empty.
    const std::vector<std::string> before(words.begin(), words.end() - 1);

    // The common options before the command.
    std::size_t i = 0;
    for (; i < before.size() && IsOption(before[i]) && before[i] != "--"; ++i) {
        const CliOption* option = OptionOf(before[i], nullptr);
        // A value-taking option written without '=' takes the next word; when it is the last
        // finished word, the typed word is its value.
        if (option && !option->valueName.empty() && before[i].find('=') == std::string::npos) {
            if (i + 1 == before.size()) return OptionValues(*option, typed);
            ++i;
        }
    }
    if (i < before.size() && before[i] == "--") ++i;
    // Every finished word was a common option, so either option names or the first words of
    // commands fit.
    if (i == before.size()) {
        if (IsOption(typed) && typed.find('=') != std::string::npos) return InlineValues(typed, nullptr);
        if (IsOption(typed)) {
            AddMatching(completion, OptionNames(nullptr), typed);
        } else {
            AddMatching(completion, NextCommandWords(table, before, i), typed);
        }
        return completion;
    }

    std::size_t wordCount = 0;
    // With no match the words so far are part of a group's name, or unknown, in which case no
    // words are offered.
    const CliCommand* command = MatchCommand(table, before, i, wordCount);
    if (!command) {
        // Inside a group's name ("vxm" so far).
        AddMatching(completion, NextCommandWords(table, before, i), typed);
        return completion;
    }
    std::vector<std::string> positionals;
    bool onlyPositionals = false;
    // Mirrors RunCli's loop, but option values are skipped rather than applied, and an unknown
    // option does not stop the scan.
    for (std::size_t j = i + wordCount; j < before.size(); ++j) {
        if (!onlyPositionals && before[j] == "--") {
            onlyPositionals = true;
        } else if (!onlyPositionals && IsOption(before[j])) {
            const CliOption* option = OptionOf(before[j], command);
            if (option && !option->valueName.empty() && before[j].find('=') == std::string::npos) {
                if (j + 1 == before.size()) return OptionValues(*option, typed);
                ++j;
            }
        } else {
            positionals.push_back(before[j]);
        }
    }

    // After "--" even an option-like word counts as a positional.
    if (!onlyPositionals && IsOption(typed)) {
        if (typed.find('=') != std::string::npos) return InlineValues(typed, command);
        AddMatching(completion, OptionNames(command), typed);
        // A longer command that goes on with an option-like word ("logos --preview").
        if (positionals.empty()) {
            // The matched command's own words, so that a longer name going on with an option-like
            // word is found.
            const std::vector<std::string> name(before.begin() + static_cast<std::ptrdiff_t>(i),
                                                before.begin() + static_cast<std::ptrdiff_t>(i + wordCount));
            AddMatching(completion, NextCommandWords(table, name, 0), typed);
        }
        return completion;
    }
    // Nothing more is offered once the command has its most positionals; with kAnyCount this never
    // happens.
    if (positionals.size() >= command->maxPositionals) return completion;
    // The choices may depend on the positionals already given.
    if (command->argumentChoices) AddMatching(completion, command->argumentChoices(positionals), typed);
    completion.files = command->fileArguments;
    return completion;
}

namespace {

// Bash asks the program for the words, and escapes them for the command line
// unless the word being typed opened a quote. bash-completion (which loads
// this from its completions folder) splits the line; ':' and '=' stay in the
// words, so "--link cups:" and "--code-page=" reach the program whole, and
// what goes back to bash starts after them, where bash replaces the word.
constexpr const char* kBashScript = R"bash(# bash completion for kelvad-printer: the program itself says what fits
# (kelvad-printer --complete WORD...), from its command table.
_kelvad_printer() {
    local cur prev words cword
    _init_completion -n =: || return

    local typed=$cur quoted=
    if [[ $typed == [\"\']* ]]; then
        quoted=${typed:0:1}
        typed=${typed:1}
    fi
    # The part of the word bash replaces: after its last ':' or '='.
    local kept=${typed%"${typed##*[=:]}"}

    local line files= reply=()
    while IFS= read -r line; do
        if [[ $line == --files-- ]]; then
            files=1
        elif [[ -n $quoted ]]; then
            reply+=("${line#"$kept"}")
        else
            reply+=("$(printf '%q' "${line#"$kept"}")")
        fi
    done < <("${words[0]}" --complete "${words[@]:1:cword-1}" "$typed" 2>/dev/null)
    COMPREPLY=("${reply[@]}")

    if [[ -n $files ]]; then
        local IFS=$'\n'
        compopt -o filenames 2>/dev/null
        COMPREPLY+=($(compgen -f -- "${typed#"$kept"}"))
    fi
    # Entries that end a word get a blank after them; link forms do not.
    if [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *[:/] ]]; then
        compopt -o nospace 2>/dev/null
    fi
}
complete -F _kelvad_printer kelvad-printer
)bash";

}  // namespace

std::optional<int> RunCompletionRequest(const std::vector<std::string>& arguments,
                                        const std::vector<CliCommand>& table, std::ostream& out) {
    // nullopt means this is no completion request, and the arguments go on to the normal command
    // line.
    if (arguments.empty()) return std::nullopt;
    // The script is printed only when this is the sole argument.
    if (arguments[0] == "--bash-completion" && arguments.size() == 1) {
        out << kBashScript;
        return kExitSuccess;
    }
    if (arguments[0] != "--complete") return std::nullopt;
    const std::vector<std::string> words(arguments.begin() + 1, arguments.end());
    // "--complete" alone completes an empty word, which offers every common option name and
    // command first word.
    const Completion completion = Complete(words.empty() ? std::vector<std::string>{""} : words, table);
    for (const auto& word : completion.words) out << word << '\n';
    // The marker line comes after the words; the script reads it as the request to add file names.
    if (completion.files) out << "--files--\n";
    return kExitSuccess;
}

}  // namespace kelvad::cli
