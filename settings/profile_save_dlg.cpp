/*
 * Builds a dialog with one checkbox per offered page and one for secrets, and reports the ticks
 * back. Pages start ticked unless they carry the printer's own identity. After any toggle the OK
 * button is enabled only while at least one page is ticked.
 */
#include "settings/profile_save_dlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "l10n/text_ui.h"
#include "settings/ok_cancel_row_ui.h"

namespace kelvad {

CProfileSaveDlg::CProfileSaveDlg(const QList<PageChoice>& pages, QWidget* parent) : QDialog(parent) {
    setWindowTitle(UiText("PO_GSTR_SAVE_PROFILE_CAPTION"));
    auto* group = new QGroupBox(UiText("PO_GSTR_PROFILE_PAGES"), this);
    group->setObjectName(QStringLiteral("profilePages"));
    auto* list = new QVBoxLayout(group);
    for (const PageChoice& choice : pages) {
        auto* page = new QCheckBox(choice.caption, group);
        // The number is the count before this box is appended, so boxes are named profilePage0,
        // profilePage1 and so on, in the same order as ChosenPages.
        page->setObjectName(QStringLiteral("profilePage%1").arg(pages_.size()));
        page->setAccessibleName(group->title() + QLatin1Char(' ') + choice.caption);
        page->setChecked(!choice.ownIdentity);
        connect(page, &QCheckBox::toggled, this, &CProfileSaveDlg::UpdateOk);
        list->addWidget(page);
        if (choice.ownIdentity) {
            auto* note = new QLabel(UiText("PO_GSTR_PROFILE_OWN_IDENTITY_NOTE"), group);
            note->setWordWrap(true);
            note->setIndent(20);
            page->setAccessibleDescription(note->text());
            list->addWidget(note);
        }
        pages_ << page;
    }

    // Left unticked as created, so Secrets() gives Omit unless the user ticks it.
    secrets_ = new QCheckBox(UiText("PO_GSTR_PROFILE_INCLUDE_SECRETS"), this);
    secrets_->setObjectName(QStringLiteral("includeSecrets"));
    secrets_->setAccessibleName(secrets_->text());

    auto* buttons = NewOkCancelRow(this, ok_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(secrets_);
    layout->addLayout(buttons);
    if (!pages_.isEmpty()) pages_.front()->setFocus();
}

QList<bool> CProfileSaveDlg::ChosenPages() const {
    QList<bool> chosen;
    // One flag per checkbox, in construction order, which is the order of the pages passed in.
    for (const QCheckBox* page : pages_) chosen << page->isChecked();
    return chosen;
}

SecretHandling CProfileSaveDlg::Secrets() const {
    return secrets_->isChecked() ? SecretHandling::Include : SecretHandling::Omit;
}

// A profile of no page would be an empty file.
void CProfileSaveDlg::UpdateOk() {
    ok_->setEnabled(ChosenPages().contains(true));
}

}  // namespace kelvad
