#pragma once

#include <QDialog>

namespace kelvad {

// The main window: the choice of link, "Config Port", "Set Printer", "Download".
class CMainDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMainDlg(QWidget* parent = nullptr);
};

}  // namespace kelvad
