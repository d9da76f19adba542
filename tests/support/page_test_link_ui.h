#pragma once
// What a settings page test needs around the page: a loopback printer, an
// Ethernet link pointed at it with a short receive time-out, a stand-in main
// window owning the link's boxes, and the real LinkSender over them. Also
// pressing a control found by its form id and saving a picture of a window.

#include <QDir>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include "common/controls_ui.h"
#include "common/message_box_ui.h"
#include "link/link_sender_ui.h"
#include "link/printer_link.h"
#include "tests/support/loopback_printer.h"

namespace kelvad::test {

struct PageTestLink {
    PageTestLink() {
        state.link = {LinkKind::Ethernet, kEthernetPortText};
        state.printerIpAddress = "127.0.0.1";
        state.tcp.port = printer.Port();
        state.tcp.receiveTimeoutMs = 200;
        state.tcp.connectTimeoutMs = 2000;
        state.tcp.sendTimeoutMs = 2000;
    }

    LoopbackPrinter printer;
    LinkState state;
    QWidget mainWindow;
    LinkSender sender{state, &mainWindow};
};

// Clicks the control with form id `id` (it must exist); the send, if any, has
// finished when this returns.
inline bool ClickControl(const QWidget* root, int id) {
    auto* button = FindControl<QAbstractButton>(root, id);
    if (!button) return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// The last box shown as "caption|text".
inline QString LastBox() {
    const auto& shown = MessageBox::Shown();
    return shown.empty() ? QString() : shown.back().caption + QLatin1Char('|') + shown.back().text;
}

// Saves a picture of the widget into the test output folder for a look.
inline bool SavePicture(QWidget* widget, const QString& name) {
    const QString dir = QString::fromUtf8(KELVAD_TEST_OUTPUT_DIR);
    QDir().mkpath(dir);
    return widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace kelvad::test
