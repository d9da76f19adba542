// A profile saved from the windows applies byte for byte from the command
// line: the Set Printer pages are filled by keyboard and every Set button is
// pressed against one virtual printer, the dialog saves its profile, and
// "kelvad-printer apply" sends that profile to a fresh virtual printer. Both
// printers receive the same bytes, page by page (the command line sends the
// pages that move the printer last), and store the same state.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/main_dlg.h"
#include "app/printer_set_dlg.h"
#include "settings/profile_save_dlg.h"
#include "tests/sim/sim_process.h"
#include "tests/sim/sim_window_ui.h"
#include "tests/support/key_typing_ui.h"
#include "tests/support/page_link_ui.h"
#include "tests/support/recording_relay.h"
#include "tests/support/run_program.h"
#include "tests/support/stand_in_printer.h"
#include "tests/support/window_shots_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/ip_address_edit_ui.h"
#include "widgets/message_box_ui.h"

using namespace kelvad;

namespace {

QString TestFolder(const QString& name) {
    QDir dir(QStringLiteral(KELVAD_TEST_OUTPUT_DIR "/sim-profile/") + name);
    dir.removeRecursively();
    QDir().mkpath(dir.path());
    return dir.path();
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The virtual printer's stored state with its keys sorted: it keeps them in
// the order they were first set, and the two sides set them in another order.
QByteArray StateOf(const QString& path) {
    const QJsonDocument state = QJsonDocument::fromJson(FileBytes(path));
    return state.isObject() ? QJsonDocument(state.object()).toJson() : FileBytes(path);
}

bool WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A virtual printer on loopback with a relay in front that keeps what it was sent.
struct RecordedSim {
    explicit RecordedSim(const QString& stateFile)
        : sim({"--port", "0", "--no-search", "--state-file", stateFile.toStdString()}) {
        const std::string port = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)");
        if (!port.empty()) relay = std::make_unique<test::RecordingRelay>(static_cast<std::uint16_t>(std::stoi(port)));
    }
    test::SimProcess sim;
    std::unique_ptr<test::RecordingRelay> relay;
};

// A character beyond ASCII comes as a keyboard layout or input method
// delivers it: a key event carrying just its text.
void Retype(QWidget* page, int id, const QString& text) {
    auto* field = FindControl<QLineEdit>(page, id);
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(field, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// Picks the entry as an operator does at the keyboard.
void Choose(QWidget* page, int id, int index) {
    auto* list = FindControl<QComboBox>(page, id);
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(list, Qt::Key_Down);
}

// Space on a focused check box or radio button.
void Press(QWidget* page, int id) {
    auto* button = FindControl<QAbstractButton>(page, id);
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
}

struct PageFill {
    const char* name;  // the page's section in the profile
    int tab;
    std::function<void(QWidget*)> fill;
    std::vector<int> setButtons;  // in the order the page's commands go
};

}  // namespace

class ProfileSimTest : public QObject {
    Q_OBJECT
private slots:

    // Keys and PINs in the file, or left out and given to the command line
    // from files, as a script would.
    void savedProfileAppliesByteForByteFromTheCommandLine_data() {
        QTest::addColumn<bool>("secretsInFile");
        QTest::newRow("keys and PINs in the file") << true;
        QTest::newRow("keys and PINs from files") << false;
    }
    void savedProfileAppliesByteForByteFromTheCommandLine() {
        QFETCH(bool, secretsInFile);
        const QString folder = TestFolder(secretsInFile ? "secrets-in-file" : "secrets-from-files");
        RecordedSim windowSide(folder + "/window-state.json");
        RecordedSim lineSide(folder + "/line-state.json");
        QVERIFY(windowSide.relay && lineSide.relay);

        CMainDlg window(test::SimWindowSources(test::FreeUdpPort(), test::FreeUdpPort(), windowSide.relay->Port()));
        test::PointAtSim(window, windowSide.relay->Port());
        MessageBox::StartRecording();
        CPrinterSetDlg dialog(window.Sender(), &window);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));

        const std::vector<PageFill> pages = {
            {"base",
             0,
             [](QWidget* p) {
                 Choose(p, 1015, 5);
                 Choose(p, 1013, 17);
                 Press(p, 1021);
                 Press(p, 1023);
             },
             {1024}},
            {"ethernet",
             1,
             [](QWidget* p) {
                 FindControl<IpAddressEdit>(p, 1026)->Field(0)->setFocus(Qt::TabFocusReason);
                 QVERIFY(test::TypeKeys("10.0.0.5{Tab}255.255.0.0{Tab}10.0.0.1"));
                 const char* mac[] = {"0", "26", "255", "1", "2", "3"};
                 const int ids[] = {1031, 1034, 1035, 1036, 1037, 1038};
                 for (int i = 0; i < 6; ++i) Retype(p, ids[i], QString::fromLatin1(mac[i]));
                 Choose(p, 1027, 2);
             },
             {1028, 1029, 1030}},
            {"wifi",
             2,
             [](QWidget* p) {
                 Retype(p, 1032, QStringLiteral("Caf\u00e9 #1"));
                 Choose(p, 1077, 1);
                 Press(p, 1035);
                 Choose(p, 1038, 1);
                 Retype(p, 1041, QStringLiteral("secret12"));
             },
             {1037}},
            {"black-mark",
             3,
             [](QWidget* p) {
                 Retype(p, 1078, QStringLiteral("20"));
                 Retype(p, 1046, QStringLiteral("5"));
                 Retype(p, 1047, QStringLiteral("3"));
                 Retype(p, 1048, QStringLiteral("4"));
             },
             {1045, 1049, 1050, 1051}},
            {"vxm",
             4,
             [](QWidget* p) {
                 Choose(p, 1054, 4);
                 Retype(p, 1060, QStringLiteral("10"));
                 Retype(p, 1063, QStringLiteral("Dev"));
                 Retype(p, 1064, QStringLiteral("1234"));
                 Retype(p, 1049, QStringLiteral("M1"));
                 Retype(p, 1052, QStringLiteral("SN9"));
             },
             {1062, 1066, 1067}},
            {"heat-time", 5, [](QWidget* p) { Retype(p, 1081, QStringLiteral("555")); }, {1082}},
            {"barcode-2d", 6, [](QWidget* p) { Choose(p, 1083, 1); }, {1084}},
            {"serial-interface",
             7,
             [](QWidget* p) {
                 Choose(p, 1086, 0);
                 Choose(p, 1087, 2);
                 Choose(p, 1088, 1);
                 Choose(p, 1089, 2);
             },
             {1091}},
            {"emulation", 9, [](QWidget* p) { Choose(p, 1109, 3); }, {1102, 1103, 1104, 1105, 1106, 1112}},
            {"sequence", 10, [](QWidget* p) { Retype(p, 1161, QStringLiteral("AB")); }, {1160}},
        };
        std::size_t presses = 0;
        for (const PageFill& page : pages) {
            QWidget* tab = dialog.Tabs()->widget(page.tab);
            dialog.Tabs()->setCurrentWidget(tab);
            page.fill(tab);
            for (int id : page.setButtons) {
                MessageBox::ClearShown();
                QTest::mouseClick(FindControl<QPushButton>(tab, id), Qt::LeftButton);
                QVERIFY(test::WaitForProgressJobs());
                QCOMPARE(MessageBox::Shown().size(), std::size_t{1});
                QCOMPARE(MessageBox::Shown().back().text, QStringLiteral("Set success"));
                ++presses;
            }
        }
        const auto byButton = windowSide.relay->WaitForConnections(presses);
        QCOMPARE(byButton.size(), presses);

        const QString profile = folder + "/shop.kprofile";
        dialog.SetSaveFileChooser([&](const QString&) { return profile; });
        auto saveWatch = test::ModalWatch::For<CProfileSaveDlg>([&](CProfileSaveDlg* save) {
            // Ethernet starts unticked: this printer's own address goes in only when asked for.
            auto* ethernet = save->findChild<QCheckBox*>(QStringLiteral("profilePage1"));
            ethernet->setFocus(Qt::TabFocusReason);
            QTest::keyClick(ethernet, Qt::Key_Space);
            auto* secrets = save->findChild<QCheckBox*>(QStringLiteral("includeSecrets"));
            secrets->setFocus(Qt::TabFocusReason);
            if (secretsInFile) QTest::keyClick(secrets, Qt::Key_Space);
            QTest::keyClick(secrets, Qt::Key_Return);
        });
        MessageBox::ClearShown();
        dialog.SaveProfile();
        QVERIFY(saveWatch.Ran());
        QVERIFY(MessageBox::Shown().empty());
        QVERIFY(QFile::exists(profile));

        QCOMPARE(FileBytes(profile).contains("secret12"), secretsInFile);
        std::vector<std::string> command = {KELVAD_BIN_DIR "/kelvad-printer",
                                            "apply",
                                            profile.toStdString(),
                                            "--link",
                                            "tcp://127.0.0.1:" + std::to_string(lineSide.relay->Port()),
                                            "--json"};
        if (!secretsInFile) {
            QVERIFY(WriteText(folder + "/key", "secret12"));
            QVERIFY(WriteText(folder + "/pin", "1234"));
            command.insert(command.end(), {"--key-file", (folder + "/key").toStdString(), "--pin-file",
                                           (folder + "/pin").toStdString()});
        }
        const test::ProgramRun run = test::RunProgram(command);
        QVERIFY2(run.status == 0, (run.out + run.err).c_str());
        const auto byPage = lineSide.relay->WaitForConnections(pages.size());
        QCOMPARE(byPage.size(), pages.size());

        // The window sent each Set button on its own; the command line sends
        // each page's commands in one go, Wi-Fi and Ethernet after the rest.
        std::map<std::string, PrinterCommand> windowBytes;
        std::size_t next = 0;
        for (const PageFill& page : pages) {
            PrinterCommand& bytes = windowBytes[page.name];
            for (std::size_t k = 0; k < page.setButtons.size(); ++k, ++next) {
                bytes.insert(bytes.end(), byButton[next].begin(), byButton[next].end());
            }
        }
        const QJsonArray sentPages =
            QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object().value("pages").toArray();
        QStringList order;
        for (const QJsonValue& name : sentPages) order << name.toString();
        QCOMPARE(order, (QStringList{"base", "black-mark", "vxm", "heat-time", "barcode-2d", "serial-interface",
                                     "emulation", "sequence", "wifi", "ethernet"}));
        std::map<std::string, std::string> lineBytes;
        for (std::size_t i = 0; i < byPage.size(); ++i) {
            const std::string name = order.value(static_cast<qsizetype>(i)).toStdString();
            lineBytes[name] = ToHex(byPage[i]);
            QCOMPARE(lineBytes[name], ToHex(windowBytes[name]));
        }
        QCOMPARE(lineBytes["base"], std::string("1F 73 05 01 00 00 00 00 0F 00 00 1F 72 01 1F 74 00"));
        QCOMPARE(lineBytes["wifi"],
                 std::string("1F 77 08 43 61 66 C3 A9 20 23 31 03 01 08 73 65 63 72 65 74 31 32 01"));
        QCOMPARE(lineBytes["heat-time"], std::string("1F 68 01 2B 02 1F 68 00 2B 02"));
        QCOMPARE(lineBytes["ethernet"], std::string("1F 69 0A 00 00 05 1F 25 00 FF FF 00 00 1F 25 01 0A 00 00 01 "
                                                    "1F 6D 00 1A FF 01 02 03 1F 70 01 00 01"));
        QTRY_COMPARE_WITH_TIMEOUT(StateOf(folder + "/line-state.json"), StateOf(folder + "/window-state.json"), 5000);
        MessageBox::StopRecording();
    }
};

QTEST_MAIN(ProfileSimTest)
#include "profile_sim_ui_test.moc"
