/*
 * Builds one masked line edit per requested secret, labelled from the catalog, and hands the typed
 * text back in request order. OK is enabled only while every edit holds text, and this is
 * rechecked on each change. TakeSecrets copies the texts and then empties the edits, and the
 * destructor empties them again.
 */
#include "settings/profile_secrets_dlg.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "l10n/text_ui.h"
#include "settings/ok_cancel_row_ui.h"

namespace kelvad {
namespace {

const char* LabelId(SecretField field) {
    switch (field) {
        case SecretField::WifiKey: return "PO_GSTR_PROFILE_WIFI_KEY";
        case SecretField::VxmPin: return "PO_GSTR_PROFILE_VXM_PIN";
    }
    return "";
}

const char* ObjectName(SecretField field) {
    switch (field) {
        case SecretField::WifiKey: return "wifiKey";
        case SecretField::VxmPin: return "vxmPin";
    }
    return "";
}

}  // namespace

CProfileSecretsDlg::CProfileSecretsDlg(const std::vector<SecretField>& fields, QWidget* parent) : QDialog(parent) {
    setWindowTitle(UiText("PO_GSTR_PROFILE_SECRETS_CAPTION"));
    auto* prompt = new QLabel(UiText("PO_GSTR_PROFILE_SECRETS_PROMPT"), this);
    prompt->setWordWrap(true);

    auto* form = new QFormLayout;
    for (SecretField field : fields) {
        auto* label = new QLabel(UiText(LabelId(field)), this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(ObjectName(field)));
        edit->setEchoMode(QLineEdit::Password);
        // Beyond the dots, these hints ask input methods not to store or predict the typed text.
        edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
        label->setBuddy(edit);
        edit->setAccessibleName(label->text());
        connect(edit, &QLineEdit::textChanged, this, &CProfileSecretsDlg::UpdateOk);
        form->addRow(label, edit);
        fields_.emplace_back(field, edit);
    }

    auto* buttons = NewOkCancelRow(this, ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Run once here so OK starts disabled while the edits are empty; with no fields at all the
    // check passes and OK is enabled.
    UpdateOk();
    if (!fields_.empty()) fields_.front().second->setFocus();
}

CProfileSecretsDlg::~CProfileSecretsDlg() {
    // The edits are children deleted by the QObject base destructor, which runs after this body,
    // so they still exist to be cleared here.
    ClearFields();
}

std::vector<std::pair<SecretField, std::string>> CProfileSecretsDlg::TakeSecrets() {
    std::vector<std::pair<SecretField, std::string>> secrets;
    for (const auto& [field, edit] : fields_) secrets.emplace_back(field, edit->text().toStdString());
    // Clearing emits textChanged, so UpdateOk disables OK again once the texts have been taken.
    ClearFields();
    return secrets;
}

// Every secret is needed: the printer refuses an empty key or PIN.
void CProfileSecretsDlg::UpdateOk() {
    bool complete = true;
    for (const auto& entry : fields_) complete = complete && !entry.second->text().isEmpty();
    ok_->setEnabled(complete);
}

void CProfileSecretsDlg::ClearFields() {
    for (const auto& entry : fields_) entry.second->clear();
}

}  // namespace kelvad
