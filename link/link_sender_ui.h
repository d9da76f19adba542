#pragma once
// How every page reaches the printer: the command goes to the link chosen in
// the main window, off the UI thread behind the progress dialog, and its
// outcome is shown in a box owned by the main window once the send has ended.

#include <functional>
#include <string>

#include "common/bytes.h"
#include "common/notice.h"
#include "link/printer_link.h"
#include "widgets/printer_sender_ui.h"

class QWidget;

namespace kelvad {

class LinkSender : public PrinterSender {
public:
    // `state` and `mainWindow` must outlive the sender (the main window owns both).
    // The sends are children of `mainWindow`: they end with it.
    LinkSender(const LinkState& state, QWidget* mainWindow) : state_(state), mainWindow_(mainWindow) {}

    // What the main window knows about a failure and the link cannot (why no
    // print queue is chosen): added to the detail of every failure's box.
    // Returns "" when it has nothing to add.
    void SetFailureHint(std::function<std::string()> hint) { failureHint_ = std::move(hint); }

protected:
    void StartSend(const PrinterCommand& command, bool notify, const QObject* receiver, Done done) override;

private:
    void ShowOutcome(const Outcome& outcome) const;

    const LinkState& state_;
    QWidget* mainWindow_;
    std::function<std::string()> failureHint_;
};

}  // namespace kelvad
