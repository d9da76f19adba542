#include "link/link_sender_ui.h"

#include "l10n/text_ui.h"
#include "link/send_to_printer.h"
#include "widgets/blocking_call_ui.h"
#include "widgets/message_box_ui.h"

namespace kelvad {

bool LinkSender::Send(const PrinterCommand& command, bool notify) {
    LinkState state = state_;  // the worker reads its own copy
    Outcome outcome = RunOffUiThread<Outcome>(mainWindow_, UiText("PO_GSTR_SENDING"),
                                              [&] { return SendToPrinter(state, command, notify); });
    if (!outcome.notice) return outcome.ok;
    Notice notice = *outcome.notice;
    if (const std::string hint = !outcome.ok && failureHint_ ? failureHint_() : std::string(); !hint.empty()) {
        notice.detail = notice.detail.empty() ? hint : notice.detail + "; " + hint;
    }
    MessageBox::Show(mainWindow_, notice);
    return outcome.ok;
}

}  // namespace kelvad
