#pragma once
// What a settings page test needs around the page: a loopback printer, an
// Ethernet link pointed at it with a short receive time-out, a stand-in main
// window owning the link's boxes, and the real LinkSender over them. Every
// box is recorded while the link lives.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <string>

#include "link/link_sender_ui.h"
#include "link/printer_link.h"
#include "tests/support/loopback_printer.h"

namespace kelvad::test {

class PageLink {
public:
    PageLink();
    ~PageLink();
    PageLink(const PageLink&) = delete;
    PageLink& operator=(const PageLink&) = delete;

    PrinterSender& Sender() { return sender_; }
    QWidget* MainWindow() { return &mainWindow_; }
    LoopbackPrinter& Printer() { return printer_; }
    // The link's settings, for a test that points it elsewhere.
    LinkState& State() { return state_; }

    // Clicks the page's button `buttonId` and returns the hex of the bytes of
    // the one connection that click opened ("" when none did).
    std::string Click(QWidget* page, int buttonId);

    // The captions and texts of the boxes shown since the last call, as
    // "CAPTION: text" lines.
    QStringList TakeBoxes();

private:
    LoopbackPrinter printer_;
    LinkState state_;
    QWidget mainWindow_;
    LinkSender sender_;
    std::size_t seen_ = 0;
};

// Clicks the control with form id `id`; false when there is none. The send,
// if any, has finished when this returns.
bool ClickControl(const QWidget* root, int id);

// Lets the event loop run until no long job of any window is running (jobs
// that one's end starts included); false when one still runs after `ms`.
bool WaitForProgressJobs(int ms = 60000);

// Sends through `sender` and waits for the end: whether it was sent, or
// nullopt when the send did not end in time.
std::optional<bool> SendAndWait(PrinterSender& sender, const PrinterCommand& command, bool notify);

// The last box shown as "caption|text" ("" when none was).
QString LastBox();

// Saves `page`, shown at a tab page's size, as <name>.png in the test output
// folder for people to look at.
bool SavePagePicture(QWidget* page, const QString& name);

}  // namespace kelvad::test
