// The Search Printer page and "Printer Info" in the main window's Set Printer
// dialog, against a stand-in printer on loopback: its search port answers the
// request, its raw port takes what the page sends.

#include "discovery/udp_search_tab_dlg.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <poll.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>

#include "app/main_dlg.h"
#include "app/printer_set_dlg.h"
#include "discovery/param_set_dlg.h"
#include "tests/sim/sim_process.h"
#include "tests/support/loopback_printer.h"
#include "tests/support/page_link_ui.h"
#include "tests/support/stand_in_printer.h"
#include "tests/support/window_shots_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/ip_address_edit_ui.h"
#include "widgets/message_box_ui.h"
#include "widgets/progress_dialog_ui.h"

using namespace kelvad;
using Clock = std::chrono::steady_clock;

namespace {

const MacBytes kMac = {0, 26, 255, 1, 2, 3};
const PrinterCommand kReply = test::SearchReplyBytes(kMac, {255, 255, 255, 0}, {192, 168, 1, 1});

// The main window with every source on loopback, a stand-in printer and the
// Set Printer dialog opened from the window's own search context.
struct Bench {
    // `adjust` changes the sources before the window is built.
    explicit Bench(std::uint16_t printerPort = 0, const std::function<void(MainWindowSources&)>& adjust = {}) {
        // Defaults that put the whole search on loopback; adjust may replace any of them before
        // the window reads them.
        MainWindowSources sources;
        sources.portEntries = [] { return std::vector<std::string>{"Ethernet"}; };
        sources.discovery.destinationAddress = "127.0.0.1";
        sources.discovery.destinationPort = standIn.Port();
        sources.discovery.sourcePort = 0;
        sources.discovery.replyAddress = "127.0.0.1";
        sources.discovery.replyPort = replyPort;
        // 0 selects the built-in raw printer; the other tests pass the port of a simulator, a
        // refusing port or a port that never answers.
        sources.discovery.printerPort = printerPort ? printerPort : raw.Port();
        sources.discoveryListener = [](const DiscoverySettings& settings) {
            return std::make_unique<DiscoveryListener>(settings);
        };
        // Source and shown address; the page's label prints the second.
        sources.localAddress = [] { return LocalAddress{"127.0.0.1", "127.0.0.1"}; };
        if (adjust) adjust(sources);
        window = std::make_unique<CMainDlg>(sources);
        // Set after construction, on the state the window already holds.
        window->State().tcp.receiveTimeoutMs = 1000;
        OpenDialog();
        // Recording starts after the window and dialog exist, so Boxes() holds only boxes raised
        // by the test's own actions.
        MessageBox::StartRecording();
        MessageBox::ClearShown();
    }
    ~Bench() { MessageBox::StopRecording(); }

    // Also called after dialog.reset() to rebuild the page, which refreshes the page and list
    // pointers that would otherwise point into the deleted dialog.
    void OpenDialog() {
        const SearchContext context = window->PrinterSearchContext();
        dialog = std::make_unique<CPrinterSetDlg>(window->Sender(), window.get(), &context);
        page = dialog->findChild<CUDPSearchTabDlg*>();
        list = FindControl<QTreeWidget>(page, CUDPSearchTabDlg::kPrinterList);
    }
    // A send it starts has ended when this returns.
    void Click(int id) {
        QTest::mouseClick(FindControl<QPushButton>(page, id), Qt::LeftButton);
        QVERIFY(test::WaitForProgressJobs());
    }
    // The list allows a single selection, so making a row current selects it.
    void SelectRow(int row) { list->setCurrentItem(list->topLevelItem(row)); }
    // Columns 0 to 3: MAC, IP, mask, gateway, in the order of kRow.
    QStringList Row(int row) const {
        QStringList texts;
        for (int column = 0; column < 4; ++column) texts << list->topLevelItem(row)->text(column);
        return texts;
    }
    // Each entry is "caption: text", for example "ERROR: Cancelled".
    QStringList Boxes() const {
        QStringList boxes;
        for (const auto& shown : MessageBox::Shown()) boxes << shown.caption + ": " + shown.text;
        return boxes;
    }

    std::uint16_t replyPort = test::FreeUdpPort();
    test::StandInPrinter standIn{"127.0.0.1", 0, replyPort, kReply};
    // Records the bytes of each TCP connection it accepts; the tests compare these with the
    // expected commands.
    test::LoopbackPrinter raw;
    std::unique_ptr<CMainDlg> window;
    // Declared after window, so it is destroyed before the window it was created against.
    std::unique_ptr<CPrinterSetDlg> dialog;
    // Non-owning pointers into dialog.
    CUDPSearchTabDlg* page = nullptr;
    QTreeWidget* list = nullptr;
};

// The row any search against kReply must produce.
const QStringList kRow = {"0-26-255-1-2-3", "127.0.0.1", "255.255.255.0", "192.168.1.1"};

}  // namespace

// Each slot builds its own Bench, so ports, windows and recorded boxes are not shared between
// slots.
class UdpSearchTabDlgTest : public QObject {
    Q_OBJECT
private slots:

    void pageShowsItsControlsAndTheLocalAddress() {
        Bench bench;
        CUDPSearchTabDlg* page = bench.page;
        QVERIFY(page);
        // Controls are reached by their numeric ids; 1098 shows LocalAddress.shown after the fixed
        // prefix.
        QCOMPARE(FindControl<QLabel>(page, 1098)->text(), QStringLiteral("Local IP Address:127.0.0.1"));
        QLabel* notice = FindControl<QLabel>(page, 1099);
        QCOMPARE(notice->text(),
                 QStringLiteral("Notice: After searched printers, please select the printer before other operation."));
        // The notice is drawn in blue, RGB 0, 0, 255.
        QCOMPARE(notice->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        const QList<QPair<int, QString>> buttons = {
            {1093, "Search Printers"}, {1094, "Set"}, {1095, "Status"}, {1096, "Self Test"}, {1097, "Reboot Printer"}};
        for (const auto& [id, text] : buttons) {
            QPushButton* button = FindControl<QPushButton>(page, id);
            QVERIFY2(button, qPrintable(text));
            QCOMPARE(button->text(), text);
            // Every button is enabled even before a search; a press without a selection is refused
            // with a box instead.
            QVERIFY(button->isEnabled());
        }
        QTreeWidget* list = bench.list;
        QCOMPARE(list->columnCount(), 4);
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("MAC Address"));
        QCOMPARE(list->headerItem()->text(3), QStringLiteral("GateWay"));
        QCOMPARE(list->columnWidth(0), 120);
        QCOMPARE(list->columnWidth(1), 100);
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        // This notice exists only when the reply listener cannot run, as the later tests show.
        QVERIFY(!page->findChild<QLabel*>(QStringLiteral("replyPortNotice")));
    }

    // The keyboard reaches a printer as a mouse does: Tab onto the list selects
    // its current row, and with one row the arrows select it.
    void focusOnTheListSelectsItsRow() {
        Bench bench;
        bench.dialog->show();
        bench.dialog->Tabs()->setCurrentWidget(bench.page);
        QVERIFY(QTest::qWaitForWindowActive(bench.dialog.get()));
        bench.Click(CUDPSearchTabDlg::kSearchButton);
        QTRY_COMPARE_WITH_TIMEOUT(bench.list->topLevelItemCount(), 1, 5000);
        // A search fills the list without selecting anything.
        QVERIFY(bench.list->selectedItems().isEmpty());

        auto* search = FindControl<QPushButton>(bench.page, CUDPSearchTabDlg::kSearchButton);
        search->setFocus(Qt::TabFocusReason);
        // Shift+Backtab from the search button lands on the list, and taking focus selects its
        // current row, which is enough for Self Test to reach the printer.
        QTest::keyClick(search, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(bench.list));
        QCOMPARE(bench.list->selectedItems().size(), 1);
        bench.Click(CUDPSearchTabDlg::kSelfTestButton);
        auto sent = bench.raw.WaitForConnections(1);
        QCOMPARE(sent.size(), std::size_t{1});
        QCOMPARE(ToHex(sent[0]), std::string("12 54"));

        // A focus change by the mouse does not select; the Down key then selects the only row.
        bench.list->clearSelection();
        bench.list->setFocus(Qt::MouseFocusReason);
        QVERIFY(bench.list->selectedItems().isEmpty());
        QTest::keyClick(bench.list, Qt::Key_Down);
        QCOMPARE(bench.list->selectedItems().size(), 1);
        QVERIFY(bench.Boxes().isEmpty());
    }

    // The whole path: search, list, Self Test, Reboot, "Printer Info" and the
    // repeated search three seconds later.
    void searchListsThePrinterAndItsActionsReachIt() {
        Bench bench;
        bench.dialog->show();
        bench.dialog->Tabs()->setCurrentWidget(bench.page);
        QVERIFY(QTest::qWaitForWindowExposed(bench.dialog.get()));

        bench.Click(CUDPSearchTabDlg::kSearchButton);
        QVERIFY(bench.standIn.WaitForRequests(1, 5000));
        QCOMPARE(ToHex(bench.standIn.Requests()[0].bytes), std::string("4B 56 53 45 41 52 43 48 00"));
        QCOMPARE(bench.standIn.Requests()[0].sourceAddress, std::string("127.0.0.1"));
        QTRY_COMPARE_WITH_TIMEOUT(bench.list->topLevelItemCount(), 1, 5000);
        QCOMPARE(bench.Row(0), kRow);

        bench.SelectRow(0);
        bench.Click(CUDPSearchTabDlg::kSelfTestButton);
        bench.Click(CUDPSearchTabDlg::kRebootButton);
        // One connection per command, in click order.
        auto sent = bench.raw.WaitForConnections(2);
        QCOMPARE(sent.size(), std::size_t{2});
        QCOMPARE(ToHex(sent[0]), std::string("12 54"));
        QCOMPARE(ToHex(sent[1]), std::string("1C 52"));
        QVERIFY(test::SaveWindowShot(bench.dialog.get(), "search-printer-tab"));

        // The repeated search is timed from the moment the confirming button is pressed.
        Clock::time_point okAt;
        bool checked = false;
        // Runs the lambda while the modal dialog is open; Click returns only after the dialog has
        // closed.
        auto watch = test::ModalWatch::For<CParamSetDlg>([&](CParamSetDlg* info) {
            checked = true;
            QCOMPARE(info->windowTitle(), QStringLiteral("Printer Info"));
            for (int i = 0; i < 6; ++i) {
                QCOMPARE(FindControl<QLineEdit>(info, 1100 + i)->text(), QString::number(kMac[i]));
            }
            QCOMPARE(FindControl<IpAddressEdit>(info, 1111)->Text(), QStringLiteral("127.0.0.1"));
            QCOMPARE(FindControl<IpAddressEdit>(info, 1112)->Text(), QStringLiteral("255.255.255.0"));
            QCOMPARE(FindControl<IpAddressEdit>(info, 1113)->Text(), QStringLiteral("192.168.1.1"));
            QCOMPARE(FindControl<QComboBox>(info, 1110)->currentText(), QStringLiteral("Auto Detect"));
            QVERIFY(test::SaveWindowShot(info, "printer-info"));
            // Only the IP is changed; the mask and gateway keep the found values.
            FindControl<IpAddressEdit>(info, 1111)->SetText(QStringLiteral("10.0.0.9"));
            okAt = Clock::now();
            // Button 1 confirms; the refused-MAC test below shows that button 2 leaves without
            // sending.
            QTest::mouseClick(FindControl<QPushButton>(info, 1), Qt::LeftButton);
            QVERIFY(test::WaitForProgressJobs());
        });
        bench.Click(CUDPSearchTabDlg::kSetButton);
        QVERIFY(checked);
        sent = bench.raw.WaitForConnections(3);
        QCOMPARE(sent.size(), std::size_t{3});
        // To the address it was found under, with the new one inside.
        QCOMPARE(ToHex(sent[2]), std::string("1F 70 00 00 00 1F 6D 00 1A FF 01 02 03 1F 69 0A 00 00 09 "
                                             "1F 25 00 FF FF FF 00 1F 25 01 C0 A8 01 01"));
        QVERIFY(bench.Boxes().isEmpty());

        // The window stays responsive while the repeated search is due.
        int ticks = 0;
        // Counts 100 ms ticks while the test waits for the repeated search; at least 20 in about
        // three seconds shows the event loop kept running.
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(100);
        QTRY_VERIFY_WITH_TIMEOUT(bench.standIn.Requests().size() == 2, 6000);
        const auto waited = Clock::now() - okAt;
        // Between 2.9 s and 5 s after the confirming click.
        QVERIFY(waited >= std::chrono::milliseconds(2900));
        QVERIFY(waited < std::chrono::seconds(5));
        QVERIFY(ticks >= 20);
        // The repeated search lists the same single printer again.
        QTRY_COMPARE_WITH_TIMEOUT(bench.list->topLevelItemCount(), 1, 5000);
        QCOMPARE(bench.Row(0), kRow);
    }

    void withoutASelectionNothingIsSent() {
        Bench bench;
        for (int id : {CUDPSearchTabDlg::kSetButton, CUDPSearchTabDlg::kStatusButton, CUDPSearchTabDlg::kSelfTestButton,
                       CUDPSearchTabDlg::kRebootButton}) {
            bench.Click(id);
        }
        const QString refusal = QStringLiteral("ERROR: Please select a existent printer!");
        // One refusal box per button, owned by the main window, and no TCP connection is opened.
        QCOMPARE(bench.Boxes(), QStringList({refusal, refusal, refusal, refusal}));
        QCOMPARE(MessageBox::Shown().front().owner, bench.window.get());
        QCOMPARE(bench.raw.ConnectionCount(), std::size_t{0});
    }

    // Status asks the selected printer (the virtual printer, its paper near
    // its end) and shows what it answered, from a click or from the keyboard.
    void statusShowsWhatTheSelectedPrinterAnswers() {
        // The simulator listens on a port it picks and does not answer searches, so the row is
        // made by sending kReply straight to the window's listener.
        test::SimProcess sim({"--port", "0", "--no-search", "--paper-near-end"});
        // The regex's capture group returns the port number as text, or empty if the line never
        // appears.
        const std::string port = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)");
        QVERIFY(!port.empty());
        Bench bench(static_cast<std::uint16_t>(std::stoi(port)));
        bench.dialog->show();
        bench.dialog->Tabs()->setCurrentWidget(bench.page);
        QVERIFY(QTest::qWaitForWindowExposed(bench.dialog.get()));
        test::SendDatagrams(bench.window->Listener()->Port(), kReply, 1);
        QTRY_COMPARE_WITH_TIMEOUT(bench.list->topLevelItemCount(), 1, 5000);
        bench.SelectRow(0);
        bench.Click(CUDPSearchTabDlg::kStatusButton);
        const QString answer = QStringLiteral("Printer Status: 127.0.0.1: paper near end");
        QCOMPARE(bench.Boxes(), QStringList{answer});

        auto* status = FindControl<QPushButton>(bench.page, CUDPSearchTabDlg::kStatusButton);
        status->setFocus();
        // Space on a focused button presses it; this path bypasses Click, so the wait for progress
        // jobs is done here.
        QTest::keyClick(status, Qt::Key_Space);
        QVERIFY(test::WaitForProgressJobs());
        QCOMPARE(bench.Boxes(), QStringList({answer, answer}));
    }

    void anUnreachablePrinterShowsThePagesMessage() {
        test::RefusingPort refusing;
        // Connections to this port are refused, so Self Test fails at once.
        Bench bench(refusing.Port());
        test::SendDatagrams(bench.window->Listener()->Port(), kReply, 1);
        QTRY_COMPARE_WITH_TIMEOUT(bench.list->topLevelItemCount(), 1, 5000);
        bench.SelectRow(0);
        bench.Click(CUDPSearchTabDlg::kSelfTestButton);
        QCOMPARE(bench.Boxes(), QStringList{"ERROR: Send data to printer fail."});
        // The box's detail carries the operating system's text for the error.
        QCOMPARE(MessageBox::Shown().front().detail, QStringLiteral("Connection refused"));
        // A failed send leaves the row in place.
        QCOMPARE(bench.list->topLevelItemCount(), 1);
    }

    // A printer that never answers is given up on from the progress dialog:
    // the page says "Cancelled", not its own failure message.
    void cancelGivesUpOnAPrinterThatDoesNotAnswer() {
        // Runs the case twice, for Reboot and for Status, each with a fresh port and Bench.
        for (const int button : {int(CUDPSearchTabDlg::kRebootButton), int(CUDPSearchTabDlg::kStatusButton)}) {
            test::UnansweredPort unanswered;
            Bench bench(unanswered.Port());
            test::SendDatagrams(bench.window->Listener()->Port(), kReply, 1);
            QTRY_COMPARE_WITH_TIMEOUT(bench.list->topLevelItemCount(), 1, 5000);
            bench.SelectRow(0);
            // Starts at the epoch; watch.Ran() is checked first, so the timing below is only
            // meaningful once the watch has run.
            Clock::time_point pressedAt{};
            auto watch = test::ModalWatch::For<ProgressDialog>([&](ProgressDialog* progress) {
                pressedAt = Clock::now();
                QTest::mouseClick(progress->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
                QVERIFY(test::WaitForProgressJobs());
            });
            bench.Click(button);
            QVERIFY(watch.Ran());
            // The box must follow the cancel within a second, with no wait for a reply.
            QVERIFY(Clock::now() - pressedAt < std::chrono::seconds(1));
            QCOMPARE(bench.Boxes(), QStringList{"ERROR: Cancelled"});
            QCOMPARE(MessageBox::Shown().front().owner, bench.window.get());
        }
    }

    void aRefusedMacByteKeepsPrinterInfoOpenAndExitSendsNothing() {
        Bench bench;
        test::SendDatagrams(bench.window->Listener()->Port(), kReply, 1);
        QTRY_COMPARE_WITH_TIMEOUT(bench.list->topLevelItemCount(), 1, 5000);
        bench.SelectRow(0);
        bool stayedOpen = false;
        auto watch = test::ModalWatch::For<CParamSetDlg>([&](CParamSetDlg* info) {
            // Field 1105 holds the sixth MAC byte; 300 is above 255.
            FindControl<QLineEdit>(info, 1105)->setText(QStringLiteral("300"));
            QTest::mouseClick(FindControl<QPushButton>(info, 1), Qt::LeftButton);
            QVERIFY(test::WaitForProgressJobs());
            stayedOpen = info->isVisible();
            // Button 2 closes the dialog without sending.
            QTest::mouseClick(FindControl<QPushButton>(info, 2), Qt::LeftButton);
            QVERIFY(test::WaitForProgressJobs());
        });
        bench.Click(CUDPSearchTabDlg::kSetButton);
        QVERIFY(stayedOpen);
        QCOMPARE(bench.Boxes(), QStringList{"ERROR: Please input each MAC byte as a number from 0 to 255"});
        QTest::qWait(3500);  // no repeated search after Exit
        QCOMPARE(bench.standIn.Requests().size(), std::size_t{0});
        QCOMPARE(bench.raw.ConnectionCount(), std::size_t{0});
        // The row found before the dialog stays listed.
        QCOMPARE(bench.list->topLevelItemCount(), 1);
    }

    // A screen reader reaches an address through its four parts, so each part
    // carries its field's label.
    void printerInfoNamesEveryAddressPartAfterItsLabel() {
        Bench bench;
        test::SendDatagrams(bench.window->Listener()->Port(), kReply, 1);
        QTRY_COMPARE_WITH_TIMEOUT(bench.list->topLevelItemCount(), 1, 5000);
        bench.SelectRow(0);
        QStringList names;
        auto watch = test::ModalWatch::For<CParamSetDlg>([&](CParamSetDlg* info) {
            for (int id : {CParamSetDlg::kIpAddress, CParamSetDlg::kSubnetMask, CParamSetDlg::kGateway}) {
                auto* field = FindControl<IpAddressEdit>(info, id);
                const auto labels = QAccessible::queryAccessibleInterface(field)->relations(QAccessible::Label);
                // "?" marks a field with no label or more than one, so the comparison fails with a
                // readable entry.
                names << (labels.size() == 1 ? labels.first().first->text(QAccessible::Name) : QStringLiteral("?"));
                for (int i = 0; i < 4; ++i)
                    names << QAccessible::queryAccessibleInterface(field->Field(i))->text(QAccessible::Name);
            }
            // Closing the modal dialog lets the Set click return.
            info->reject();
        });
        bench.Click(CUDPSearchTabDlg::kSetButton);
        QVERIFY(watch.Ran());
        QStringList expected;
        // For example "IP:" is followed by "IP: part 1" to "IP: part 4".
        for (const QString label : {"IP:", "Sub Mask:", "GateWay:"}) {
            expected << label;
            for (int i = 1; i <= 4; ++i) expected << QStringLiteral("%1 part %2").arg(label).arg(i);
        }
        QCOMPARE(names, expected);
    }

    void aBurstFillsTheTableAndNoMore() {
        Bench bench;
        const std::uint16_t port = bench.window->Listener()->Port();
        // Every datagram carries the same reply, yet each becomes its own row, up to the limit of
        // 1024.
        QCOMPARE(test::SendDatagrams(port, kReply, 1024), std::size_t{1024});
        QTRY_COMPARE_WITH_TIMEOUT(bench.page->FoundCount(), 1024, 5000);
        test::SendDatagrams(port, kReply, 1);  // the 1025th
        QTest::qWait(200);
        // The 1025th reply is dropped without a box.
        QCOMPARE(bench.page->FoundCount(), 1024);
        QCOMPARE(bench.list->topLevelItemCount(), 1024);
        QVERIFY(bench.Boxes().isEmpty());

        // A new search empties the list; later replies are listed again.
        bench.Click(CUDPSearchTabDlg::kSearchButton);
        QCOMPARE(bench.list->topLevelItemCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(bench.list->topLevelItemCount(), 1, 5000);
    }

    // Replies after the page is gone are dropped; a new page gets the next ones.
    void repliesWithoutAPageAreDropped() {
        Bench bench;
        const std::uint16_t port = bench.window->Listener()->Port();
        test::SendDatagrams(port, kReply, 50);
        // Whatever was queued for the old page goes with it; the next 50 arrive while no page
        // exists.
        bench.dialog.reset();  // possibly with deliveries still queued
        test::SendDatagrams(port, kReply, 50);
        QTest::qWait(200);
        bench.OpenDialog();
        // Neither batch reaches the new page.
        QCOMPARE(bench.list->topLevelItemCount(), 0);
        test::SendDatagrams(port, kReply, 2);
        QTRY_COMPARE_WITH_TIMEOUT(bench.list->topLevelItemCount(), 2, 5000);
    }

    void aSecondProgramThatCannotListenSaysSoOnThePage() {
        Bench first;
        MainWindowSources sources;
        sources.discovery.replyAddress = "127.0.0.1";
        // Both windows ask for the same address and port, so the second listener cannot bind and
        // reports "Address already in use".
        sources.discovery.replyPort = first.window->Listener()->Port();
        sources.discoveryListener = [](const DiscoverySettings& settings) {
            return std::make_unique<DiscoveryListener>(settings);
        };
        sources.localAddress = [] { return LocalAddress{"127.0.0.1", "127.0.0.1"}; };
        CMainDlg second(sources);
        const SearchContext context = second.PrinterSearchContext();
        CPrinterSetDlg dialog(second.Sender(), &second, &context);
        auto* notice = dialog.findChild<QLabel*>(QStringLiteral("replyPortNotice"));
        QVERIFY(notice);
        QVERIFY(notice->text().startsWith(
            "Printers cannot be listed: the port for their replies could not be opened: UDP port"));
        QVERIFY(notice->text().endsWith("Address already in use\nSearch Printers tries again."));
    }

    // The listener's wait fails later (through a poll that fails once asked
    // to): the page says so at once, and Search Printers starts it again.
    void aListenerThatFailsIsReportedAndRestartedBySearch() {
        // Shared with the poll replacement, which runs on the listener's side, so it is atomic.
        auto failNext = std::make_shared<std::atomic<bool>>(false);
        Bench bench(0, [failNext](MainWindowSources& sources) {
            sources.discoveryListener = [failNext](const DiscoverySettings& settings) {
                return std::make_unique<DiscoveryListener>(settings, [failNext](pollfd* fds, nfds_t count, int timeout) {
                    // exchange(false) clears the flag as it reads it, so exactly one poll fails
                    // and the listener started again later polls normally.
                    if (failNext->exchange(false)) {
                        errno = ENOMEM;
                        return -1;
                    }
                    return poll(fds, count, timeout);
                });
            };
        });
        bench.dialog->show();
        bench.dialog->Tabs()->setCurrentWidget(bench.page);
        QVERIFY(!bench.page->findChild<QLabel*>(QStringLiteral("replyPortNotice")));
        *failNext = true;
        test::SendDatagrams(bench.window->Listener()->Port(), kReply, 1);  // wakes it; its next wait fails
        QTRY_VERIFY_WITH_TIMEOUT(bench.page->findChild<QLabel*>(QStringLiteral("replyPortNotice")), 5000);
        auto* notice = bench.page->findChild<QLabel*>(QStringLiteral("replyPortNotice"));
        // ENOMEM appears as the system's text for that error.
        QCOMPARE(notice->text(), QStringLiteral("Printers are no longer listed: receiving their replies failed: "
                                                "Cannot allocate memory\nSearch Printers tries again."));
        QVERIFY(notice->isVisible());
        QVERIFY(!bench.window->Listener()->Running());

        bench.Click(CUDPSearchTabDlg::kSearchButton);
        // Checked straight after the click: Search starts the listener again and hides the notice
        // before any reply arrives.
        QVERIFY(bench.window->Listener()->Running());
        QVERIFY(notice->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(bench.list->topLevelItemCount(), 1, 5000);
        QCOMPARE(bench.Row(0), kRow);
    }

    // Replies that come in while the repeated search after "Printer Info" is
    // due stay listed with the answers to it; the rows from before go.
    void repliesDuringTheWaitAfterPrinterInfoStayListed() {
        Bench bench;
        test::SendDatagrams(bench.window->Listener()->Port(), kReply, 1);
        QTRY_COMPARE_WITH_TIMEOUT(bench.list->topLevelItemCount(), 1, 5000);
        bench.SelectRow(0);
        auto watch = test::ModalWatch::For<CParamSetDlg>(
            [&](CParamSetDlg* info) { QTest::mouseClick(FindControl<QPushButton>(info, 1), Qt::LeftButton); });
        bench.Click(CUDPSearchTabDlg::kSetButton);
        QVERIFY(watch.Ran());
        const PrinterCommand meanwhile = test::SearchReplyBytes({0, 26, 255, 9, 9, 9}, {255, 0, 0, 0}, {10, 0, 0, 1});
        test::SendDatagrams(bench.window->Listener()->Port(), meanwhile, 1);
        QTRY_COMPARE_WITH_TIMEOUT(bench.list->topLevelItemCount(), 2, 5000);
        // No request yet: the repeated search is still due.
        QCOMPARE(bench.standIn.Requests().size(), std::size_t{0});  // still waiting

        QTRY_VERIFY_WITH_TIMEOUT(bench.standIn.Requests().size() == 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(bench.list->topLevelItemCount(), 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(bench.page->FoundCount(), 2, 5000);
        QCOMPARE(bench.Row(0), QStringList({"0-26-255-9-9-9", "127.0.0.1", "255.0.0.0", "10.0.0.1"}));
        QCOMPARE(bench.Row(1), kRow);
        // Row 0 is the printer that answered during the wait.
        QCOMPARE(bench.page->FoundPrinter(0).Gateway(), std::string_view("10.0.0.1"));
    }

    // No adapter has an address and the host name gives only loopback: the
    // page says so under the list instead of searching from loopback.
    void aMachineWithoutAnAddressSaysSo() {
        Bench bench(0, [](MainWindowSources& sources) {
            sources.localAddress = [] { return LocalAddress{"", "0.0.0.0", true}; };
        });
        QCOMPARE(FindControl<QLabel>(bench.page, 1098)->text(), QStringLiteral("Local IP Address:0.0.0.0"));
        auto* notice = bench.page->findChild<QLabel*>(QStringLiteral("localAddressNotice"));
        QVERIFY(notice);
        QCOMPARE(notice->text(), QStringLiteral("No network adapter has an IPv4 address"));
        // A second, default Bench built alongside, whose page has an address and so no notice.
        QVERIFY(!Bench().page->findChild<QLabel*>(QStringLiteral("localAddressNotice")));
    }
};

// Provides main, which creates the QApplication and runs each private slot in turn.
QTEST_MAIN(UdpSearchTabDlgTest)
#include "udp_search_tab_dlg_test.moc"
