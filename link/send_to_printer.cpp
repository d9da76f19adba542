/*
 * Wraps a borrowed byte buffer as a one-piece job and runs it to completion.
 */
#include "link/send_to_printer.h"

#include "link/send_job.h"

namespace kelvad {

Outcome SendToPrinter(const LinkState& state, ByteView bytes, bool notify) {
    return RunSendJob(SendJob{state, {SendPiece::View(bytes)}, notify});
}

}  // namespace kelvad
