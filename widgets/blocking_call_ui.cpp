/*
 * Runs work that cannot report or stop through the shared dialog runner, passing false and
 * ignoring the TransferControl.
 */
#include "widgets/blocking_call_ui.h"

#include "widgets/progress_runner_ui.h"

namespace kelvad {

void RunOffUiThread(QWidget* owner, const QString& busyText, const std::function<void()>& work) {
    detail::RunBehindProgressDialog(owner, busyText, false, [&work](const TransferControl&) { work(); });
}

}  // namespace kelvad
