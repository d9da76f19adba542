#pragma once
// The progress of a long send on the command line: one line on a terminal,
// rewritten in place ("12.0 MiB of 64.0 MiB (18%)"), shown only once the send
// has taken about half a second, so a short command stays silent.

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace kelvad::cli {

// "512 B", "12.0 KiB", "1.5 MiB", "2.0 GiB".
std::string ByteCountText(std::uint64_t bytes);
// "1.5 MiB of 64.0 MiB (2%)", or "1.5 MiB sent" when the total is not known.
std::string ProgressText(std::uint64_t sent, std::uint64_t total);

class ProgressLine {
public:
    using Clock = std::chrono::steady_clock;

    // Nothing is written unless `enabled`.
    ProgressLine(std::ostream& terminal, bool enabled);
    ~ProgressLine() { Clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // A progress report of the send; `now` for tests.
    void Update(std::uint64_t sent, std::uint64_t total, Clock::time_point now = Clock::now());
    // Removes the line, so what follows starts on a clean one.
    void Clear();

private:
    std::ostream& terminal_;
    bool enabled_;
    Clock::time_point started_;
    Clock::time_point lastShown_{};
    bool shown_ = false;
};

}  // namespace kelvad::cli
