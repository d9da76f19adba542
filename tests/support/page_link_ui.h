#pragma once
// A settings page's way to a printer in GUI tests: a real LinkSender on the
// Ethernet link, pointed at a loopback printer, with every box recorded.

#include <QString>
#include <QWidget>
#include <string>

#include "link/link_sender_ui.h"
#include "link/printer_link.h"
#include "tests/support/loopback_printer.h"

namespace kelvad::test {

class PageLink {
public:
    PageLink();
    ~PageLink();

    PrinterSender& Sender() { return sender_; }
    QWidget* MainWindow() { return &mainWindow_; }
    LoopbackPrinter& Printer() { return printer_; }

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

// Saves `page` (shown at a tab page's size) as <name>.png in the test output folder.
void SavePagePicture(QWidget* page, const QString& name);

}  // namespace kelvad::test
