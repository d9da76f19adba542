#pragma once
// A measuring aid: with KELVAD_EXIT_AT_FIRST_EXPOSE set (to anything but
// empty), the program's first window is drawn once, the moment is written to
// standard output as "first-expose <CLOCK_MONOTONIC nanoseconds>", and the
// process ends at once. bench/startup_bench.sh times the start of the window
// program with it; it has no other use.

class QCoreApplication;

namespace kelvad {

// Call after the application object exists and before its event loop runs.
void ExitAtFirstExposeWhenAsked(QCoreApplication& application);

}  // namespace kelvad
