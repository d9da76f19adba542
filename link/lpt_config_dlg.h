#pragma once

#include <QDialog>

class QLineEdit;

namespace kelvad {

// "Configure LPT Port": the transmission retry time-out of the parallel ports,
// in seconds, stored in the machine settings file.
//
// Controls (property "controlId"): 1076 group box, 1078 label, 1079 time-out
// field (digits only, at most six), 1 OK, 2 Cancel.
class CLptConfigDlg : public QDialog {
    Q_OBJECT
public:
    enum ControlId {
        kOkButton = 1,
        kCancelButton = 2,
        kTimeoutGroup = 1076,
        kRetryLabel = 1078,
        kTimeoutField = 1079,
    };
    // exec() results: OK closes with 0 (stored or not), Cancel with this.
    static constexpr int kStoredResult = 0;
    static constexpr int kCancelledResult = 1223;

    CLptConfigDlg(QWidget* owner, const QString& timeout);

    // Cancel, Escape and closing the window: nothing is stored.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StoreAndClose();

    QLineEdit* timeout_ = nullptr;
};

}  // namespace kelvad
