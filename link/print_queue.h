#pragma once

#include <string>

#include "common/bytes.h"
#include "common/notice.h"
#include "common/transfer.h"
#include "link/cups_timeouts.h"
#include "link/send_source.h"

namespace kelvad {

// One raw CUPS job titled "Raw String" per call, holding everything `source`
// yields. Never a success box. A job that fails or is cancelled half-way is
// cancelled at the scheduler, never printed half ("Cancelled" for the flag).
Outcome WritePrintQueue(const std::string& queueName, SendSource& source, bool notify, const TransferControl& control,
                        const CupsTimeouts& timeouts = {});

// The same for bytes in memory, without progress or cancel.
Outcome WritePrintQueue(const std::string& queueName, ByteView bytes, bool notify);
Outcome WritePrintQueue(const std::string& queueName, ByteView bytes, bool notify, const CupsTimeouts& timeouts);

}  // namespace kelvad
