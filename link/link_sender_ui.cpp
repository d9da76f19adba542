#include "link/link_sender_ui.h"

#include "l10n/text_ui.h"
#include "link/send_progress_ui.h"
#include "widgets/message_box_ui.h"

namespace kelvad {

bool LinkSender::Send(const PrinterCommand& command, bool notify) {
    // The job holds its own copy of the link: the worker never reads the main window's.
    const SendJob job{state_, {SendPiece::View(command)}, notify};
    const Outcome outcome = RunSendJobWithProgress(mainWindow_, UiText("PO_GSTR_SENDING"), job);
    if (!outcome.notice()) return outcome.ok();
    Notice notice = *outcome.notice();
    if (const std::string hint = !outcome.ok() && !IsCancelled(outcome) && failureHint_ ? failureHint_() : std::string();
        !hint.empty()) {
        notice.detail = notice.detail.empty() ? hint : notice.detail + "; " + hint;
    }
    MessageBox::Show(mainWindow_, notice);
    return outcome.ok();
}

}  // namespace kelvad
