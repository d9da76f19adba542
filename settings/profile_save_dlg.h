#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include "settings/settings_profile.h"

class QCheckBox;
class QPushButton;

namespace kelvad {

// Which pages go into a saved profile, and whether the Wi-Fi keys and PINs go
// with them (not at first). A page that holds one printer's own identity
// starts unticked, with a note saying why: a profile is often meant for other
// printers, and the same address or MAC on two printers breaks both.
class CProfileSaveDlg : public QDialog {
    Q_OBJECT
public:
    struct PageChoice {
        QString caption;
        bool ownIdentity = false;  // this printer's address or MAC
    };
    CProfileSaveDlg(const QList<PageChoice>& pages, QWidget* parent);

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
