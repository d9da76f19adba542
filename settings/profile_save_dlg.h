#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include "settings/settings_profile.h"

class QCheckBox;
class QPushButton;

namespace kelvad {

// Which pages go into a saved profile (all at first), and whether the Wi-Fi
// keys and PINs go with them (not at first).
class CProfileSaveDlg : public QDialog {
    Q_OBJECT
public:
    CProfileSaveDlg(const QStringList& pageCaptions, QWidget* parent);

    // One flag per caption, in their order.
    QList<bool> ChosenPages() const;
    SecretHandling Secrets() const;

private:
    void UpdateOk();

    QList<QCheckBox*> pages_;
    QCheckBox* secrets_;
    QPushButton* ok_;
};

}  // namespace kelvad
