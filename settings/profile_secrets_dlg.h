#pragma once

#include <QDialog>
#include <string>
#include <utility>
#include <vector>

#include "settings/settings_profile.h"

class QLineEdit;
class QPushButton;

namespace kelvad {

// Asks for the keys and PINs that a profile being applied needs and does not
// hold. The fields show dots only, and are emptied as soon as their text has
// been taken or the dialog goes.
class CProfileSecretsDlg : public QDialog {
    Q_OBJECT
public:
    CProfileSecretsDlg(const std::vector<SecretField>& fields, QWidget* parent);
    ~CProfileSecretsDlg() override;

    // The typed secrets in the order asked; the fields are emptied.
    std::vector<std::pair<SecretField, std::string>> TakeSecrets();

private:
    void UpdateOk();
    void ClearFields();

    std::vector<std::pair<SecretField, QLineEdit*>> fields_;
    QPushButton* ok_;
};

}  // namespace kelvad
