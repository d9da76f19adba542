#pragma once
// A private copy of a file taken before a send starts: the send streams from
// the copy, so nothing done to the file meanwhile (rewritten in place,
// truncated, replaced) can reach the printer half old, half new.

#include <cstdint>
#include <string>

#include "common/file_descriptor.h"

namespace kelvad {

struct FileSnapshot {
    UniqueFd fd;  // positioned at the start; invalid when the copy was refused
    std::uint64_t size = 0;
    std::string refusal;  // why there is no copy
};

// Copies the regular file open at `fd` (from its start, whatever its position)
// into a sealed memory file (memfd_create; an unlinked temporary file where
// that is not available), so the copy stays out of this program's heap and
// cannot change. A file whose size, times or identity differ after the copy
// from before it, or that holds more than it did at the start, was being
// changed while it was read: refused.
FileSnapshot SnapshotFile(int fd);

}  // namespace kelvad
