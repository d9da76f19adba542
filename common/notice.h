#pragma once
// What the operator must be told about an operation, as a value. The core
// never shows anything: the windows turn a Notice into a message box, the
// command-line tool into a line on standard error.

#include <optional>
#include <string>

namespace kelvad {

// Message-box captions are literals and are never translated.
enum class Caption { Error, Success, SetSuccess };

const char* CaptionText(Caption caption);  // "ERROR", "SUCCESS", "Set success"

struct Notice {
    std::string messageId;    // catalog id; empty when `literalText` is shown instead
    std::string literalText;  // the few messages that are not looked up
    Caption caption = Caption::Error;
    std::string detail;  // the OS reason (errno text, CUPS status); never a secret

    static Notice Error(std::string id, std::string detail = {});
    static Notice Literal(std::string text, Caption caption = Caption::Error);
    static Notice SetSuccess();  // "Set success" with the caption "SUCCESS"

    // The text as the operator reads it: LoadText(messageId) or the literal.
    std::string Text() const;
};

// The outcome of a send or a configuration: 1/0 of the original, plus what to
// show. A failure always carries a notice; a success may (notify = 1).
struct Outcome {
    bool ok = false;
    std::optional<Notice> notice;

    static Outcome Success() { return {true, std::nullopt}; }
    static Outcome Success(Notice n) { return {true, std::move(n)}; }
    static Outcome Failure(Notice n) { return {false, std::move(n)}; }
};

}  // namespace kelvad
