// The windows against the virtual printer on loopback: a Set on a settings
// page reaches it as its meaning, and the Search Printer page lists it with
// the MAC address, mask and gateway it was started with.

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "app/main_dlg.h"
#include "app/printer_set_dlg.h"
#include "discovery/udp_search_tab_dlg.h"
#include "settings/base_tab_dlg.h"
#include "tests/sim/sim_process.h"
#include "tests/sim/sim_window_ui.h"
#include "tests/support/page_link_ui.h"
#include "tests/support/stand_in_printer.h"
#include "widgets/controls_ui.h"
#include "widgets/message_box_ui.h"

using namespace kelvad;

// Starts the virtual printer as a separate process on ports it picks itself, builds the main
// window on the ports it reports, and drives one printer-settings dialog through a Set, a search
// and a click on the found printer. Each step is checked against the lines the simulator logs,
// read back in order through WaitFor, and against the search list's row. Message boxes are
// recorded from before the dialog opens until the end.
class SimWindowsTest : public QObject {
    Q_OBJECT
private slots:

    void pagesReachTheVirtualPrinterAndTheSearchListsIt() {
        // The reply port is picked here because both sides need it before either starts: the
        // simulator sends search answers to it and the window's sources listen on it.
        const std::uint16_t replyPort = test::FreeUdpPort();
        test::SimProcess sim({"--port", "0", "--search-port", "0", "--reply-port", std::to_string(replyPort), "--mac",
                              "00:1A:FF:01:02:03", "--mask", "255.255.0.0", "--gateway", "10.1.0.1"});
        // Port 0 lets the simulator choose its TCP and search ports; WaitFor returns the capture
        // group from its log, and an empty string means the line never came.
        const std::string tcpPort = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)");
        const std::string searchPort = sim.WaitFor("answering on UDP 127\\.0\\.0\\.1:(\\d+)");
        QVERIFY(!tcpPort.empty() && !searchPort.empty());

        CMainDlg window(test::SimWindowSources(static_cast<std::uint16_t>(std::stoi(searchPort)), replyPort,
                                               static_cast<std::uint16_t>(std::stoi(tcpPort))));
        test::PointAtSim(window, static_cast<std::uint16_t>(std::stoi(tcpPort)));
        MessageBox::StartRecording();

        const SearchContext context = window.PrinterSearchContext();
        CPrinterSetDlg dialog(window.Sender(), &window, &context);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        auto* base = dialog.findChild<CBaseTabDlg*>();
        QVERIFY(base);
        // The base page is sent as it opens, unfilled, so the logged line is the simulator's
        // reading of the values the page starts with.
        QTest::mouseClick(FindControl<QPushButton>(base, 1024), Qt::LeftButton);
        QVERIFY(test::WaitForProgressJobs());
        QCOMPARE(QString::fromStdString(sim.WaitFor("^tcp#\\d+ [0-9.:]+: (Base settings: .*)$")),
                 QStringLiteral("Base settings: 19200 baud, no parity, code page CHINESE, Font-A, cutter on, "
                                "buzzer on, cash drawer on, 48 characters per line, density Normal, auto reprint off, "
                                "buzzer after print off"));

        auto* search = dialog.findChild<CUDPSearchTabDlg*>();
        QVERIFY(search);
        dialog.Tabs()->setCurrentWidget(search);
        auto* list = FindControl<QTreeWidget>(search, CUDPSearchTabDlg::kPrinterList);
        QTest::mouseClick(FindControl<QPushButton>(search, CUDPSearchTabDlg::kSearchButton), Qt::LeftButton);
        QVERIFY(test::WaitForProgressJobs());
        // Search answers arrive asynchronously, so the row count is polled for up to 5000 ms.
        QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItemCount(), 1, 5000);
        QStringList row;
        for (int column = 0; column < 4; ++column) row << list->topLevelItem(0)->text(column);
        // The first column shows each MAC byte in decimal, joined by dashes: 00:1A:FF:01:02:03
        // becomes 0-26-255-1-2-3.
        QCOMPARE(row, (QStringList{"0-26-255-1-2-3", "127.0.0.1", "255.255.0.0", "10.1.0.1"}));

        // The row is made current before the click so the action goes to that printer.
        list->setCurrentItem(list->topLevelItem(0));
        QTest::mouseClick(FindControl<QPushButton>(search, 1096), Qt::LeftButton);
        QVERIFY(test::WaitForProgressJobs());
        QCOMPARE(QString::fromStdString(sim.WaitFor("^tcp#\\d+ [0-9.:]+: (Self.*)$")), QStringLiteral("Self test"));
        MessageBox::StopRecording();
    }
};

QTEST_MAIN(SimWindowsTest)
#include "sim_windows_ui_test.moc"
