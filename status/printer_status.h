#pragma once
// A receipt printer's state as its real-time status answers tell it. The
// printers of the family answer the standard requests DLE EOT 1..4 (10 04 n)
// with one byte each, even while they are offline or out of paper; those
// four bytes are all this needs.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "common/bytes.h"

namespace kelvad {

// Printer status, offline cause, error cause, paper roll sensor: one request
// each, asked together so one answer of four bytes comes back.
inline constexpr std::array<std::uint8_t, 12> kStatusRequest = {0x10, 0x04, 0x01, 0x10, 0x04, 0x02,
                                                                0x10, 0x04, 0x03, 0x10, 0x04, 0x04};
inline constexpr std::size_t kStatusAnswerBytes = 4;

// One condition a status answer can report, in the order the words are shown.
enum class StatusCondition : std::uint8_t {
    Offline,
    CoverOpen,
    PaperFeedButton,
    PaperEnd,        // the paper end sensor finds no paper, or printing stopped at the paper's end
    PaperNearEnd,
    DrawerSignalHigh,  // the drawer connector's pin 3; open or closed depends on the drawer
    CutterError,
    UnrecoverableError,
    AutoRecoverableError,
};
inline constexpr std::size_t kStatusConditionCount = 9;

// What a shop technician must do about a printer, worst last; monitoring
// tools take it as the command line's exit status (see StatusExitCode).
enum class StatusSeverity : std::uint8_t {
    Ready,          // prints
    AttentionSoon,  // prints, but paper is near its end
    CannotPrint,    // offline, cover open, no paper or an error
};

struct PrinterStatus {
    std::array<bool, kStatusConditionCount> conditions{};

    bool Has(StatusCondition condition) const { return conditions[static_cast<std::size_t>(condition)]; }
    void Set(StatusCondition condition, bool on = true) { conditions[static_cast<std::size_t>(condition)] = on; }
    friend bool operator==(const PrinterStatus&, const PrinterStatus&) = default;
};

// The four answer bytes in request order. nullopt unless there are exactly
// four and each has the bits the standard fixes (bit 1 and bit 4 on, bits 0
// and 7 off): a printer that echoes the request or sends something else has
// not answered, and must not be reported offline or out of paper.
std::optional<PrinterStatus> DecodeStatusAnswer(ByteView answer);

// The byte a printer in `status` answers to DLE EOT n (n = 1..4); the
// virtual printer and the tests use it. 0 for another n.
std::uint8_t StatusAnswerByte(const PrinterStatus& status, int n);

StatusSeverity SeverityOf(const PrinterStatus& status);

// Every condition that is on, in enum order.
std::vector<StatusCondition> ConditionsOn(const PrinterStatus& status);

// A stable identifier for scripts ("cover_open"); the JSON keys and the
// Prometheus labels use it.
std::string_view ConditionKey(StatusCondition condition);
// The catalog id of the words shown for a condition ("cover open").
const char* ConditionTextId(StatusCondition condition);
// Catalog ids of the words for a printer without any condition, and for one
// that did not answer.
inline constexpr const char* kStatusReadyTextId = "PO_GSTR_STATUS_READY";
inline constexpr const char* kStatusNoAnswerTextId = "PO_GSTR_STATUS_NO_ANSWER";
std::string_view SeverityKey(StatusSeverity severity);

}  // namespace kelvad
