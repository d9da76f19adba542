#pragma once

#include "widgets/tab_page_ui.h"

class QComboBox;
class QLineEdit;

namespace kelvad {

// The VXM series: the parameter packet, the device name with its PIN, and
// the model name with the serial number, each behind its own "Set".
class CVxmTabDlg : public TabPage {
    Q_OBJECT
public:
    CVxmTabDlg(PrinterSender& sender, QWidget* parent);

private:
    void OnSetParameters();
    void OnSetDeviceName();
    void OnSetModelName();

    QComboBox* baudRate_;
    QComboBox* codePage_;
    QComboBox* density_;
    QComboBox* font_;
    QComboBox* lineEnd_;
    QLineEdit* idleTime_;
    QLineEdit* offTime_;
    QLineEdit* maxFeed_;
    QLineEdit* pageLength_;
    QLineEdit* deviceName_;
    QLineEdit* pin_;
    QLineEdit* modelName_;
    QLineEdit* serial_;
};

}  // namespace kelvad
