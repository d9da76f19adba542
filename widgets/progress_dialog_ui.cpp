/*
 * Builds the dialog that fronts long work: a label, a progress bar and, when cancellable, a Cancel
 * button. The one running the work feeds SetProgress and calls Finish. Escape, the close box and
 * Cancel all lead to RequestCancel, which switches the text to cancelling, disables Cancel and
 * emits cancelRequested. Close events are refused until Finish has set finished_, so only the work
 * can end the dialog.
 */
#include "widgets/progress_dialog_ui.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "l10n/text_ui.h"

namespace kelvad {
namespace {

// The bar counts in thousandths, so totals beyond an int's range still show.
constexpr int kBarSteps = 1000;

}  // namespace

ProgressDialog::ProgressDialog(const QString& text, bool cancellable, QWidget* owner)
    : QDialog(owner), cancellable_(cancellable) {
    setObjectName(QStringLiteral("progressDialog"));
    text_ = new QLabel(text, this);
    text_->setObjectName(QStringLiteral("progressText"));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("progressBar"));
    bar_->setAccessibleName(text);
    // A 0..0 range shows a busy bar until a SetProgress call brings a known total.
    bar_->setRange(0, 0);
    bar_->setMinimumWidth(320);
    buttons_ = new QDialogButtonBox(this);
    if (cancellable_) {
        cancel_ = buttons_->addButton(QDialogButtonBox::Cancel);
        cancel_->setObjectName(QStringLiteral("cancelButton"));
        // The accessible name drops the '&' mnemonic marker so a screen reader does not speak it.
        cancel_->setAccessibleName(cancel_->text().remove(QLatin1Char('&')));
        cancel_->setAutoDefault(true);
        cancel_->setDefault(true);
        connect(cancel_, &QPushButton::clicked, this, &ProgressDialog::RequestCancel);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    layout->addWidget(buttons_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (cancel_) setFocusProxy(cancel_);
}

void ProgressDialog::SetProgress(std::uint64_t sent, std::uint64_t total) {
    if (total == 0) {
        bar_->setRange(0, 0);  // busy
        return;
    }
    if (sent > total) sent = total;
    // Example: sent 250 of total 1000 gives 250 * 1000 / 1000 = 250 steps. Computing in long
    // double keeps sent * 1000 from wrapping for huge totals. An exact finish is forced to 1000 so
    // rounding never leaves the bar short.
    const int steps = sent == total ? kBarSteps : static_cast<int>(static_cast<long double>(sent) * kBarSteps / total);
    const QLocale locale;
    // '%' is the bar's own escape character; "%p" is its percentage.
    const QString bytes =
        UiText("PO_GSTR_BYTES_OF_TOTAL")
            .arg(locale.toString(static_cast<qulonglong>(sent)), locale.toString(static_cast<qulonglong>(total)))
            .replace(QLatin1Char('%'), QStringLiteral("%%"));
    bar_->setRange(0, kBarSteps);
    bar_->setValue(steps);
    bar_->setFormat(bytes + QStringLiteral(" (%p%)"));
}

void ProgressDialog::Finish() {
    finished_ = true;
    hide();
}

void ProgressDialog::reject() {
    RequestCancel();
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    if (finished_) {
        event->accept();
        return;
    }
    // Closing would hand the windows back while the work still runs.
    event->ignore();
    RequestCancel();
}

void ProgressDialog::RequestCancel() {
    // Without a Cancel button, or once cancelling or finished, nothing happens, so cancelRequested
    // is emitted at most once. This also keeps the null cancel_ of a non-cancellable dialog from
    // being touched.
    if (!cancellable_ || cancelling_ || finished_) return;
    cancelling_ = true;
    text_->setText(UiText("PO_GSTR_CANCELLING"));
    cancel_->setEnabled(false);
    emit cancelRequested();
}

}  // namespace kelvad
