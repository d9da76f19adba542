#pragma once

#include <QDialog>
#include <array>

#include "discovery/discovery_protocol.h"
#include "link/printer_link.h"

class QComboBox;
class QLineEdit;

namespace kelvad {

class IpAddressEdit;

// "Printer Info": a found printer's MAC, IP address, subnet mask, gateway and
// duplex mode. OK sends all five in one write to the address the printer was
// found under and closes; the Search Printer page then repeats the search.
class CParamSetDlg : public QDialog {
    Q_OBJECT
public:
    enum ControlId {
        kMacFirst = 1100,  // 1100..1105
        kDuplexList = 1110,
        kIpAddress = 1111,
        kSubnetMask = 1112,
        kGateway = 1113,
        kOkButton = 1,
        kExitButton = 2,
    };

    // `printer` is the selected row's record, copied: a repeated search may
    // reuse the row while the dialog is open.
    CParamSetDlg(const DiscoveredPrinter& printer, const TcpSettings& tcp, QWidget* owner);

private:
    void OnOk();

    DiscoveredPrinter printer_;
    TcpSettings tcp_;
    std::array<QLineEdit*, 6> mac_{};
    IpAddressEdit* ip_ = nullptr;
    IpAddressEdit* subnetMask_ = nullptr;
    IpAddressEdit* gateway_ = nullptr;
    QComboBox* duplex_ = nullptr;
};

}  // namespace kelvad
