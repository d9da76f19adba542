#include "link/send_progress_ui.h"

#include "widgets/progress_runner_ui.h"

namespace kelvad {

Outcome RunSendJobWithProgress(QWidget* owner, const QString& text, const SendJob& job) {
    return RunWithProgress<Outcome>(owner, text,
                                    [&job](const TransferControl& control) { return RunSendJob(job, control); });
}

}  // namespace kelvad
