#pragma once
// The virtual printer's condition (paper, cover, online) and the status
// bytes it answers the standard status requests with.

#include <cstdint>
#include <string>

#include "sim/decoded_command.h"

namespace kelvad::sim {

struct PrinterCondition {
    bool paperNearEnd = false;
    bool paperOut = false;
    bool coverOpen = false;
    bool offline = false;  // taken offline on purpose; an open cover or no paper also is
};

// The byte for DLE EOT n (n 1 to 4) or GS r n (n 1 or 2), bit by bit as the
// standard command set defines them.
std::uint8_t StatusByte(const PrinterCondition& condition, const StatusRequest& request);
// "online, paper adequate, cover closed".
std::string ConditionText(const PrinterCondition& condition);
// The paper runs from adequate to near its end to out, and back.
void StepPaper(PrinterCondition& condition);

}  // namespace kelvad::sim
