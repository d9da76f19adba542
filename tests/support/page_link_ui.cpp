#include "tests/support/page_link_ui.h"

#include <QAbstractButton>
#include <QDir>
#include <QPixmap>
#include <QTest>

#include "common/controls_ui.h"
#include "common/message_box_ui.h"

namespace kelvad::test {

PageLink::PageLink() : sender_(state_, &mainWindow_) {
    state_.link = {LinkKind::Ethernet, kEthernetPortText};
    state_.printerIpAddress = "127.0.0.1";
    state_.tcp.port = printer_.Port();
    state_.tcp.receiveTimeoutMs = 200;
    state_.tcp.connectTimeoutMs = 2000;
    state_.tcp.sendTimeoutMs = 2000;
    MessageBox::StartRecording();
}

PageLink::~PageLink() {
    MessageBox::StopRecording();
}

std::string PageLink::Click(QWidget* page, int buttonId) {
    auto* button = FindControl<QAbstractButton>(page, buttonId);
    if (!button) return "no button " + std::to_string(buttonId);
    const std::size_t before = printer_.ConnectionCount();
    QTest::mouseClick(button, Qt::LeftButton);
    // The send is over when the click returns: the printer has taken the
    // connection by then if there was one.
    if (printer_.ConnectionCount() == before) return {};
    const auto connections = printer_.WaitForConnections(before + 1);
    if (connections.size() != before + 1) return "connection did not end";
    return ToHex(connections.back());
}

QStringList PageLink::TakeBoxes() {
    QStringList boxes;
    const auto& shown = MessageBox::Shown();
    for (; seen_ < shown.size(); ++seen_) boxes << shown[seen_].caption + ": " + shown[seen_].text;
    return boxes;
}

void SavePagePicture(QWidget* page, const QString& name) {
    const QString folder = qEnvironmentVariable("KELVAD_TEST_OUTPUT_DIR", QStringLiteral("test-output"));
    QDir().mkpath(folder);
    // Roughly the client area of the Set Printer dialog's tab control.
    page->resize(page->minimumSizeHint().expandedTo(QSize(560, 340)));
    page->show();
    if (!QTest::qWaitForWindowExposed(page)) return;
    page->grab().save(folder + "/" + name + ".png");
}

}  // namespace kelvad::test
