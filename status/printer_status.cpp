/*
 * Translates between the printer's status answer bytes and PrinterStatus: DecodeStatusAnswer reads
 * a whole answer into conditions, and StatusAnswerByte builds one answer byte from conditions.
 * SeverityOf ranks a status. Every answer byte carries kFixedBits under kFixedMask, which decoding
 * checks and encoding always sets. Condition keys and text IDs come from one table indexed by the
 * condition's enum value.
 */
#include "status/printer_status.h"

namespace kelvad {

namespace {

// Bits 1 and 4 are fixed on, 0 and 7 fixed off, in every answer.
constexpr std::uint8_t kFixedMask = 0x93;
// The bits the encoder adds (2, 3, 5 and 6) lie outside kFixedMask, so every byte from
// StatusAnswerByte 1 to 4 passes the decoder's check.
constexpr std::uint8_t kFixedBits = 0x12;

constexpr bool Bit(std::uint8_t byte, int bit) {
    return (byte >> bit) & 1;
}

struct ConditionText {
    StatusCondition condition;
    std::string_view key;
    const char* textId;
};

// TextOf indexes this table by the condition's numeric value, so each row must sit at the position
// of its condition. ConditionsOn lists conditions in this row order.
constexpr ConditionText kConditionTexts[kStatusConditionCount] = {
    {StatusCondition::Offline, "offline", "PO_GSTR_STATUS_OFFLINE"},
    {StatusCondition::CoverOpen, "cover_open", "PO_GSTR_STATUS_COVER_OPEN"},
    {StatusCondition::PaperFeedButton, "paper_feed_button", "PO_GSTR_STATUS_FEED_BUTTON"},
    {StatusCondition::PaperEnd, "paper_end", "PO_GSTR_STATUS_PAPER_END"},
    {StatusCondition::PaperNearEnd, "paper_near_end", "PO_GSTR_STATUS_PAPER_NEAR_END"},
    {StatusCondition::DrawerSignalHigh, "drawer_signal_high", "PO_GSTR_STATUS_DRAWER_HIGH"},
    {StatusCondition::CutterError, "cutter_error", "PO_GSTR_STATUS_CUTTER_ERROR"},
    {StatusCondition::UnrecoverableError, "unrecoverable_error", "PO_GSTR_STATUS_UNRECOVERABLE_ERROR"},
    {StatusCondition::AutoRecoverableError, "auto_recoverable_error", "PO_GSTR_STATUS_AUTO_RECOVERABLE_ERROR"},
};

const ConditionText& TextOf(StatusCondition condition) {
    return kConditionTexts[static_cast<std::size_t>(condition)];
}

}  // namespace

std::optional<PrinterStatus> DecodeStatusAnswer(ByteView answer) {
    // A wrong length, or any byte that breaks the fixed pattern, yields no status instead of a
    // partial one.
    if (answer.size() != kStatusAnswerBytes) return std::nullopt;
    for (const std::uint8_t byte : answer) {
        if ((byte & kFixedMask) != kFixedBits) return std::nullopt;
    }
    const std::uint8_t printer = answer[0], offline = answer[1], error = answer[2], paper = answer[3];
    PrinterStatus status;
    status.Set(StatusCondition::Offline, Bit(printer, 3));
    status.Set(StatusCondition::DrawerSignalHigh, Bit(printer, 2));
    status.Set(StatusCondition::CoverOpen, Bit(offline, 2));
    status.Set(StatusCondition::PaperFeedButton, Bit(offline, 3));
    // Printing stopped at the paper's end, or the roll's end sensor finds none.
    status.Set(StatusCondition::PaperEnd, Bit(offline, 5) || Bit(paper, 5) || Bit(paper, 6));
    // Either near-end bit sets the condition; the encoder writes both bits as 0x0C.
    status.Set(StatusCondition::PaperNearEnd, Bit(paper, 2) || Bit(paper, 3));
    status.Set(StatusCondition::CutterError, Bit(error, 3));
    status.Set(StatusCondition::UnrecoverableError, Bit(error, 5));
    status.Set(StatusCondition::AutoRecoverableError, Bit(error, 6));
    return status;
}

// n counts from 1, and any other n gives 0, which fails the decoder's fixed-bit check. For
// example, with only PaperNearEnd set, byte 4 is 0x12 | 0x0C = 0x1E.
std::uint8_t StatusAnswerByte(const PrinterStatus& status, int n) {
    const auto on = [&](StatusCondition condition, std::uint8_t bits) -> std::uint8_t {
        return status.Has(condition) ? bits : 0;
    };
    const bool anyError = status.Has(StatusCondition::CutterError) ||
                          status.Has(StatusCondition::UnrecoverableError) ||
                          status.Has(StatusCondition::AutoRecoverableError);
    switch (n) {
        case 1:
            return kFixedBits | on(StatusCondition::Offline, 0x08) | on(StatusCondition::DrawerSignalHigh, 0x04);
        case 2:
            return kFixedBits | on(StatusCondition::CoverOpen, 0x04) | on(StatusCondition::PaperFeedButton, 0x08) |
                   on(StatusCondition::PaperEnd, 0x20) | (anyError ? 0x40 : 0x00);
        case 3:
            return kFixedBits | on(StatusCondition::CutterError, 0x08) | on(StatusCondition::UnrecoverableError, 0x20) |
                   on(StatusCondition::AutoRecoverableError, 0x40);
        // PaperEnd is written twice, here as 0x60 and in byte 2 as 0x20, and either one alone
        // decodes back to PaperEnd.
        case 4: return kFixedBits | on(StatusCondition::PaperNearEnd, 0x0C) | on(StatusCondition::PaperEnd, 0x60);
        default: return 0;
    }
}

// Any of these six conditions gives CannotPrint; PaperFeedButton and DrawerSignalHigh never change
// the result.
StatusSeverity SeverityOf(const PrinterStatus& status) {
    for (const StatusCondition stop : {StatusCondition::Offline, StatusCondition::CoverOpen, StatusCondition::PaperEnd,
                                       StatusCondition::CutterError, StatusCondition::UnrecoverableError,
                                       StatusCondition::AutoRecoverableError}) {
        if (status.Has(stop)) return StatusSeverity::CannotPrint;
    }
    return status.Has(StatusCondition::PaperNearEnd) ? StatusSeverity::AttentionSoon : StatusSeverity::Ready;
}

std::vector<StatusCondition> ConditionsOn(const PrinterStatus& status) {
    std::vector<StatusCondition> on;
    for (const ConditionText& text : kConditionTexts) {
        if (status.Has(text.condition)) on.push_back(text.condition);
    }
    return on;
}

std::string_view ConditionKey(StatusCondition condition) {
    return TextOf(condition).key;
}

const char* ConditionTextId(StatusCondition condition) {
    return TextOf(condition).textId;
}

std::string_view SeverityKey(StatusSeverity severity) {
    switch (severity) {
        case StatusSeverity::Ready: return "ready";
        case StatusSeverity::AttentionSoon: return "attention_soon";
        case StatusSeverity::CannotPrint: return "cannot_print";
    }
    // Reached only for a value outside the three enumerators, which is reported as cannot print.
    return "cannot_print";
}

}  // namespace kelvad
