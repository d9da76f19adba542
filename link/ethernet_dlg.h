#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace kelvad {

class IpAddressEdit;

// The printer IP dialog: edits the address the Ethernet link sends to.
// OK stores the four fields as dotted text (an empty field as 0, so an empty
// control stores "0.0.0.0"); Cancel leaves the address as it was.
class CEthernettDlg : public QDialog {
    Q_OBJECT
public:
    enum ControlId { kIpAddress = 1080, kOkButton = 1, kCancelButton = 2 };

    // `printerIpAddress` must outlive the dialog (the main window owns it).
    CEthernettDlg(std::string& printerIpAddress, QWidget* owner);

    void accept() override;

private:
    std::string& printerIpAddress_;
    IpAddressEdit* address_;
};

}  // namespace kelvad
