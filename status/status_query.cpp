#include "status/status_query.h"

#include <array>
#include <variant>

#include "link/send_source.h"

namespace kelvad {

namespace {

bool CannotRead(const SendTarget& target) {
    if (std::holds_alternative<FileTarget>(target)) return true;
    const auto* state = std::get_if<LinkState>(&target);
    return state != nullptr && state->link.kind == LinkKind::PrintQueue;
}

}  // namespace

Result<std::optional<PrinterStatus>> AskPrinterStatus(const SendTarget& target, const LinkTimeouts& timeouts,
                                                      std::chrono::milliseconds wait, const TransferControl& control) {
    // A print queue hands jobs to the scheduler and a file keeps bytes: neither
    // can carry an answer back, so nothing is sent to them.
    if (CannotRead(target)) return Notice::Error("PO_GSTR_STATUS_NO_READ");
    auto opened = OpenTransport(target, timeouts, control);
    if (!opened) return opened.notice();
    Transport& link = *opened.value();
    SendSource request{ByteView(kStatusRequest)};
    if (auto refused = request.Open()) return *refused;
    if (const Outcome sent = link.Write(request, control); !sent.ok()) return *sent.notice();

    std::array<std::uint8_t, kStatusAnswerBytes> answer{};
    std::size_t got = 0;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (got < answer.size()) {
        auto read = link.Read(std::span(answer).subspan(got), deadline, control);
        if (!read) return read.notice();
        if (read->count == 0) break;  // the deadline passed, or the printer closed its side
        got += read->count;
    }
    (void)link.Close();  // the exchange is over; a late close failure changes nothing the printer said
    if (got < answer.size()) return std::optional<PrinterStatus>{};
    return DecodeStatusAnswer(answer);
}

}  // namespace kelvad
