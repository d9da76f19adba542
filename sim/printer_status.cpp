#include "sim/printer_status.h"

namespace kelvad::sim {

namespace {

// Bits 1 and 4 of every DLE EOT answer are fixed at 1, so the answer is told
// apart from other data.
constexpr std::uint8_t kRealTimeFixed = 0x12;

bool Offline(const PrinterCondition& c) {
    return c.offline || c.coverOpen || c.paperOut;
}

}  // namespace

std::uint8_t StatusByte(const PrinterCondition& c, const StatusRequest& request) {
    std::uint8_t byte = 0;
    if (request.kind == StatusRequest::Kind::RealTime) {
        byte = kRealTimeFixed;
        switch (request.n) {
            case 1:  // printer: bit 3 offline (bit 2, the drawer's pin 3, stays low)
                if (Offline(c)) byte |= 0x08;
                break;
            case 2:  // offline cause: bit 2 cover open, bit 5 stopped by paper end
                if (c.coverOpen) byte |= 0x04;
                if (c.paperOut) byte |= 0x20;
                break;
            case 3:  // error cause: no cutter or head errors are played
                break;
            case 4:  // paper sensor: bits 2-3 near end, bits 5-6 end
                if (c.paperNearEnd) byte |= 0x0C;
                if (c.paperOut) byte |= 0x60;
                break;
            default: break;
        }
        return byte;
    }
    // GS r 1: bits 0-1 near end, bits 2-3 end; GS r 2: bit 0 the drawer's pin 3 (low).
    if (request.n == 1) {
        if (c.paperNearEnd) byte |= 0x03;
        if (c.paperOut) byte |= 0x0C;
    }
    return byte;
}

std::string ConditionText(const PrinterCondition& c) {
    const char* paper = c.paperOut ? "paper out" : c.paperNearEnd ? "paper near its end" : "paper adequate";
    return std::string(Offline(c) ? "offline" : "online") + ", " + paper + ", cover " +
           (c.coverOpen ? "open" : "closed");
}

void StepPaper(PrinterCondition& c) {
    if (c.paperOut) {
        c.paperOut = c.paperNearEnd = false;
    } else if (c.paperNearEnd) {
        c.paperOut = true;
    } else {
        c.paperNearEnd = true;
    }
}

}  // namespace kelvad::sim
