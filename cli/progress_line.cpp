/*
 * Formats byte counts and send progress as text, and keeps one terminal line that is rewritten
 * while a send runs. ProgressLine writes nothing for the first half second after it is
 * constructed. After that it redraws at most every tenth of a second, except that a finished
 * report is always drawn. Clear, which the destructor also runs, erases the line only when
 * something was shown.
 */
#include "cli/progress_line.h"

#include <cstdio>
#include <ostream>

namespace kelvad::cli {

namespace {

constexpr auto kQuietStart = std::chrono::milliseconds(500);
// Often enough to look alive, rarely enough not to slow a fast send.
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

}  // namespace

std::string ByteCountText(std::uint64_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + " B";
    const char* units[] = {"KiB", "MiB", "GiB", "TiB"};
    double value = static_cast<double>(bytes) / 1024.0;
    std::size_t unit = 0;
    while (value >= 1024.0 && unit + 1 < std::size(units)) {
        value /= 1024.0;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    return text;
}

std::string ProgressText(std::uint64_t sent, std::uint64_t total) {
    if (total == 0) return ByteCountText(sent) + " sent";
    // Clamps at 100 when sent reaches or passes total. Integer division rounds down: 1 byte of 3
    // gives 33%.
    const auto percent = static_cast<unsigned>(sent >= total ? 100 : sent * 100 / total);
    return ByteCountText(sent) + " of " + ByteCountText(total) + " (" + std::to_string(percent) + "%)";
}

ProgressLine::ProgressLine(std::ostream& terminal, bool enabled)
    : terminal_(terminal), enabled_(enabled), started_(Clock::now()) {}

void ProgressLine::Update(std::uint64_t sent, std::uint64_t total, Clock::time_point now) {
    if (!enabled_ || now - started_ < kQuietStart) return;
    const bool finished = total != 0 && sent >= total;
    if (shown_ && !finished && now - lastShown_ < kRedrawEvery) return;
    // "\r" and erase-to-end-of-line: the new text replaces the old in place.
    terminal_ << "\r\033[K" << ProgressText(sent, total) << std::flush;
    shown_ = true;
    lastShown_ = now;
}

void ProgressLine::Clear() {
    if (!shown_) return;
    terminal_ << "\r\033[K" << std::flush;
    shown_ = false;
}

}  // namespace kelvad::cli
