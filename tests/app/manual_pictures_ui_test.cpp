// The pictures of the user manual: every window and page as an operator meets
// it, on a desk of stand-ins (a port list with serial, parallel and Ethernet
// entries, two print queues, a USB printer, network printers answering the
// search). Each picture is checked to show what the manual says it shows, then
// saved as <KELVAD_TEST_OUTPUT_DIR>/manual/<name>.png, from where
// scripts/manual_pictures.sh copies it into docs/manual/. The settings profile
// the pictures save is kept there too (shop.kprofile): the script checks the
// manual's example of the file format against it.
//
// As root the test moves into a network namespace of its own, where the
// printers answer from 192.168.1.x addresses on its loopback device, as on a
// shop's network; otherwise they answer from 127.0.0.x.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <optional>

#include "app/main_dlg.h"
#include "app/printer_set_dlg.h"
#include "discovery/param_set_dlg.h"
#include "discovery/udp_search_tab_dlg.h"
#include "download/download_dlg.h"
#include "download/logo_tab_dlg.h"
#include "download/program_tab_dlg.h"
#include "link/ethernet_dlg.h"
#include "link/lpt_config_dlg.h"
#include "link/serial_config_dlg.h"
#include "settings/base_tab_dlg.h"
#include "settings/profile_save_dlg.h"
#include "settings/profile_secrets_dlg.h"
#include "tests/support/loopback_printer.h"
#include "tests/support/page_link_ui.h"
#include "tests/support/run_program.h"
#include "tests/support/stand_in_printer.h"
#include "tests/support/temp_machine_settings.h"
#include "tests/support/window_shots_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/ip_address_edit_ui.h"
#include "widgets/message_box_ui.h"
#include "widgets/printer_sender_ui.h"
#include "widgets/progress_dialog_ui.h"

using namespace kelvad;
using test::ModalWatch;

namespace {

const Ipv4Octets kMask{255, 255, 255, 0};
const Ipv4Octets kGateway{192, 168, 1, 1};
const MacBytes kMacs[] = {{0, 26, 255, 1, 2, 3}, {0, 26, 255, 1, 2, 4}, {0, 26, 255, 1, 2, 5}};

// Where this computer and the printers that answer the search are.
struct Network {
    std::string local = "127.0.0.1";
    std::string printers[3] = {"127.0.0.1", "127.0.0.2", "127.0.0.3"};
};
Network network;

std::string IpTool() {
    for (const char* path : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"}) {
        if (::access(path, X_OK) == 0) return path;
    }
    return {};
}

// A network namespace of this process's own (it ends with the process), whose
// loopback device carries a shop's addresses. false, in the namespace it
// started in, when it cannot be had.
bool MoveIntoShopNetwork() {
    const std::string ip = IpTool();
    if (::geteuid() != 0 || ip.empty()) return false;
    const int original = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    if (original < 0) return false;
    if (::unshare(CLONE_NEWNET) != 0) {
        ::close(original);
        return false;
    }
    const Network shop{"192.168.1.20", {"192.168.1.50", "192.168.1.51", "192.168.1.52"}};
    bool ready = test::RunProgram({ip, "link", "set", "lo", "up"}).status == 0;
    for (const std::string& address : {shop.local, shop.printers[0], shop.printers[1], shop.printers[2]}) {
        ready = ready && test::RunProgram({ip, "addr", "add", address + "/32", "dev", "lo"}).status == 0;
    }
    if (ready) {
        network = shop;
    } else {
        ::setns(original, CLONE_NEWNET);
    }
    ::close(original);
    return ready;
}

// A search answer sent from `source`, as a printer at that address sends it.
bool AnswerFrom(const std::string& source, std::uint16_t replyPort, const PrinterCommand& reply) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(replyPort);
    ::inet_pton(AF_INET, network.local.c_str(), &to.sin_addr);
    const bool sent = ::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) == 0 &&
                      ::sendto(fd, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
                          static_cast<ssize_t>(reply.size());
    ::close(fd);
    return sent;
}

// A firmware image of `size` bytes that passes the file check: its length at offset 4.
QByteArray FirmwareImage(int size) {
    QByteArray image(size, '\x5A');
    for (int i = 0; i < 4; ++i) image[4 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    return image;
}

template <class T>
T* Control(const QWidget* window, int id) {
    T* control = FindControl<T>(window, id);
    if (!control) qFatal("control %d missing", id);
    return control;
}

// The main window on a desk of stand-ins. Files the windows are given live in
// a scratch folder that is the working directory, so the pictures show short
// paths that are the same at every run.
struct Desk {
    Desk() {
        QDir::setCurrent(scratch.path());
        MainWindowSources sources;
        sources.portEntries = [] {
            return std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/lp0", "Ethernet"};
        };
        sources.printQueues = [] { return std::vector<std::string>{"receipts", "kitchen"}; };
        sources.findUsbPrinter = [] { return std::optional<std::string>("/dev/usb/lp0"); };
        sources.discovery.destinationAddress = network.printers[0];
        sources.discovery.destinationPort = standIn.Port();
        sources.discovery.sourcePort = 0;
        sources.discovery.replyAddress = network.local;
        sources.discovery.replyPort = replyPort;
        sources.discovery.printerPort = printer.Port();
        sources.discoveryListener = [](const DiscoverySettings& settings) {
            return std::make_unique<DiscoveryListener>(settings);
        };
        sources.localAddress = [] { return LocalAddress{network.local, network.local}; };
        window = std::make_unique<CMainDlg>(sources);
        if (window->QueueListPending()) {
            QSignalSpy filled(window.get(), &CMainDlg::queueListFilled);
            filled.wait(5000);
        }
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) qFatal("the main window did not show");
    }
    ~Desk() { QDir::setCurrent(QDir::tempPath()); }

    // The link every page sends over: Ethernet to the loopback printer.
    void PointAtPrinter(std::uint16_t port) {
        window->State().link = {LinkKind::Ethernet, kEthernetPortText};
        window->State().printerIpAddress = "127.0.0.1";
        window->State().tcp.port = port;
        window->State().tcp.receiveTimeoutMs = 1000;
    }

    void SelectPort(const QString& entry) {
        auto* list = Control<QComboBox>(window.get(), CMainDlg::kPortList);
        list->setCurrentIndex(list->findText(entry));
        QCOMPARE(list->currentText(), entry);
    }
    // A send it starts has ended when this returns.
    void Click(QWidget* root, int id) {
        QTest::mouseClick(Control<QAbstractButton>(root, id), Qt::LeftButton);
        QVERIFY(test::WaitForProgressJobs());
    }

    bool WriteFile(const QString& path, const QByteArray& content) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    QTemporaryDir scratch;
    std::uint16_t replyPort = test::FreeUdpPort();
    test::StandInPrinter standIn{network.printers[0], 0, replyPort, test::SearchReplyBytes(kMacs[0], kMask, kGateway)};
    test::LoopbackPrinter printer;
    std::unique_ptr<CMainDlg> window;
};

// The main window's link to a printer that is switched off after it has taken
// its first command: every later send is refused, as by a printer that is gone.
class GoneAfterFirstSend : public PrinterSender {
public:
    explicit GoneAfterFirstSend(CMainDlg& window) : window_(window) {}

protected:
    void StartSend(const PrinterCommand& command, bool notify, const QObject* receiver, Done done) override {
        if (sends_++ == 1) window_.State().tcp.port = gone_.Port();
        window_.Sender().Send(command, notify, receiver, std::move(done));
    }

private:
    CMainDlg& window_;
    test::RefusingPort gone_;
    int sends_ = 0;
};

// Saves `window` for the manual once its layout has caught up with the last
// change (a new label text is laid out by a posted event).
bool Shot(QWidget* window, const char* name) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return test::SaveWindowShot(window, QString::fromLatin1(name));
}
#define SHOT(window, name) QVERIFY2(Shot((window), (name)), name)

}  // namespace

class ManualPicturesTest : public QObject {
    Q_OBJECT
private slots:

    void initTestCase() {
        // The manual's pictures go to a folder of their own beside the other tests' pictures.
        QString base = qEnvironmentVariable("KELVAD_TEST_OUTPUT_DIR");
        if (base.isEmpty()) base = QStringLiteral(KELVAD_TEST_OUTPUT_DIR);
        qputenv("KELVAD_TEST_OUTPUT_DIR", QDir(base).filePath(QStringLiteral("manual")).toLocal8Bit());
        // Byte counts as an English reader expects them: 1,048,576.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        if (!MoveIntoShopNetwork()) qInfo("not root: the printers answer from loopback addresses");
    }

    void init() { MessageBox::StartRecording(); }
    void cleanup() { MessageBox::StopRecording(); }

    void mainWindowWithEachKindOfLink() {
        Desk desk;
        QWidget* window = desk.window.get();
        QVERIFY(Control<QRadioButton>(window, CMainDlg::kUsbRadio)->isEnabled());
        QCOMPARE(Control<QComboBox>(window, CMainDlg::kQueueList)->count(), 2);

        desk.SelectPort("/dev/ttyUSB0");
        SHOT(window, "main-window-serial");
        desk.SelectPort("Ethernet");
        SHOT(window, "main-window-ethernet");
        desk.Click(window, CMainDlg::kDriverRadio);
        QVERIFY(!Control<QPushButton>(window, CMainDlg::kConfigPortButton)->isEnabled());
        SHOT(window, "main-window-print-queue");
    }

    void configPortDialogs() {
        Desk desk;
        // The serial settings dialog as "Config Port" shows it for a port at 9600 8N1.
        {
            CSerialConfigDlg dialog(desk.window.get(), QStringLiteral("/dev/ttyUSB0"), SerialPortConfig{});
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QCOMPARE(Control<QComboBox>(&dialog, CSerialConfigDlg::kBaudRateList)->currentText(),
                     QStringLiteral("9600"));
            SHOT(&dialog, "config-port-serial");
        }
        {
            desk.SelectPort("Ethernet");
            desk.window->State().printerIpAddress = "192.168.1.50";
            ModalWatch watch = ModalWatch::For<CEthernettDlg>([&](CEthernettDlg* dialog) {
                SHOT(dialog, "config-port-printer-ip");
                dialog->reject();
            });
            desk.Click(desk.window.get(), CMainDlg::kConfigPortButton);
            QVERIFY(watch.Ran());
        }
        {
            test::TempMachineSettings settings;
            settings.Write("TransmissionRetryTimeout=45\n");
            desk.SelectPort("/dev/lp0");
            QString shown;
            ModalWatch watch = ModalWatch::For<CLptConfigDlg>([&](CLptConfigDlg* dialog) {
                shown = Control<QLineEdit>(dialog, CLptConfigDlg::kTimeoutField)->text();
                SHOT(dialog, "config-port-parallel");
                dialog->reject();
            });
            desk.Click(desk.window.get(), CMainDlg::kConfigPortButton);
            QVERIFY(watch.Ran());
            QCOMPARE(shown, QStringLiteral("45"));
        }
        QVERIFY(MessageBox::Shown().empty());
    }

    void everySetPrinterPageAndPrinterInfo() {
        Desk desk;
        desk.PointAtPrinter(desk.printer.Port());
        const SearchContext context = desk.window->PrinterSearchContext();
        CPrinterSetDlg dialog(desk.window->Sender(), desk.window.get(), &context);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        const char* const names[] = {"set-printer-base",       "set-printer-ethernet", "set-printer-wifi",
                                     "set-printer-black-mark", "set-printer-vxm",      "set-printer-heat-time",
                                     "set-printer-2d-barcode", "set-printer-serial",   "set-printer-search",
                                     "set-printer-emulation",  "set-printer-sequence"};
        QTabWidget* tabs = dialog.Tabs();
        QCOMPARE(tabs->count(), int(std::size(names)));
        auto* search = dialog.findChild<CUDPSearchTabDlg*>();
        QVERIFY(search);
        auto* list = Control<QTreeWidget>(search, CUDPSearchTabDlg::kPrinterList);
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            if (tabs->widget(i) == search) {
                // The first printer answers the page's own request; two more
                // on the same network answer it too.
                desk.Click(search, CUDPSearchTabDlg::kSearchButton);
                QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItemCount(), 1, 5000);
                for (int a = 1; a < 3; ++a) {
                    QVERIFY(AnswerFrom(network.printers[a], desk.replyPort,
                                       test::SearchReplyBytes(kMacs[a], kMask, kGateway)));
                    QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItemCount(), a + 1, 5000);
                }
                QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("0-26-255-1-2-4"));
                QCOMPARE(list->topLevelItem(2)->text(1), QString::fromStdString(network.printers[2]));
                list->setCurrentItem(list->topLevelItem(0));
            }
            SHOT(&dialog, names[i]);
        }

        // "Set" with the first printer selected opens Printer Info with what it reported.
        QString shownIp;
        ModalWatch watch = ModalWatch::For<CParamSetDlg>([&](CParamSetDlg* info) {
            shownIp = Control<IpAddressEdit>(info, CParamSetDlg::kIpAddress)->Text();
            SHOT(info, "printer-info");
            info->reject();
        });
        desk.Click(search, CUDPSearchTabDlg::kSetButton);
        QVERIFY(watch.Ran());
        QCOMPARE(shownIp, QString::fromStdString(network.printers[0]));
        QVERIFY(MessageBox::Shown().empty());
        QCOMPARE(desk.printer.ConnectionCount(), std::size_t{0});
    }

    void downloadPagesWithAFirmwareAndLogos() {
        Desk desk;
        QVERIFY(desk.WriteFile("firmware/printer-v2.bin", FirmwareImage(262144)));
        const QString bmpSuite = QStringLiteral(KELVAD_SOURCE_DIR "/tests/data/bmpsuite/g/");
        const QPair<QString, QString> logos[] = {
            {"rgb24.bmp", "logos/shop.bmp"}, {"pal1.bmp", "logos/coupon.bmp"}, {"pal8.bmp", "logos/thanks.bmp"}};
        for (const auto& [from, to] : logos) {
            QFile source(bmpSuite + from);
            QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(source.fileName()));
            QVERIFY(desk.WriteFile(to, source.readAll()));
        }

        CDownloadDlg dialog(desk.window->Sender(), {desk.window->State(), desk.window.get()}, desk.window.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* program = dialog.findChild<CProgramTabDlg*>();
        program->SetFileChooser([] { return QStringLiteral("firmware/printer-v2.bin"); });
        desk.Click(program, CProgramTabDlg::kSelectButton);
        QVERIFY(Control<QPushButton>(program, CProgramTabDlg::kUpdateButton)->isEnabled());
        SHOT(&dialog, "download-program");

        auto* logo = dialog.findChild<CLogoTabDlg*>();
        dialog.Tabs()->setCurrentWidget(logo);
        for (const auto& entry : logos) QVERIFY(logo->AddLogoPath(entry.second));
        auto* list = Control<QTreeWidget>(logo, CLogoTabDlg::kLogoList);
        list->setCurrentItem(list->topLevelItem(0));
        QVERIFY(test::WaitForProgressJobs());
        QVERIFY(!Control<QLabel>(logo, CLogoTabDlg::kPreview)->pixmap().isNull());
        QCOMPARE(Control<QLabel>(logo, CLogoTabDlg::kPreviewSize)->text(), QString::fromUtf8("128 × 64 dots"));
        SHOT(&dialog, "download-logo");
        QVERIFY(MessageBox::Shown().empty());
    }

    // A firmware update to a printer that reads slowly: the progress dialog
    // with the bytes it took so far, then its Cancel.
    void progressDialogOfALongSend() {
        Desk desk;
        test::LoopbackPrinter slow(test::LoopbackPrinter::Behaviour::ReadSlowly);
        desk.PointAtPrinter(slow.Port());
        QVERIFY(desk.WriteFile("firmware/printer-v2.bin", FirmwareImage(8 << 20)));
        CDownloadDlg dialog(desk.window->Sender(), {desk.window->State(), desk.window.get()}, desk.window.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* program = dialog.findChild<CProgramTabDlg*>();
        program->SetFileChooser([] { return QStringLiteral("firmware/printer-v2.bin"); });
        desk.Click(program, CProgramTabDlg::kSelectButton);

        int shownValue = -1;
        ModalWatch watch = ModalWatch::For<ProgressDialog>([&](ProgressDialog* progress) {
            auto* bar = progress->findChild<QProgressBar*>(QStringLiteral("progressBar"));
            QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, 5000);
            shownValue = bar->value();
            SHOT(progress, "progress");
            QTest::mouseClick(progress->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
        });
        desk.Click(program, CProgramTabDlg::kUpdateButton);
        QVERIFY(watch.Ran());
        QVERIFY(shownValue > 0);
        QCOMPARE(MessageBox::Shown().size(), std::size_t{1});
        QCOMPARE(MessageBox::Shown()[0].text, QStringLiteral("Cancelled"));
    }

    // A profile of three pages saved from Set Printer (the Wi-Fi key left
    // out), then applied again: the prompt for the key, and the summary after
    // the printer went away behind the first page. The file is kept beside
    // the pictures as the manual's example of the format.
    void settingsProfileSavedAndApplied() {
        MessageBox::StopRecording();
        Desk desk;
        desk.PointAtPrinter(desk.printer.Port());
        GoneAfterFirstSend sender(*desk.window);
        CPrinterSetDlg dialog(sender, desk.window.get(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTabWidget* tabs = dialog.Tabs();
        auto* baudRate = Control<QComboBox>(tabs->widget(0), 1015);
        baudRate->setCurrentIndex(baudRate->findText(QStringLiteral("115200")));
        QTest::keyClicks(Control<QLineEdit>(tabs->widget(2), 1032), QStringLiteral("Shop"));
        desk.Click(tabs->widget(2), 1035);
        QTest::keyClicks(Control<QLineEdit>(tabs->widget(2), 1041), QStringLiteral("not-in-the-file"));
        auto* heatTime = Control<QLineEdit>(tabs->widget(5), 1081);
        heatTime->clear();
        QTest::keyClicks(heatTime, QStringLiteral("450"));

        const QString path = QDir::current().filePath(QStringLiteral("shop.kprofile"));
        dialog.SetSaveFileChooser([&](const QString&) { return path; });
        const QStringList keep = {"Base", "Wifi", "Heart Time"};
        QStringList offered;
        {
            ModalWatch watch = ModalWatch::For<CProfileSaveDlg>([&](CProfileSaveDlg* save) {
                for (QCheckBox* page :
                     save->findChild<QGroupBox*>(QStringLiteral("profilePages"))->findChildren<QCheckBox*>()) {
                    offered << page->text() + (page->isChecked() ? "+" : "-");
                    page->setChecked(keep.contains(page->text()));
                }
                SHOT(save, "profile-save");
                QTest::mouseClick(save->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
            });
            dialog.SaveProfile();
            QVERIFY(watch.Ran());
        }
        // Every page but Search Printer is offered, all but Ethernet ticked.
        QCOMPARE(offered, (QStringList{"Base+", "Ethernet-", "Wifi+", "BlackMark+", "VXM+", "Heart Time+",
                                       "2D Barcode+", "Serial+", "BIG5+", "Sequence Number+"}));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray text = saved.readAll();
        QVERIFY(text.contains("[wifi]\nssid = \"Shop\"\n"));
        QVERIFY(text.contains("# wpa-key is not saved"));
        QVERIFY(!text.contains("not-in-the-file"));
        QVERIFY(desk.WriteFile(qEnvironmentVariable("KELVAD_TEST_OUTPUT_DIR") + "/shop.kprofile", text));

        dialog.SetApplyFileChooser([&] { return path; });
        QStringList boxes;
        std::optional<ModalWatch> summaryWatch;
        ModalWatch failWatch = ModalWatch::For<QMessageBox>([&](QMessageBox* box) {
            boxes << box->windowTitle() + ": " + box->text() + " | " + box->informativeText();
            summaryWatch.emplace(
                [&](QWidget* modal) {
                    auto* summary = static_cast<QMessageBox*>(modal);
                    boxes << summary->windowTitle() + ": " + summary->text();
                    SHOT(summary, "profile-summary");
                    summary->accept();
                },
                [](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; });
            box->accept();
        });
        ModalWatch askWatch = ModalWatch::For<CProfileSecretsDlg>([&](CProfileSecretsDlg* ask) {
            QTest::keyClicks(ask->findChild<QLineEdit*>(QStringLiteral("wifiKey")), QStringLiteral("typed-key"));
            SHOT(ask, "profile-secrets");
            QTest::mouseClick(ask->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
        });
        dialog.ApplyProfile();
        QVERIFY(test::WaitForProgressJobs());
        QVERIFY(askWatch.Ran());
        QVERIFY(failWatch.Ran());
        QVERIFY(summaryWatch && summaryWatch->Ran());
        QCOMPARE(boxes, (QStringList{"ERROR: Set fail | Connection refused",
                                     "ERROR: Pages set: Base\nFailed: Heart Time\nNot sent: Wifi"}));
        QCOMPARE(QString::fromStdString(ToHex(desk.printer.WaitForBytes())),
                 QStringLiteral("1F 73 05 00 00 00 00 00 FF 00 00 1F 72 00 1F 74 00"));
    }

    // Boxes as the operator sees them: a refusal before Set Printer, a Set
    // that reached the printer, and one that did not, with the system's reason.
    void typicalMessageBoxes() {
        MessageBox::StopRecording();
        Desk desk;
        QStringList texts;
        auto boxShot = [&](const char* name) {
            return ModalWatch::For<QMessageBox>([&texts, name](QMessageBox* box) {
                texts << box->windowTitle() + ": " + box->text() + " | " + box->informativeText();
                SHOT(box, name);
                box->accept();
            });
        };
        {
            desk.SelectPort("Ethernet");
            ModalWatch watch = boxShot("message-need-ip");
            desk.Click(desk.window.get(), CMainDlg::kSetPrinterButton);
            QVERIFY(watch.Ran());
        }
        desk.PointAtPrinter(desk.printer.Port());
        CPrinterSetDlg dialog(desk.window->Sender(), desk.window.get(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* base = dialog.findChild<CBaseTabDlg*>();
        {
            ModalWatch watch = boxShot("message-set-success");
            desk.Click(base, 1024);
            QVERIFY(watch.Ran());
        }
        test::RefusingPort refusing;
        desk.window->State().tcp.port = refusing.Port();
        {
            ModalWatch watch = boxShot("message-set-fail");
            desk.Click(base, 1024);
            QVERIFY(watch.Ran());
        }
        QCOMPARE(texts, (QStringList{"ERROR: You need Configure ip first | ", "SUCCESS: Set success | ",
                                     "ERROR: Set fail | Connection refused"}));
    }
};

QTEST_MAIN(ManualPicturesTest)
#include "manual_pictures_ui_test.moc"
