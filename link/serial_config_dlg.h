#pragma once

#include <QDialog>

#include "link/printer_link.h"

class QComboBox;

namespace kelvad {

// This program's serial settings dialog: the five line settings of a port,
// shown from a starting config and read back with Config().
//
// Controls (property "controlId"): 1201 baud rate list, 1202 data bits list,
// 1203 parity list, 1204 stop bits list, 1205 flow control list, 1 OK, 2 Cancel.
class CSerialConfigDlg : public QDialog {
    Q_OBJECT
public:
    enum ControlId {
        kOkButton = 1,
        kCancelButton = 2,
        kBaudRateList = 1201,
        kDataBitsList = 1202,
        kParityList = 1203,
        kStopBitsList = 1204,
        kFlowControlList = 1205,
    };

    // A starting baud rate that is not among the usual ones is added to the
    // list, so the port's own speed is kept unless the operator changes it.
    CSerialConfigDlg(QWidget* owner, const QString& deviceName, const SerialPortConfig& start);

    SerialPortConfig Config() const;

private:
    QComboBox* baudRate_ = nullptr;
    QComboBox* dataBits_ = nullptr;
    QComboBox* parity_ = nullptr;
    QComboBox* stopBits_ = nullptr;
    QComboBox* flowControl_ = nullptr;
};

}  // namespace kelvad
