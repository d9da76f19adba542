// Save Profile... and Apply Profile... of the Set Printer dialog: the file
// written is the profile writer's text of the pages chosen, keys and PINs
// only on request (then readable by the owner alone); applying a file shows
// its refusal and sends nothing, or sends its pages in order (those that may
// move the printer last), one send each, stops at the first that fails and
// sums up.

#include <sys/stat.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/printer_set_dlg.h"
#include "settings/hot_time_dlg.h"
#include "settings/profile_save_dlg.h"
#include "settings/profile_secrets_dlg.h"
#include "settings/wifi_tab_dlg.h"
#include "tests/support/page_link_ui.h"
#include "tests/support/window_shots_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/message_box_ui.h"

using namespace kelvad;

namespace {

// The tests use these tabs: 0 holds the baud combo, 1 is Ethernet, 2 is Wi-Fi, 4 holds the VXM
// device name and PIN, and 5 is heat time.
QWidget* Tab(CPrinterSetDlg& dialog, int index) {
    return dialog.Tabs()->widget(index);
}

// The field is cleared first, so the typed text replaces what the page already holds. The text
// goes in as keystrokes, so the field's own input checks apply, as for an operator.
void Type(QWidget* page, int id, const QString& text) {
    auto* field = FindControl<QLineEdit>(page, id);
    field->clear();
    QTest::keyClicks(field, text);
}

// On failure this returns a marker rather than an empty string, so a missing file can never
// compare equal to an expected empty text.
QString FileText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<unreadable>");
    return QString::fromUtf8(file.readAll());
}

// Only the permission bits are kept, so 0100644 becomes 0644. A failed stat gives 0 rather than
// fields that were never filled.
unsigned Mode(const QString& path) {
    struct stat status {};
    if (stat(path.toLocal8Bit().constData(), &status) != 0) return 0;
    return status.st_mode & 0777;
}

// umask can only be read by setting it, so the old mask is put straight back. The result predicts
// the mode of a file created as 0644.
unsigned Umask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// A short write counts as failure as well as a failed open, so no test runs against a truncated
// file.
bool WriteText(const QString& path, const std::string& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.data(), qint64(text.size())) == qint64(text.size());
}

// Space toggles a check box, as for an operator at the keyboard.
void Toggle(QCheckBox* box) {
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Space);
}

// Ticks just the pages named by tab index (the Search Printer page has no
// box); all but Ethernet, this printer's own address, start ticked, keys and
// PINs not.
void ChoosePages(CProfileSaveDlg* save, const QList<int>& tabs, bool secrets) {
    // Box i stands for tab tabOfBox[i]. Boxes 0 to 7 match tabs 0 to 7, tab 8 has no box, so box 8
    // is tab 9 and box 9 is tab 10.
    const QList<int> tabOfBox = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10};
    constexpr int kEthernetTab = 1;
    for (int box = 0; box < tabOfBox.size(); ++box) {
        auto* check = save->findChild<QCheckBox*>(QStringLiteral("profilePage%1").arg(box));
        // The start state is checked before anything is changed, so a changed default fails here
        // rather than showing up as a wrong file.
        QCOMPARE(check->isChecked(), tabOfBox[box] != kEthernetTab);
        // A box is toggled only where its state differs from the wish. For tabs {2, 4, 5}, box 0
        // is toggled off, box 1 (Ethernet) stays off, and box 2 stays on.
        if (check->isChecked() != tabs.contains(tabOfBox[box])) Toggle(check);
    }
    auto* includeSecrets = save->findChild<QCheckBox*>(QStringLiteral("includeSecrets"));
    QVERIFY(!includeSecrets->isChecked());
    if (secrets) Toggle(includeSecrets);
}

// Sends through the link, but from the `failAt`-th send on to a port that
// refuses connections: that page fails as an unreachable printer does.
class FailingFrom : public PrinterSender {
public:
    FailingFrom(test::PageLink& link, int failAt) : link_(link), failAt_(failAt) {}

protected:
    void StartSend(const PrinterCommand& command, bool notify, const QObject* receiver, Done done) override {
        // The count rises before the check, so with failAt 2 the first page goes out normally and
        // the second goes to the refusing port. The port is never set back, so each later send
        // fails too.
        if (++sends_ == failAt_) link_.State().tcp.port = refusing_.Port();
        // Every send, redirected or not, goes through the link's own sender, so a failed send
        // produces its box the same way a real one would.
        link_.Sender().Send(command, notify, receiver, std::move(done));
    }

private:
    test::PageLink& link_;
    // Owned by the sender, so its port stays the refusing one for as long as sends can be
    // redirected to it.
    test::RefusingPort refusing_;
    int failAt_;
    int sends_ = 0;
};

}  // namespace

class PrinterSetProfileTest : public QObject {
    Q_OBJECT
private slots:

    // Runs the save once with keys and PINs left out and once with them included, checking both
    // the file's text and its permissions each time.
    void saveWritesTheChosenPages_data() {
        QTest::addColumn<bool>("secrets");
        QTest::newRow("keys and PINs left out") << false;
        QTest::newRow("keys and PINs included") << true;
    }
    void saveWritesTheChosenPages() {
        QFETCH(bool, secrets);
        QTemporaryDir folder;
        test::PageLink link;
        CPrinterSetDlg dialog(link.Sender(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Tab 2 gets an SSID, a security choice and a WPA key; tab 4 gets a device name and PIN;
        // tab 5 gets a heat time. The WPA key and the PIN are the secrets the save may leave out.
        Type(Tab(dialog, 2), 1032, QStringLiteral("Shop"));
        QTest::mouseClick(FindControl<QRadioButton>(Tab(dialog, 2), 1035), Qt::LeftButton);
        Type(Tab(dialog, 2), 1041, QStringLiteral("wpa-secret"));
        Type(Tab(dialog, 4), 1063, QStringLiteral("Dev"));
        Type(Tab(dialog, 4), 1064, QStringLiteral("9876"));
        Type(Tab(dialog, 5), 1081, QStringLiteral("555"));

        const QString path = folder.filePath(QStringLiteral("shop.kprofile"));
        QString suggested;
        // Replaces the file dialog: records the name offered and answers with a path inside the
        // temporary folder.
        dialog.SetSaveFileChooser([&](const QString& offered) {
            suggested = offered;
            return path;
        });
        // Handles the page choice once it opens modally; Ran() below proves it was reached.
        auto watch = test::ModalWatch::For<CProfileSaveDlg>([&](CProfileSaveDlg* save) {
            // Only Wi-Fi, VXM and heat time are ticked, so Ethernet and every other page stay out
            // of the file.
            ChoosePages(save, {2, 4, 5}, secrets);
            // Only the run with secrets records a picture, so the shot shows the dialog with keys
            // ticked.
            if (secrets) test::SaveWindowShot(save, QStringLiteral("profile-save"));
            QTest::mouseClick(save->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
        });
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("saveProfileButton")), Qt::LeftButton);
        QVERIFY(watch.Ran());
        QVERIFY(suggested.endsWith(QStringLiteral(".kprofile")));

        SettingsProfile expected;
        WifiValues wifi;
        wifi.ssid = "Shop";
        wifi.security = WifiSecurity::Wpa;
        wifi.wpaKey = "wpa-secret";
        expected.wifi = wifi;
        // The VXM page yields its parameters even when untouched, so the expected profile holds
        // the default parameters beside the typed name.
        expected.vxm.parameters = VxmParameters{};
        expected.vxm.deviceName = VxmDeviceName{"Dev", "9876"};
        expected.heatTime = HeatTimeValue{555};
        // The file must match the writer's own output for the same handling, byte for byte, so the
        // dialog passes the box's choice straight through.
        const SecretHandling handling = secrets ? SecretHandling::Include : SecretHandling::Omit;
        const QString text = FileText(path);
        QCOMPARE(text, QString::fromStdString(WriteProfileText(expected, handling)));
        QCOMPARE(text.contains(QStringLiteral("wpa-secret")), secrets);
        QCOMPARE(text.contains(QStringLiteral("9876")), secrets);
        // The ?: operator binds more loosely than &, so this means 0600 with secrets, else 0644 &
        // ~umask. With umask 022 that gives 0644; with umask 077 it gives 0600.
        QCOMPARE(Mode(path), secrets ? 0600u : 0644u & ~Umask());
        // A successful save shows no message and opens no printer connection.
        QVERIFY(MessageBox::Shown().empty());
        QCOMPARE(link.Printer().ConnectionCount(), std::size_t{0});
    }

    // A page holding what its Set button would refuse is shown with the
    // refusal, and no file is asked for.
    void saveShowsThePageThatCannotBeSaved() {
        test::PageLink link;
        CPrinterSetDlg dialog(link.Sender(), nullptr);
        dialog.show();
        // 801 is above the heat time's limit of 800, so reading this page refuses while the pages
        // are being gathered.
        Type(Tab(dialog, 5), 1081, QStringLiteral("801"));
        bool asked = false;
        dialog.SetSaveFileChooser([&](const QString&) {
            asked = true;
            return QString();
        });
        auto watch = test::ModalWatch::For<CProfileSaveDlg>([](CProfileSaveDlg* save) {
            // OK is pressed with the start choice, which includes heat time.
            QTest::mouseClick(save->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
        });
        dialog.SaveProfile();
        QVERIFY(watch.Ran());
        // The refusal comes before any file is asked for, so nothing is written.
        QVERIFY(!asked);
        QCOMPARE(link.TakeBoxes(), QStringList{"ERROR: You input must be less than 800"});
        // The dialog turns to the page at fault and shows the box over that page, not over the
        // dialog.
        QCOMPARE(dialog.Tabs()->currentIndex(), 5);
        QCOMPARE(MessageBox::Shown().back().owner, Tab(dialog, 5));
    }

    // Only a page with nothing typed yet (no SSID) chosen: there is nothing to save.
    void saveOfNothingSaysSo() {
        test::PageLink link;
        CPrinterSetDlg dialog(link.Sender(), nullptr);
        dialog.show();
        bool asked = false;
        dialog.SetSaveFileChooser([&](const QString&) {
            asked = true;
            return QString();
        });
        auto watch = test::ModalWatch::For<CProfileSaveDlg>([](CProfileSaveDlg* save) {
            // Only the untouched Wi-Fi page is ticked. With no SSID it reads as nothing, so even
            // with keys included the profile stays empty.
            ChoosePages(save, {2}, true);
            QTest::mouseClick(save->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
        });
        dialog.SaveProfile();
        QVERIFY(watch.Ran());
        QVERIFY(!asked);
        QCOMPARE(link.TakeBoxes(), QStringList{"ERROR: The profile holds no settings"});
    }

    // Keyboard: Ctrl+S opens the page choice, which Escape closes.
    void saveIsReachedByKeyboard() {
        test::PageLink link;
        CPrinterSetDlg dialog(link.Sender(), nullptr);
        dialog.show();
        // The window must be active for the Save shortcut to reach it.
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        bool asked = false;
        dialog.SetSaveFileChooser([&](const QString&) {
            asked = true;
            return QString();
        });
        // Rejecting the page choice must end the save before any file is asked for.
        auto watch = test::ModalWatch::For<CProfileSaveDlg>([](CProfileSaveDlg* save) { save->reject(); });
        QTest::keySequence(&dialog, QKeySequence::Save);
        QVERIFY(watch.Ran());
        QVERIFY(!asked);
        // Both buttons carry names for screen readers and are reachable by Tab. They never become
        // the default button when focused, so Return pressed in a field does not set them off.
        for (auto [name, accessible] :
             {std::pair{"saveProfileButton", "Save Profile"}, std::pair{"applyProfileButton", "Apply Profile"}}) {
            auto* button = dialog.findChild<QPushButton*>(QLatin1String(name));
            QCOMPARE(button->accessibleName(), QLatin1String(accessible));
            QVERIFY(button->focusPolicy() & Qt::TabFocus);
            QVERIFY(!button->autoDefault());
        }
    }

    void applyRefusesAFaultyFileAndSendsNothing() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("bad.kprofile"));
        QVERIFY(WriteText(path, "[base]\nbaud-rate = 115200\n[heat-time]\nno-such-field = 1\n"));
        test::PageLink link;
        CPrinterSetDlg dialog(link.Sender(), nullptr);
        dialog.show();
        dialog.SetApplyFileChooser([&] { return path; });
        dialog.ApplyProfile();
        QVERIFY(test::WaitForProgressJobs());
        QCOMPARE(link.TakeBoxes(), QStringList{"ERROR: Unknown field"});
        QCOMPARE(MessageBox::Shown().back().detail, QStringLiteral("Line 4, no-such-field"));
        QCOMPARE(MessageBox::Shown().back().owner, &dialog);
        // Nothing is sent, and the valid base value 115200 from the refused file is not shown: the
        // combo keeps 19200.
        QCOMPARE(link.Printer().ConnectionCount(), std::size_t{0});
        // Nothing of a refused file is shown either.
        QCOMPARE(FindControl<QComboBox>(Tab(dialog, 0), 1015)->currentText(), QStringLiteral("19200"));
    }

    // Each page goes as one send of its commands back to back, in page order
    // but Wi-Fi last (it may move the printer); the key the file lacks is
    // asked for, sent, and not left in the page.
    void applySendsEachPageInOrder() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("shop.kprofile"));
        // Base, Wi-Fi without a key, heat time and one emulation row are saved with keys left out,
        // so applying must ask for the WPA key.
        SettingsProfile profile;
        profile.base = BaseSettings{};
        profile.base->baudRateIndex = 5;
        WifiValues wifi;
        wifi.ssid = "Shop";
        wifi.security = WifiSecurity::Wpa;
        profile.wifi = wifi;
        profile.heatTime = HeatTimeValue{555};
        profile.emulation.rows[2] = 3;
        QVERIFY(WriteText(path, WriteProfileText(profile, SecretHandling::Omit)));

        test::PageLink link;
        CPrinterSetDlg dialog(link.Sender(), nullptr);
        dialog.show();
        dialog.SetApplyFileChooser([&] { return path; });
        // The key is typed into a password field, and Return accepts the ask.
        auto askWatch = test::ModalWatch::For<CProfileSecretsDlg>([](CProfileSecretsDlg* ask) {
            auto* key = ask->findChild<QLineEdit*>(QStringLiteral("wifiKey"));
            QCOMPARE(key->echoMode(), QLineEdit::Password);
            QTest::keyClicks(key, QStringLiteral("k2"));
            QTest::keyClick(key, Qt::Key_Return);
        });
        // The summary is shown for real once, for its picture.
        MessageBox::StopRecording();
        QString summary;
        // Records title and text of the real box, then closes it so apply can finish.
        auto summaryWatch = test::ModalWatch::For<QMessageBox>([&](QMessageBox* box) {
            summary = box->windowTitle() + ": " + box->text();
            test::SaveWindowShot(box, QStringLiteral("profile-summary"));
            box->accept();
        });
        dialog.ApplyProfile();
        QVERIFY(test::WaitForProgressJobs());
        QVERIFY(askWatch.Ran());
        QVERIFY(summaryWatch.Ran());
        // Pages are listed in send order: Wi-Fi, though it is tab 2, comes after heat time and
        // emulation.
        QCOMPARE(summary, QStringLiteral("SUCCESS: Pages set: Base, Heart Time, BIG5, Wifi"));

        // Four pages make four connections, each carrying one page's commands back to back.
        const auto connections = link.Printer().WaitForConnections(4);
        QStringList sent;
        for (const PrinterCommand& bytes : connections) sent << QString::fromStdString(ToHex(bytes));
        // The third string equals the table's third emulation button, the only emulation row this
        // profile sets.
        QCOMPARE(sent,
                 (QStringList{"1F 73 05 00 00 00 00 00 FF 00 00 1F 72 00 1F 74 00", "1F 68 01 2B 02 1F 68 00 2B 02",
                              "1F 1B 1F 96 53 50 5A A5 02 03 55 0D", "1F 77 04 53 68 6F 70 02 01 02 6B 32 00"}));
        // Applied values are shown in their pages: baud index 5 appears as 115200, along with the
        // SSID and the heat time.
        QCOMPARE(FindControl<QComboBox>(Tab(dialog, 0), 1015)->currentText(), QStringLiteral("115200"));
        QCOMPARE(FindControl<QLineEdit>(Tab(dialog, 2), 1032)->text(), QStringLiteral("Shop"));
        // The asked key was sent, yet the key field stays empty.
        QCOMPARE(FindControl<QLineEdit>(Tab(dialog, 2), 1041)->text(), QString());
        QCOMPARE(FindControl<QLineEdit>(Tab(dialog, 5), 1081)->text(), QStringLiteral("555"));
    }

    // The page that fails has its box from the link; the pages after it are
    // not sent, and the summary says which were set, failed and left.
    void applyStopsAtTheFailingPage() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("three.kprofile"));
        SettingsProfile profile;
        profile.base = BaseSettings{};
        profile.heatTime = HeatTimeValue{555};
        profile.sequence = SequenceValues{};
        QVERIFY(WriteText(path, WriteProfileText(profile, SecretHandling::Omit)));

        test::PageLink link;
        // The second send, heat time, goes to the refusing port; the sequence page would have been
        // third.
        FailingFrom sender(link, 2);
        CPrinterSetDlg dialog(sender, nullptr);
        dialog.show();
        dialog.SetApplyFileChooser([&] { return path; });
        dialog.ApplyProfile();
        QVERIFY(test::WaitForProgressJobs());
        const QStringList boxes = link.TakeBoxes();
        // One box comes from the failed send, followed by the summary that names the set, failed
        // and unsent pages.
        QCOMPARE(boxes.size(), 2);
        QVERIFY2(boxes[0].startsWith(QStringLiteral("ERROR: ")), qPrintable(boxes[0]));
        QCOMPARE(boxes[1], QStringLiteral("ERROR: Pages set: Base\nFailed: Heart Time\nNot sent: Sequence Number"));
        // Only the base page reached the printer, and its bytes follow.
        QCOMPARE(link.Printer().ConnectionCount(), std::size_t{1});
        QCOMPARE(QString::fromStdString(ToHex(link.Printer().WaitForBytes())),
                 QStringLiteral("1F 73 02 00 00 00 00 00 FF 00 00 1F 72 00 1F 74 00"));
    }

    void applyCancelledAtTheKeysSendsNothing() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("vxm.kprofile"));
        SettingsProfile profile;
        // A VXM device name with an empty PIN makes apply ask for the PIN before anything is sent.
        profile.heatTime = HeatTimeValue{400};
        profile.vxm.deviceName = VxmDeviceName{"Dev", ""};
        QVERIFY(WriteText(path, WriteProfileText(profile, SecretHandling::Omit)));
        test::PageLink link;
        CPrinterSetDlg dialog(link.Sender(), nullptr);
        dialog.show();
        dialog.SetApplyFileChooser([&] { return path; });
        auto watch = test::ModalWatch::For<CProfileSecretsDlg>([](CProfileSecretsDlg* ask) {
            QVERIFY(ask->findChild<QLineEdit*>(QStringLiteral("vxmPin")));
            // OK stays disabled while the PIN field is empty.
            QVERIFY(!ask->findChild<QPushButton*>(QStringLiteral("okButton"))->isEnabled());
            ask->reject();
        });
        dialog.ApplyProfile();
        QVERIFY(test::WaitForProgressJobs());
        QVERIFY(watch.Ran());
        // Cancelling the ask ends apply: no box and no connection. The heat page keeps 300 rather
        // than the file's 400, so nothing was shown either.
        QVERIFY(link.TakeBoxes().isEmpty());
        QCOMPARE(link.Printer().ConnectionCount(), std::size_t{0});
        QCOMPARE(FindControl<QLineEdit>(Tab(dialog, 5), 1081)->text(), QStringLiteral("300"));
    }
};

QTEST_MAIN(PrinterSetProfileTest)
#include "printer_set_profile_dlg_test.moc"
