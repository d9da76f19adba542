#include "link/link_sender_ui.h"

#include <QPointer>
#include <cstring>

#include "l10n/text_ui.h"
#include "link/send_job.h"
#include "widgets/message_box_ui.h"
#include "widgets/progress_job_ui.h"

namespace kelvad {

void LinkSender::StartSend(const PrinterCommand& command, bool notify, const QObject* receiver, Done done) {
    // The job holds its own copy of the link: the worker never reads the main window's.
    SendJob job{state_, {}, notify};
    const bool answerAlways = receiver == nullptr;
    const QPointer<const QObject> answerTo(receiver);
    StartProgressJob<Outcome>(
        mainWindow_, UiText("PO_GSTR_SENDING"), ProgressJob::Form::Cancellable,
        [job = std::move(job), bytes = command](const TransferControl& control) mutable {
            job.pieces = {SendPiece::View(bytes)};
            Outcome outcome = RunSendJob(job, control);
            // A page's command may hold a password (Wi-Fi); the copy does not outlive the send.
            explicit_bzero(bytes.data(), bytes.size());
            return outcome;
        },
        mainWindow_,
        [this, answerAlways, answerTo, done = std::move(done)](const Outcome& outcome) {
            ShowOutcome(outcome);
            if (done && (answerAlways || answerTo)) done(outcome.ok());
        });
}

void LinkSender::ShowOutcome(const Outcome& outcome) const {
    if (!outcome.notice()) return;
    Notice notice = *outcome.notice();
    if (const std::string hint = !outcome.ok() && !IsCancelled(outcome) && failureHint_ ? failureHint_() : std::string();
        !hint.empty()) {
        notice.detail = notice.detail.empty() ? hint : notice.detail + "; " + hint;
    }
    MessageBox::Show(mainWindow_, notice);
}

}  // namespace kelvad
