/*
 * Shows one digits-only field holding the parallel ports' retry time-out. OK hands the text, which
 * may be empty, to WriteMachineString, shows any failure and then closes with kStoredResult.
 * Cancel, Escape and closing the window all go through reject() and close with kCancelledResult.
 */
#include "link/lpt_config_dlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "l10n/text_ui.h"
#include "link/machine_settings.h"
#include "widgets/controls_ui.h"
#include "widgets/message_box_ui.h"

namespace kelvad {

CLptConfigDlg::CLptConfigDlg(QWidget* owner, const QString& timeout) : QDialog(owner) {
    setWindowTitle(UiText("PO_GSTR_CONFIG_LPT"));

    auto* group = new QGroupBox(UiText("PO_GSTR_TIMEOUT"), this);
    SetControlId(group, kTimeoutGroup, QStringLiteral("timeoutGroup"), group->title());
    auto* label = new QLabel(UiText("PO_GSTR_RETRY"), group);
    SetControlId(label, kRetryLabel, QStringLiteral("retryLabel"), label->text());
    timeout_ = new QLineEdit(group);
    SetControlId(timeout_, kTimeoutField, QStringLiteral("timeoutField"), label->text());
    // Six digits are 11 days and more, far beyond any printer's retry.
    timeout_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), timeout_));
    timeout_->setText(timeout);
    // The label's mnemonic moves the focus to the field.
    label->setBuddy(timeout_);

    auto* row = new QHBoxLayout(group);
    row->addWidget(label);
    row->addWidget(timeout_);

    auto* ok = new QPushButton(UiText("PO_GSTR_LPT_OK"), this);
    SetControlId(ok, kOkButton, QStringLiteral("okButton"), ok->text());
    ok->setDefault(true);
    auto* cancel = new QPushButton(UiText("PO_GSTR_LPT_CANCEL"), this);
    SetControlId(cancel, kCancelButton, QStringLiteral("cancelButton"), cancel->text());
    // OK goes to StoreAndClose rather than accept(), so exec() returns kStoredResult instead of
    // QDialog::Accepted.
    connect(ok, &QPushButton::clicked, this, &CLptConfigDlg::StoreAndClose);
    connect(cancel, &QPushButton::clicked, this, &CLptConfigDlg::reject);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);
}

// The base handling runs first; then the dialog is brought to the front and given the keyboard
// focus.
void CLptConfigDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    raise();
    activateWindow();
}

void CLptConfigDlg::StoreAndClose() {
    const Outcome stored = WriteMachineString(kTransmissionRetryTimeout, timeout_->text().toStdString());
    // The failure box has this dialog as its parent, so it appears over the dialog before the
    // dialog closes.
    if (!stored.ok()) MessageBox::Show(this, stored.failure());
    // The dialog closes with the same result whether or not the value was stored.
    done(kStoredResult);
}

void CLptConfigDlg::reject() {
    // done() is called directly, so exec() returns kCancelledResult rather than QDialog::Rejected.
    done(kCancelledResult);
}

}  // namespace kelvad
