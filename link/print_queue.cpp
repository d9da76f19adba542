#include "link/print_queue.h"

namespace kelvad {

// Placeholder until this transport lands: fails through the normal path.
Outcome WritePrintQueue(const std::string&, ByteView, bool) {
    return Outcome::Failure(Notice::Literal("This link is not available yet"));
}

}  // namespace kelvad
