#pragma once
// What every tab page shares: reading number fields, refusing with an "ERROR"
// box owned by the page, and handing a built command to the link.

#include <QWidget>
#include <cstdint>
#include <optional>

#include "common/bytes.h"
#include "common/result.h"

class QLineEdit;

namespace kelvad {

class PrinterSender;

class TabPage : public QWidget {
    Q_OBJECT
public:
    TabPage(PrinterSender& sender, QWidget* parent);

protected:
    // The field's number, or nullopt after its refusal has been shown.
    std::optional<std::int32_t> ReadNumberField(QLineEdit* field);
    // A modal "ERROR" box owned by the page with LoadText(id).
    void ShowPageError(const char* id);
    void ShowPageError(const Notice& notice);
    // Starts the send of the command with notify 1, or shows its refusal and
    // sends nothing.
    void SendCommand(const Result<PrinterCommand>& command);

    PrinterSender& Sender() { return sender_; }

private:
    PrinterSender& sender_;
};

}  // namespace kelvad
