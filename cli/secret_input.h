#pragma once
// Secrets (Wi-Fi keys, PINs) for the command line. They never come from an
// argument, which the process list would show: they are read from a file
// named by an option ("-" for standard input), or else as one line of
// standard input. Reading stops at the text's limit, so a source without end
// (/dev/zero) cannot fill the memory; a terminal does not echo the typing and
// gets its settings back on every way out, Ctrl-C included.

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/cli_args.h"
#include "common/notice.h"
#include "common/result.h"

namespace kelvad::cli {

// What a settings page's text field holds at most.
inline constexpr std::size_t kPageFieldMaxCharacters = 259;

struct SecretSource {
    std::string_view fileOption;  // "key-file": its value names the file, "-" standard input
    std::string_view prompt;      // shown on standard error when a terminal is read: "Key: "
    std::size_t maxBytes = 0;     // as sent (UTF-8)
    std::size_t maxCharacters = kPageFieldMaxCharacters;
    Notice tooLong;  // the refusal of a longer text
};

// The Wi-Fi key from --key-file or standard input, and the VXM PIN from
// --pin-file or standard input, with their limits.
SecretSource WifiKeySource();
SecretSource PinSource();

// The secret without its trailing line end. A source that cannot be read is
// refused naming itself and the system's reason; a longer text by `tooLong`.
// Makes the process non-dumpable first, so no core dump or debugger attached
// by the same user can pick the secret from memory.
Result<std::string> ReadSecretText(const CliArgs& args, const SecretSource& source);

// Number of UTF-8 characters in `text` (bytes that do not continue a character).
std::size_t Utf8CharacterCount(std::string_view text);

}  // namespace kelvad::cli
