#include "link/link_sender_ui.h"

#include "l10n/text_ui.h"
#include "link/send_to_printer.h"
#include "widgets/message_box_ui.h"
#include "widgets/progress_runner_ui.h"

namespace kelvad {

bool LinkSender::Send(const PrinterCommand& command, bool notify) {
    LinkState state = state_;  // the worker reads its own copy
    Outcome outcome = RunWithProgress<Outcome>(mainWindow_, UiText("PO_GSTR_SENDING"), [&](const TransferControl&) {
        return SendToPrinter(state, command, notify);
    });
    if (outcome.notice) MessageBox::Show(mainWindow_, *outcome.notice);
    return outcome.ok;
}

}  // namespace kelvad
