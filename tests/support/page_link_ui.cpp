/*
 * Surrounds a settings page test with a loopback printer: PageLink points an Ethernet link at it
 * with short time-outs and records every message box, while the free functions click form
 * controls, let the event loop run until long jobs end, and read back boxes and received bytes.
 * Click compares the printer's connection count before and after, relying on ClickControl
 * returning only once the send has ended.
 */
#include "tests/support/page_link_ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include "tests/support/window_shots_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/message_box_ui.h"
#include "widgets/progress_job_ui.h"

namespace kelvad::test {

// sender_ is given state_ and mainWindow_, which are declared before it and so are constructed
// first.
PageLink::PageLink() : sender_(state_, &mainWindow_) {
    state_.link = {LinkKind::Ethernet, kEthernetPortText};
    state_.printerIpAddress = "127.0.0.1";
    state_.tcp.port = printer_.Port();
    state_.tcp.receiveTimeoutMs = 200;
    state_.tcp.connectTimeoutMs = 2000;
    state_.tcp.sendTimeoutMs = 2000;
    // Recording runs from here to the destructor, so TakeBoxes and LastBox see every box shown
    // while the PageLink lives.
    MessageBox::StartRecording();
}

PageLink::~PageLink() {
    MessageBox::StopRecording();
}

std::string PageLink::Click(QWidget* page, int buttonId) {
    const std::size_t before = printer_.ConnectionCount();
    if (!FindControl<QAbstractButton>(page, buttonId)) return "no button " + std::to_string(buttonId);
    if (!ClickControl(page, buttonId)) return "the send did not end";
    // The send is over when the click returns: the printer has taken the
    // connection by then if there was one.
    if (printer_.ConnectionCount() == before) return {};
    const auto connections = printer_.WaitForConnections(before + 1);
    // Fewer than before + 1 ended records means the new connection was accepted but its client did
    // not shut it within the wait's five-second default.
    if (connections.size() != before + 1) return "connection did not end";
    return ToHex(connections.back());
}

QStringList PageLink::TakeBoxes() {
    QStringList boxes;
    const auto& shown = MessageBox::Shown();
    // seen_ counts the boxes earlier calls returned, so each box is reported once.
    for (; seen_ < shown.size(); ++seen_) boxes << shown[seen_].caption + ": " + shown[seen_].text;
    return boxes;
}

bool ClickControl(const QWidget* root, int id) {
    auto* button = FindControl<QAbstractButton>(root, id);
    if (!button) return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return WaitForProgressJobs();
}

namespace {

bool AnyProgressJobRunning() {
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        const auto jobs = window->findChildren<ProgressJob*>();
        for (const ProgressJob* job : jobs) {
            if (job->Running()) return true;
        }
    }
    return false;
}

}  // namespace

bool WaitForProgressJobs(int ms) {
    // qWaitFor processes events while polling, so a job that another job's end starts is seen
    // before the wait ends.
    return QTest::qWaitFor([] { return !AnyProgressJobRunning(); }, ms);
}

std::optional<bool> SendAndWait(PrinterSender& sender, const PrinterCommand& command, bool notify) {
    std::optional<bool> sent;
    // The local receiver is handed to Send, and the wait below keeps it alive until the callback
    // sets sent or 60 seconds pass.
    QObject receiver;
    sender.Send(command, notify, &receiver, [&sent](bool ok) { sent = ok; });
    if (!QTest::qWaitFor([&sent] { return sent.has_value(); }, 60000)) return std::nullopt;
    return sent;
}

QString LastBox() {
    const auto& shown = MessageBox::Shown();
    return shown.empty() ? QString() : shown.back().caption + QLatin1Char('|') + shown.back().text;
}

bool SavePagePicture(QWidget* page, const QString& name) {
    // Roughly the client area of the Set Printer dialog's tab control.
    page->resize(page->minimumSizeHint().expandedTo(QSize(560, 340)));
    page->show();
    if (!QTest::qWaitForWindowExposed(page)) return false;
    return SaveWindowShot(page, name);
}

}  // namespace kelvad::test
