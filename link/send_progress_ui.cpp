/*
 * Runs RunSendJob as a cancellable progress job. The lambda takes ownership of the moved job, so
 * the job stays alive while the send runs after this call has returned.
 */
#include "link/send_progress_ui.h"

#include "widgets/progress_job_ui.h"

namespace kelvad {

ProgressJob* StartSendJob(QWidget* owner, const QString& text, SendJob job, const QObject* receiver,
                          std::function<void(Outcome)> done) {
    return StartProgressJob<Outcome>(
        owner, text, ProgressJob::Form::Cancellable,
        [job = std::move(job)](const TransferControl& control) { return RunSendJob(job, control); }, receiver,
        std::move(done));
}

}  // namespace kelvad
