#pragma once
// Work on many printers at once, at most `jobs` at a time: each worker takes
// the next index until none is left, so one slow printer holds up no other.

#include <cstddef>
#include <functional>

namespace kelvad {

// Calls each(i) once for every i below count, from up to `jobs` threads
// (at least one; on the caller's thread when the system gives none), and
// returns when every call has. The workers block SIGINT, SIGTERM and SIGHUP
// (the command line's cancel): those go to the main thread, whose handler
// sets the cancel flag, where a worker would only have its wait interrupted. `each` must be safe to call concurrently for
// different indices.
void ForEachBounded(std::size_t count, std::size_t jobs, const std::function<void(std::size_t)>& each);

}  // namespace kelvad
