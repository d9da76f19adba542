/*
 * Shows a fixed-size dialog with one address field and OK and Cancel buttons, filled from the
 * string it was given. Only OK writes the field's text back into that string before the dialog
 * closes; Cancel and Escape leave it untouched.
 */
#include "link/ethernet_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "l10n/text_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/ip_address_edit_ui.h"

namespace kelvad {

CEthernettDlg::CEthernettDlg(std::string& printerIpAddress, QWidget* owner)
    : QDialog(owner), printerIpAddress_(printerIpAddress), address_(new IpAddressEdit(this)) {
    // Only the context-help button is removed from the title bar; the other window flags stay as
    // they were.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(UiText("PO_IDD_DIALOG_ETHERNET"));

    auto* label = new QLabel(QStringLiteral("IP:"), this);
    SetControlId(address_, kIpAddress, QStringLiteral("ipAddress"));
    address_->SetLabel(label);
    address_->SetText(QString::fromStdString(printerIpAddress_));

    auto* ok = new QPushButton(UiText("PO_GSTR_OK"), this);
    auto* cancel = new QPushButton(UiText("PO_GSTR_CANCEL"), this);
    SetControlId(ok, kOkButton, QStringLiteral("okButton"), ok->text());
    SetControlId(cancel, kCancelButton, QStringLiteral("cancelButton"), cancel->text());
    // Enter presses OK from anywhere in the dialog, and Cancel never becomes the default just
    // because it has the focus.
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(28, 20, 28, 16);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(14);
    layout->addWidget(label, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(address_, 0, 1);
    layout->addLayout(buttons, 1, 1);
    // The layout fixes the dialog's size to what its contents need, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    address_->setFocus();
}

void CEthernettDlg::accept() {
    // Every address is taken as read, 0.0.0.0 included: the Ethernet link
    // then counts as not configured again.
    printerIpAddress_ = address_->Text().toStdString();
    // The string is written first, so it already holds the new address when exec() returns
    // Accepted.
    QDialog::accept();
}

}  // namespace kelvad
