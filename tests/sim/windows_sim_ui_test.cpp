// The windows against the virtual printer on loopback, driven as an operator
// drives them: a settings page of each kind reaches it as its meaning and
// changes its stored state, "Printer Info" changes the addresses it answers
// the next search with, and the Download dialog's firmware and logos arrive
// as the file and as the pictures the Logo page previews.

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_dlg.h"
#include "app/printer_set_dlg.h"
#include "discovery/param_set_dlg.h"
#include "discovery/udp_search_tab_dlg.h"
#include "download/download_dlg.h"
#include "download/logo_tab_dlg.h"
#include "download/program_tab_dlg.h"
#include "settings/hot_time_dlg.h"
#include "settings/net_tab_dlg.h"
#include "settings/serial_tab_dlg.h"
#include "settings/wifi_tab_dlg.h"
#include "sim/printer_state.h"
#include "tests/download/bmp_fixture.h"
#include "tests/sim/sim_process.h"
#include "tests/sim/sim_window_ui.h"
#include "tests/support/key_typing_ui.h"
#include "tests/support/page_link_ui.h"
#include "tests/support/stand_in_printer.h"
#include "tests/support/window_shots_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/ip_address_edit_ui.h"
#include "widgets/message_box_ui.h"

using namespace kelvad;

namespace {

// A fresh folder per test under the test output, for the simulator's state
// file, its saved files and the files the test chooses.
QString TestFolder(const QString& name) {
    // Drives the application's windows against a simulator process the way an operator does. Each
    // action is checked three ways: the lines the simulator logs, the state file it writes and the
    // last message box the window shows. SimBench starts the simulator with a state file and a
    // save folder inside a fresh folder, waits for its ports and builds the main window on them.
    // The helpers click, type, choose entries and select rows, and they wait for the window's
    // progress jobs after each click. Each slot opens a printer-settings or download dialog on
    // that window, and ModalWatch answers the modal dialogs it raises.
    QDir dir(QStringLiteral(KELVAD_TEST_OUTPUT_DIR "/sim-windows/") + name);
    // Removing first means a state file or saved file from an earlier run cannot pass this run's
    // checks.
    dir.removeRecursively();
    QDir().mkpath(dir.path());
    return dir.path();
}

std::string MadeFolder(const QString& path) {
    // Creates the folder and returns its path, so the save folder exists before the simulator is
    // started with it.
    QDir().mkpath(path);
    return path.toStdString();
}

std::optional<sim::PrinterState> ReadState(const QString& path) {
    const auto bytes = test::ReadFile(path.toStdString());
    // When ReadFile yields nothing, the result is nullopt rather than an empty state.
    if (!bytes) return std::nullopt;
    return sim::PrinterState::FromJson(std::string(bytes->begin(), bytes->end()));
}

QString StateValue(const QString& path, const char* key) {
    const auto state = ReadState(path);
    // Placeholder texts instead of empty strings make a failed QCOMPARE show whether the file or
    // only the key was missing.
    if (!state) return QStringLiteral("<no state file>");
    return QString::fromStdString(state->Get(key).value_or("<unset>"));
}

// The simulator started on loopback with its search answered on loopback,
// and the main window pointed at both.
struct SimBench {
    // The options are built in a lambda inside the initializer list because SimProcess takes them
    // at construction. The lambda reads replyPort, statePath and savePath, which are already set
    // because they are declared above sim.
    explicit SimBench(const QString& folder, std::vector<std::string> extra = {})
        : statePath(folder + "/state.json"), savePath(folder + "/saved"), sim([&] {
              std::vector<std::string> options = {"--port",        "0",
                                                  "--search-port", "0",
                                                  "--reply-port",  std::to_string(replyPort),
                                                  "--mac",         "00:1A:FF:01:02:03",
                                                  "--mask",        "255.255.0.0",
                                                  "--gateway",     "10.1.0.1",
                                                  "--state-file",  statePath.toStdString(),
                                                  "--save-dir",    MadeFolder(savePath)};
              options.insert(options.end(), extra.begin(), extra.end());
              return options;
          }()) {
        const std::string tcpPort = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)");
        const std::string searchPort = sim.WaitFor("answering on UDP 127\\.0\\.0\\.1:(\\d+)");
        // If either port is missing the constructor returns with window null, and Ready() reports
        // false.
        if (tcpPort.empty() || searchPort.empty()) return;
        window = std::make_unique<CMainDlg>(test::SimWindowSources(static_cast<std::uint16_t>(std::stoi(searchPort)),
                                                                   replyPort,
                                                                   static_cast<std::uint16_t>(std::stoi(tcpPort))));
        test::PointAtSim(*window, static_cast<std::uint16_t>(std::stoi(tcpPort)));
        // Recording starts and the shown list is cleared here, so LastBox only sees boxes from
        // this bench; the destructor stops recording.
        MessageBox::StartRecording();
        MessageBox::ClearShown();
    }
    ~SimBench() { MessageBox::StopRecording(); }

    bool Ready() const { return window != nullptr; }
    QString LastBox() const {
        // Empty when no box has been shown since the last ClearShown; otherwise caption and text
        // are joined by "|", as in "SUCCESS|Set success".
        if (MessageBox::Shown().empty()) return {};
        return MessageBox::Shown().back().caption + "|" + MessageBox::Shown().back().text;
    }

    // Must stay declared above sim. Members are initialized in declaration order, and the sim's
    // option lambda reads this port, so moving it below sim would pass the simulator a port not
    // yet set.
    std::uint16_t replyPort = test::FreeUdpPort();
    QString statePath;
    QString savePath;
    test::SimProcess sim;
    std::unique_ptr<CMainDlg> window;
};

void Click(QWidget* root, int id) {
    QTest::mouseClick(FindControl<QPushButton>(root, id), Qt::LeftButton);
    // QVERIFY inside a helper only returns from the helper, so a failed wait is recorded but the
    // calling slot carries on.
    QVERIFY(test::WaitForProgressJobs());
}

void Retype(QWidget* root, int id, const QString& text) {
    auto* field = FindControl<QLineEdit>(root, id);
    field->setFocus(Qt::TabFocusReason);
    // Selecting all first makes the typed text replace the field's contents instead of adding to
    // them.
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Picks the entry as an operator does: opens the list and clicks the entry.
void Choose(QWidget* root, int id, int index) {
    auto* combo = FindControl<QComboBox>(root, id);
    combo->setFocus(Qt::TabFocusReason);
    // Home goes to the first entry and each Down moves one further. Index 0 takes only Home; index
    // 2 takes Home and two Downs.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
}

// Selects a row of a list by clicking it.
void ClickRow(QTreeWidget* list, int row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    // Scrolling first puts the item's visual rect inside the viewport, and the click is aimed at
    // that rect's centre.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QVERIFY(test::WaitForProgressJobs());
}

QImage Comparable(const QImage& image) {
    // Both sides are converted to one pixel format because QImage equality also depends on the
    // format, and a pixmap's image and a loaded PNG may differ in it.
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class WindowsSimTest : public QObject {
    Q_OBJECT
private slots:

    // One page of each kind: lists, a number field, text fields with a key,
    // address fields. Each Set is read back from what the printer shows and
    // what it stored.
    void settingsPagesChangeThePrinter() {
        const QString folder = TestFolder("settings");
        SimBench bench(folder);
        QVERIFY(bench.Ready());
        const SearchContext context = bench.window->PrinterSearchContext();
        CPrinterSetDlg dialog(bench.window->Sender(), bench.window.get(), &context);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The fields are filled by key presses, which go to the focused widget of the active
        // window, so the dialog must be active first.
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));

        // One settings page: how to find it, how to fill it, its Set button's id, the lines the
        // simulator must log in order, and the state-file keys and values it must store.
        struct Row {
            const char* name;
            std::function<QWidget*()> page;
            std::function<void(QWidget*)> fill;
            int setButton;
            QStringList lines;
            std::vector<std::pair<const char*, QString>> stored;
        };
        const Row rows[] = {
            {"serial",
             [&] { return dialog.findChild<CSerialDlg*>(); },
             [](QWidget* page) {
                 // Together the four choices must produce the logged line in this row; only data
                 // bits and handshake are also checked in the state file.
                 Choose(page, 1086, 0);
                 Choose(page, 1087, 2);
                 Choose(page, 1088, 1);
                 Choose(page, 1089, 2);
             },
             1091,
             {"Serial interface: data 7 bits, parity Even, stop 2 bits, handshake Hardware"},
             {{"serialDataBits", "7 bits"}, {"serialHandshake", "Hardware"}}},
            {"heat time",
             [&] { return dialog.findChild<CHotTimeDlg*>(); },
             [](QWidget* page) { Retype(page, 1081, "650"); },
             1082,
             {"Heat time: 650 µs"},
             {{"heatTimeMicroseconds", "650"}}},
            {"wifi",
             [&] { return dialog.findChild<CWifiTabDlg*>(); },
             [](QWidget* page) {
                 Retype(page, 1032, "Shop");
                 Choose(page, 1077, 1);
                 QTest::mouseClick(FindControl<QRadioButton>(page, 1035), Qt::LeftButton);
                 QVERIFY(test::WaitForProgressJobs());
                 Choose(page, 1038, 1);
                 // The 8-character key is what the logged line reports as "key of 8 bytes".
                 Retype(page, 1041, "secret12");
             },
             1037,
             {"Wi-Fi: SSID \"Shop\", security WPA2-PSK AES, key of 8 bytes, mode AP"},
             {{"wifiSsid", "\"Shop\""}, {"wifiSecurity", "WPA2-PSK AES"}, {"wifiMode", "AP"}}},
            {"ethernet",
             [&] { return dialog.findChild<CNetTabDlg*>(); },
             [](QWidget* page) {
                 FindControl<IpAddressEdit>(page, 1026)->Field(0)->setFocus(Qt::TabFocusReason);
                 // TypeKeys sends to whichever widget has focus, so the first address field is
                 // focused beforehand; each {Tab} moves on to the next field.
                 test::TypeKeys("10.0.0.5{Tab}255.255.255.0{Tab}10.0.0.1");
             },
             1028,
             {"IP address: 10.0.0.5", "Subnet mask: 255.255.255.0", "Default gateway: 10.0.0.1"},
             {{"ip", "10.0.0.5"}, {"subnetMask", "255.255.255.0"}, {"gateway", "10.0.0.1"}}},
        };
        // All rows run on one dialog and one simulator, so a row's state checks also see whatever
        // earlier rows stored.
        for (const Row& row : rows) {
            QWidget* page = row.page();
            QVERIFY2(page, row.name);
            dialog.Tabs()->setCurrentWidget(page);
            row.fill(page);
            // Cleared after filling, so a box raised while filling cannot pass as this Set's
            // result.
            MessageBox::ClearShown();
            Click(page, row.setButton);
            for (const QString& line : row.lines) {
                // The negative lookahead skips log lines that start with "The printer", so each
                // expected line is compared with the next line that is not one of those.
                QCOMPARE(QString::fromStdString(bench.sim.WaitFor("^tcp#\\d+ [0-9.:]+: ((?!The printer).*)$")), line);
            }
            QCOMPARE(bench.LastBox(), QStringLiteral("SUCCESS|Set success"));
            // The state file is read again for each key; wifiSsid is stored with its quotes, as
            // the logged line shows it.
            for (const auto& [key, value] : row.stored) QCOMPARE(StateValue(bench.statePath, key), value);
        }
    }

    // "Printer Info" on the listed printer: its new address and mask are
    // stored, and the search repeated after OK lists them.
    void printerInfoChangesWhatTheNextSearchFinds() {
        const QString folder = TestFolder("printer-info");
        SimBench bench(folder);
        QVERIFY(bench.Ready());
        const SearchContext context = bench.window->PrinterSearchContext();
        CPrinterSetDlg dialog(bench.window->Sender(), bench.window.get(), &context);
        auto* search = dialog.findChild<CUDPSearchTabDlg*>();
        dialog.show();
        dialog.Tabs()->setCurrentWidget(search);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* list = FindControl<QTreeWidget>(search, CUDPSearchTabDlg::kPrinterList);
        // Returns the four column texts only while the list has exactly one row, and an empty list
        // otherwise, so a polled comparison keeps waiting while the list is empty or holds more
        // rows.
        const auto row = [list] {
            QStringList texts;
            if (list->topLevelItemCount() == 1)
                for (int column = 0; column < 4; ++column) texts << list->topLevelItem(0)->text(column);
            return texts;
        };

        Click(search, CUDPSearchTabDlg::kSearchButton);
        QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItemCount(), 1, 5000);
        QCOMPARE(row(), (QStringList{"0-26-255-1-2-3", "127.0.0.1", "255.255.0.0", "10.1.0.1"}));
        ClickRow(list, 0);

        // Set only after the three fields are filled, so QVERIFY(typed) fails when the watch gave
        // up on the dialog.
        bool typed = false;
        // ModalWatch runs the lambda on the CParamSetDlg that the Set click opens; Ran() below
        // tells whether it appeared at all.
        auto watch = test::ModalWatch::For<CParamSetDlg>([&](CParamSetDlg* info) {
            info->activateWindow();
            // If the dialog cannot become active it is rejected, and typed stays false.
            if (!QTest::qWaitForWindowActive(info)) return info->reject();
            // The address field's typing is tested key by key on its own; here
            // the values only have to reach the printer, whichever window the
            // platform keeps active.
            FindControl<IpAddressEdit>(info, CParamSetDlg::kIpAddress)->SetText(QStringLiteral("127.0.0.9"));
            FindControl<IpAddressEdit>(info, CParamSetDlg::kSubnetMask)->SetText(QStringLiteral("255.255.255.0"));
            FindControl<IpAddressEdit>(info, CParamSetDlg::kGateway)->SetText(QStringLiteral("10.1.0.254"));
            typed = true;
            QTest::mouseClick(FindControl<QPushButton>(info, CParamSetDlg::kOkButton), Qt::LeftButton);
            QVERIFY(test::WaitForProgressJobs());
        });
        Click(search, CUDPSearchTabDlg::kSetButton);
        QVERIFY(watch.Ran());
        QVERIFY(typed);
        QCOMPARE(
            QString::fromStdString(bench.sim.WaitFor("tcp#\\d+ [0-9.:]+: (The printer's IP address is now [0-9.]+)")),
            QStringLiteral("The printer's IP address is now 127.0.0.9"));
        QCOMPARE(StateValue(bench.statePath, "ip"), QStringLiteral("127.0.0.9"));
        QCOMPARE(StateValue(bench.statePath, "subnetMask"), QStringLiteral("255.255.255.0"));
        QCOMPARE(StateValue(bench.statePath, "gateway"), QStringLiteral("10.1.0.254"));
        // No box is expected after OK; any success or error box fails this check.
        QVERIFY(bench.LastBox().isEmpty());

        // The page repeats the search by itself a few seconds after OK. The
        // list shows the address the answer came from; the mask and gateway
        // are the ones the answer carries.
        QTRY_COMPARE_WITH_TIMEOUT(row(), (QStringList{"0-26-255-1-2-3", "127.0.0.1", "255.255.255.0", "10.1.0.254"}),
                                  8000);
    }

    // Firmware: the saved image is the file. Logos: each saved picture is
    // the preview the Logo page shows for its row.
    void downloadsArriveAsTheFileAndThePreviews() {
        const QString folder = TestFolder("download");
        SimBench bench(folder);
        QVERIFY(bench.Ready());
        // The download dialog is built on the main window's sender and state, in the same way the
        // settings dialog is.
        CDownloadDlg dialog(bench.window->Sender(), {bench.window->State(), bench.window.get()}, bench.window.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        PrinterCommand image(300);
        // Each byte is i*7 cut to a byte (i=40 gives 280, stored as 24), so the saved copy is
        // compared against varied content.
        for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7);
        // Bytes 4 to 7 are set to 300, low byte first (44, 1, 0, 0), the size the simulator must
        // report as declared.
        image[4] = 300 & 0xFF;
        image[5] = 300 >> 8;
        image[6] = image[7] = 0;
        const QString firmware = folder + "/update.bin";
        QVERIFY(test::WriteFile(firmware.toStdString(), image));
        auto* program = dialog.findChild<CProgramTabDlg*>();
        // The chooser is replaced so the Select click picks up this path.
        program->SetFileChooser([&] { return firmware; });
        Click(program, CProgramTabDlg::kSelectButton);
        Click(program, CProgramTabDlg::kUpdateButton);
        QCOMPARE(QString::fromStdString(bench.sim.WaitFor("tcp#\\d+ [0-9.:]+: (Firmware image.*)")),
                 QStringLiteral("Firmware image: 300 bytes declared, 300 received"));
        // Waiting for the Saved line before reading the file makes sure the simulator has finished
        // writing it.
        QVERIFY(!bench.sim.WaitFor("tcp#\\d+ [0-9.:]+: Saved .*firmware-1.bin").empty());
        QCOMPARE(test::ReadFile((bench.savePath + "/firmware-1.bin").toStdString()), std::optional(image));
        // The firmware box has the caption "Set success" and the text "Update Firmware success",
        // unlike the SUCCESS caption of the settings pages.
        QCOMPARE(bench.LastBox(), QStringLiteral("Set success|Update Firmware success"));

        // A grey ramp inside a black frame, so dithering and padding show.
        const auto ramp = [](int width, int height) {
            return test::Bmp24(width, height, [=](int x, int y) {
                const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
                // Inside the frame the grey rises with x: for width 37, x=18 gives 18*255/37 =
                // 124.
                const auto grey = static_cast<std::uint8_t>(frame ? 0 : x * 255 / width);
                return Rgb{grey, grey, grey};
            });
        };
        const QStringList logos = {folder + "/wide.bmp", folder + "/small.bmp"};
        QVERIFY(test::WriteFile(logos[0].toStdString(), ramp(37, 20)));
        QVERIFY(test::WriteFile(logos[1].toStdString(), ramp(9, 30)));
        auto* logo = dialog.findChild<CLogoTabDlg*>();
        dialog.Tabs()->setCurrentWidget(logo);
        // Both paths come back from one chooser call, so one Add click lists two logos.
        logo->SetFileChooser([&] { return logos; });
        Click(logo, CLogoTabDlg::kAddButton);
        MessageBox::ClearShown();
        Click(logo, CLogoTabDlg::kDownloadButton);
        QCOMPARE(QString::fromStdString(bench.sim.WaitFor("tcp#\\d+ [0-9.:]+: (Logo 1 of 2: .*)")),
                 QStringLiteral("Logo 1 of 2: 40 x 24 dots"));
        QCOMPARE(QString::fromStdString(bench.sim.WaitFor("tcp#\\d+ [0-9.:]+: (Logo 2 of 2: .*)")),
                 QStringLiteral("Logo 2 of 2: 16 x 32 dots"));
        // Waiting for the second logo's Saved line makes sure both PNG files exist before they are
        // read.
        QVERIFY(!bench.sim.WaitFor("tcp#\\d+ [0-9.:]+: Saved .*logo-02.png").empty());
        QCOMPARE(bench.LastBox(), QStringLiteral("SUCCESS|Set success"));

        auto* list = FindControl<QTreeWidget>(logo, CLogoTabDlg::kLogoList);
        auto* preview = FindControl<QLabel>(logo, CLogoTabDlg::kPreview);
        QCOMPARE(list->topLevelItemCount(), 2);
        for (int row = 0; row < 2; ++row) {
            ClickRow(list, row);
            // The preview is filled after the row click, so it is polled until a pixmap appears.
            QTRY_VERIFY_WITH_TIMEOUT(!preview->pixmap().isNull(), 5000);
            const QImage shown = Comparable(preview->pixmap().toImage());
            // Row 0 reads logo-01.png: the number is row+1, padded to two digits with zeros.
            const QImage saved(bench.savePath + QStringLiteral("/logo-%1.png").arg(row + 1, 2, 10, QChar('0')));
            QVERIFY2(!saved.isNull(), qPrintable(QString::number(row)));
            // Sizes are compared first, so a size mismatch is reported as such rather than as
            // unequal images.
            QCOMPARE(Comparable(saved).size(), shown.size());
            QCOMPARE(Comparable(saved), shown);
        }
    }

    // A printer that resets the connection part-way: every window action
    // that sends reports its failure, never a success box.
    void aPrinterThatResetsPartWayIsNeverASuccess() {
        // Two values of --reset-after, each with its own folder, simulator and main window.
        for (const int after : {1, 5}) {
            const QString folder = TestFolder(QStringLiteral("reset-%1").arg(after));
            SimBench bench(folder, {"--reset-after", std::to_string(after)});
            QVERIFY(bench.Ready());
            QStringList failures;
            // Failures are collected rather than checked at once, so every action runs and all
            // boxes that are not errors are reported together. Each call clears the shown boxes
            // for the next action.
            const auto expectFailure = [&](const QString& what) {
                const QString box = bench.LastBox();
                if (!box.startsWith(QStringLiteral("ERROR|")))
                    failures << what + ": " + (box.isEmpty() ? "no box" : box);
                MessageBox::ClearShown();
            };
            {
                const SearchContext context = bench.window->PrinterSearchContext();
                CPrinterSetDlg dialog(bench.window->Sender(), bench.window.get(), &context);
                dialog.show();
                QVERIFY(QTest::qWaitForWindowExposed(&dialog));
                auto* heat = dialog.findChild<CHotTimeDlg*>();
                dialog.Tabs()->setCurrentWidget(heat);
                Retype(heat, 1081, "650");
                Click(heat, 1082);
                expectFailure("heat time Set");

                auto* search = dialog.findChild<CUDPSearchTabDlg*>();
                dialog.Tabs()->setCurrentWidget(search);
                auto* list = FindControl<QTreeWidget>(search, CUDPSearchTabDlg::kPrinterList);
                Click(search, CUDPSearchTabDlg::kSearchButton);
                QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItemCount(), 1, 5000);
                ClickRow(list, 0);
                // Self Test and Reboot are tried only with the first reset value.
                if (after == 1) {
                    Click(search, CUDPSearchTabDlg::kSelfTestButton);
                    expectFailure("Self Test");
                    Click(search, CUDPSearchTabDlg::kRebootButton);
                    expectFailure("Reboot Printer");
                }
                // This watch fills only the address and presses OK straight away.
                auto watch = test::ModalWatch::For<CParamSetDlg>([&](CParamSetDlg* info) {
                    FindControl<IpAddressEdit>(info, CParamSetDlg::kIpAddress)->SetText(QStringLiteral("127.0.0.9"));
                    QTest::mouseClick(FindControl<QPushButton>(info, CParamSetDlg::kOkButton), Qt::LeftButton);
                    QVERIFY(test::WaitForProgressJobs());
                });
                Click(search, CUDPSearchTabDlg::kSetButton);
                QVERIFY(watch.Ran());
                expectFailure("Printer Info OK");
            }
            CDownloadDlg download(bench.window->Sender(), {bench.window->State(), bench.window.get()},
                                  bench.window.get());
            download.show();
            QVERIFY(QTest::qWaitForWindowExposed(&download));
            // Every byte is 0x5A except bytes 4 to 7, which are set to 300 as in the download
            // test.
            PrinterCommand image(300, 0x5A);
            image[4] = 300 & 0xFF;
            image[5] = 300 >> 8;
            image[6] = image[7] = 0;
            const QString firmware = folder + "/update.bin";
            QVERIFY(test::WriteFile(firmware.toStdString(), image));
            auto* program = download.findChild<CProgramTabDlg*>();
            program->SetFileChooser([&] { return firmware; });
            Click(program, CProgramTabDlg::kSelectButton);
            Click(program, CProgramTabDlg::kUpdateButton);
            expectFailure("Program");

            const QStringList logos = {folder + "/logo.bmp"};
            // A 24 by 24 picture whose columns past 12 differ from the rest in the third colour
            // component.
            QVERIFY(test::WriteFile(logos[0].toStdString(), test::Bmp24(24, 24, [](int x, int) {
                                        return Rgb{0, 0, x > 12 ? std::uint8_t{255} : std::uint8_t{0}};
                                    })));
            auto* logo = download.findChild<CLogoTabDlg*>();
            download.Tabs()->setCurrentWidget(logo);
            logo->SetFileChooser([&] { return logos; });
            Click(logo, CLogoTabDlg::kAddButton);
            MessageBox::ClearShown();
            Click(logo, CLogoTabDlg::kDownloadButton);
            expectFailure("Logo");
            // One check at the end lists every action that did not end in an ERROR box, prefixed
            // with the reset value.
            QVERIFY2(failures.isEmpty(),
                     qPrintable(QStringLiteral("reset after %1: ").arg(after) + failures.join("; ")));
        }
    }
};

QTEST_MAIN(WindowsSimTest)
#include "windows_sim_ui_test.moc"
