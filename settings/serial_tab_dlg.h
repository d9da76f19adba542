#pragma once

#include "widgets/tab_page_ui.h"

class QComboBox;

namespace kelvad {

// The printer's own serial interface: data bits, parity, stop bits, handshake.
class CSerialDlg : public TabPage {
    Q_OBJECT
public:
    CSerialDlg(PrinterSender& sender, QWidget* parent);

private:
    void SendSerialInterface();

    QComboBox* dataBits_;
    QComboBox* parity_;
    QComboBox* stopBits_;
    QComboBox* handshake_;
};

}  // namespace kelvad
