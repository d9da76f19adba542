#pragma once
// How every page reaches the printer: the command goes to the link chosen in
// the main window, off the UI thread behind the progress dialog, and its
// outcome is shown in a box owned by the main window.

#include "common/bytes.h"
#include "link/printer_link.h"
#include "widgets/printer_sender_ui.h"

class QWidget;

namespace kelvad {

class LinkSender : public PrinterSender {
public:
    // `state` and `mainWindow` must outlive the sender (the main window owns both).
    LinkSender(const LinkState& state, QWidget* mainWindow) : state_(state), mainWindow_(mainWindow) {}
    bool Send(const PrinterCommand& command, bool notify) override;

private:
    const LinkState& state_;
    QWidget* mainWindow_;
};

}  // namespace kelvad
