/*
 * Builds the OK/Cancel row of a small dialog. OK is handed back through `ok` and accepts; Cancel
 * rejects. Both buttons are parented to the dialog, but the returned layout has no parent until
 * the caller installs it.
 */
#include "settings/ok_cancel_row_ui.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "l10n/text_ui.h"

namespace kelvad {

QHBoxLayout* NewOkCancelRow(QDialog* dialog, QPushButton*& ok) {
    ok = new QPushButton(UiText("PO_GSTR_OK"), dialog);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setAccessibleName(ok->text());
    ok->setDefault(true);
    auto* cancel = new QPushButton(UiText("PO_GSTR_CANCEL"), dialog);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAccessibleName(cancel->text());
    // Cancel never becomes the default when it has focus, so Enter still presses OK.
    cancel->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

}  // namespace kelvad
