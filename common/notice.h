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
// show. A failure can only be built with the notice that explains it; a
// success may carry one (notify = 1). Dropping an outcome unread is a compile
// error under the project's warnings, so no failure goes unreported.
class [[nodiscard]] Outcome {
public:
    static Outcome Success() { return Outcome(true, std::nullopt); }
    static Outcome Success(Notice n) { return Outcome(true, std::move(n)); }
    static Outcome Failure(Notice n) { return Outcome(false, std::move(n)); }

    bool ok() const { return ok_; }
    // Always set on a failure; on a success only when it is to be shown.
    const std::optional<Notice>& notice() const { return notice_; }
    // Why it failed; only for a failure.
    const Notice& failure() const { return *notice_; }

private:
    Outcome(bool ok, std::optional<Notice> notice) : ok_(ok), notice_(std::move(notice)) {}

    bool ok_;
    std::optional<Notice> notice_;
};

}  // namespace kelvad
