#pragma once
// How every page reaches the printer: the command goes to the link chosen in
// the main window, off the UI thread behind the progress dialog, and its
// outcome is shown in a box owned by the main window.

#include <functional>
#include <string>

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

    // What the main window knows about a failure and the link cannot (why no
    // print queue is chosen): added to the detail of every failure's box.
    // Returns "" when it has nothing to add.
    void SetFailureHint(std::function<std::string()> hint) { failureHint_ = std::move(hint); }

private:
    const LinkState& state_;
    QWidget* mainWindow_;
    std::function<std::string()> failureHint_;
};

}  // namespace kelvad
