/*
 * Runs the status query as a cancellable progress job and reports its result in a message box. The
 * worker lambda owns a moved copy of the target, and the finishing lambda holds the box owner
 * through a QPointer and keeps its own copy of the prefix.
 */
#include "status/status_query_ui.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <utility>

#include "common/result.h"
#include "l10n/text_ui.h"
#include "status/status_query.h"
#include "status/status_words.h"
#include "widgets/message_box_ui.h"
#include "widgets/progress_job_ui.h"

namespace kelvad {

void ShowPrinterStatus(QWidget* owner, QWidget* boxOwner, SendTarget target, std::string prefix) {
    using Asked = Result<std::optional<PrinterStatus>>;
    StartProgressJob<Asked>(
        owner, UiText("PO_GSTR_PRINTER_STATUS"), ProgressJob::Form::Cancellable,
        [target = std::move(target)](const TransferControl& control) {
            return AskPrinterStatus(target, LinkTimeouts{}, kStatusAnswerWait, control);
        },
        owner,
        [box = QPointer<QWidget>(boxOwner), prefix = std::move(prefix)](const Asked& asked) {
            // Only a failed Result takes this path; a printer that sent no answer arrives as
            // nullopt and gets the no-answer words below.
            if (!asked) {
                MessageBox::Show(box, asked.notice());
                return;
            }
            MessageBox::Show(box, UiText("PO_GSTR_PRINTER_STATUS"), QString::fromStdString(prefix + StatusWords(*asked)));
        });
}

}  // namespace kelvad
