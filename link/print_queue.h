#pragma once

#include <memory>
#include <string>

#include "common/bytes.h"
#include "common/notice.h"
#include "common/result.h"
#include "common/transfer.h"
#include "link/cups_timeouts.h"

namespace kelvad {

class Transport;

// Opens one raw CUPS job titled "Raw String" on the queue ("Open printer
// fail" for a queue the scheduler does not have, "Start doc fail" for one that
// refuses the job). Never a success box. Delivery is the scheduler accepting
// the whole job ("End doc fail" when it does not); a job that fails or is
// cancelled half-way is cancelled at the scheduler, never printed half.
Result<std::unique_ptr<Transport>> OpenPrintQueueTransport(const std::string& queueName, const CupsTimeouts& timeouts,
                                                           const TransferControl& control);

// Everything in `bytes` as one job.
Outcome WritePrintQueue(const std::string& queueName, ByteView bytes, bool notify, const CupsTimeouts& timeouts = {});

}  // namespace kelvad
