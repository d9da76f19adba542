// "Config Port" on a parallel port: the "Configure LPT Port" dialog over a
// machine settings file of the test's own.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "link/lpt_config_dlg.h"
#include "link/port_config_dlg.h"
#include "tests/support/temp_machine_settings.h"
#include "tests/support/window_shots_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/message_box_ui.h"

using namespace kelvad;
using test::ModalWatch;
using test::TempMachineSettings;

namespace {

QLineEdit* Field(QWidget* dialog) {
    // Finds the time-out edit field by the dialog's control id.
    return FindControl<QLineEdit>(dialog, CLptConfigDlg::kTimeoutField);
}

void Press(QWidget* dialog, int id) {
    auto* button = FindControl<QPushButton>(dialog, id);
    // QVERIFY returns only from this helper on failure, so the test goes on and fails at a later
    // check.
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Replaces the field's text the way an operator does: select all, type.
void Type(QWidget* dialog, const QString& keys) {
    QLineEdit* field = Field(dialog);
    field->selectAll();
    // Delete clears the selection first; keyClicks then sends one key at a time, so whatever the
    // field does with each keystroke applies, as the digits-only and six-digit cases below rely
    // on.
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, keys);
}

}  // namespace

class LptPortConfigTest : public QObject {
    Q_OBJECT
private slots:
    // Message boxes are recorded, not shown, so each test can check MessageBox::Shown().
    void init() { MessageBox::StartRecording(); }
    void cleanup() { MessageBox::StopRecording(); }

    void showsTheStoredNumberAndCancelStoresNothing_data() {
        QTest::addColumn<QString>("content");  // empty: no file at all
        QTest::addColumn<QString>("shown");
        // Whenever no number can be read, the field shows "0"; a leading number is shown without
        // its zeros, as in "0030s" giving "30".
        QTest::newRow("no file") << QString() << "0";
        QTest::newRow("no value") << "Other=7\n"
                                  << "0";
        QTest::newRow("empty value") << "TransmissionRetryTimeout=\n"
                                     << "0";
        QTest::newRow("not a number") << "TransmissionRetryTimeout=abc\n"
                                      << "0";
        QTest::newRow("number") << "TransmissionRetryTimeout=25\n"
                                << "25";
        QTest::newRow("number first") << "TransmissionRetryTimeout=0030s\n"
                                      << "30";
    }
    void showsTheStoredNumberAndCancelStoresNothing() {
        QFETCH(QString, content);
        QFETCH(QString, shown);
        TempMachineSettings settings;
        if (!content.isEmpty()) settings.Write(content.toStdString());
        QWidget mainWindow;

        QString field, caption, group, label, ok, cancel;
        QWidget* parent = nullptr;
        // The callback runs once the dialog is open modally: it records what is shown, types "77",
        // then cancels, so the typed value must not reach the file.
        const auto watch = ModalWatch::For<CLptConfigDlg>([&](CLptConfigDlg* dialog) {
            field = Field(dialog)->text();
            caption = dialog->windowTitle();
            parent = dialog->parentWidget();
            group = FindControl<QGroupBox>(dialog, CLptConfigDlg::kTimeoutGroup)->title();
            label = FindControl<QLabel>(dialog, CLptConfigDlg::kRetryLabel)->text();
            ok = FindControl<QPushButton>(dialog, CLptConfigDlg::kOkButton)->text();
            cancel = FindControl<QPushButton>(dialog, CLptConfigDlg::kCancelButton)->text();
            Type(dialog, "77");
            Press(dialog, CLptConfigDlg::kCancelButton);
        });
        // Cancelling still counts as success; ConfigureParallelPort returns false only when the
        // dialog cannot be opened.
        QVERIFY(ConfigureParallelPort(&mainWindow));

        QCOMPARE(field, shown);
        QCOMPARE(caption, QStringLiteral("Configure LPT Port"));
        QCOMPARE(group, QStringLiteral("Timeout(seconds)"));
        QCOMPARE(label, QStringLiteral("Transmission Retry"));
        QCOMPARE(ok, QStringLiteral("OK"));
        QCOMPARE(cancel, QStringLiteral("CANCEL"));
        QCOMPARE(parent, &mainWindow);
        QCOMPARE(QString::fromStdString(settings.Content()), content);
        // Cancel leaves the file byte for byte as it was and does not create it when it was
        // missing.
        QCOMPARE(settings.Exists(), !content.isEmpty());
        QVERIFY(MessageBox::Shown().empty());
    }

    void okStoresTheFieldAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // The field's text is stored unchanged apart from what typing allows: leading zeros stay,
        // non-digits are dropped, and only the first six digits are taken.
        QTest::newRow("number") << "45"
                                << "45";
        QTest::newRow("empty field") << ""
                                     << "";
        QTest::newRow("leading zeros stay") << "007"
                                            << "007";
        QTest::newRow("digits only") << "4x5-"
                                     << "45";
        QTest::newRow("six digits at most") << "12345678"
                                            << "123456";
    }
    void okStoresTheFieldAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TempMachineSettings settings;
        settings.Write("# kept\nTransmissionRetryTimeout=30\nOther=1\n");
        QWidget mainWindow;
        const auto watch = ModalWatch::For<CLptConfigDlg>([&](CLptConfigDlg* dialog) {
            Type(dialog, typed);
            Press(dialog, CLptConfigDlg::kOkButton);
        });
        QVERIFY(ConfigureParallelPort(&mainWindow));
        // Only the key's line changes; the comment and the other key keep their places.
        QCOMPARE(QString::fromStdString(settings.Content()),
                 "# kept\nTransmissionRetryTimeout=" + stored + "\nOther=1\n");
        QVERIFY(MessageBox::Shown().empty());
    }

    void closesWithZeroOnOkAnd1223OnCancel() {
        struct Case {
            const char* name;
            std::function<void(CLptConfigDlg*)> close;
            int result;
        };
        // OK closes the dialog with 0, and every other way of closing it gives 1223.
        const Case cases[] = {
            {"OK", [](CLptConfigDlg* d) { Press(d, CLptConfigDlg::kOkButton); }, 0},
            {"Cancel", [](CLptConfigDlg* d) { Press(d, CLptConfigDlg::kCancelButton); }, 1223},
            {"Escape", [](CLptConfigDlg* d) { QTest::keyClick(d, Qt::Key_Escape); }, 1223},
            {"window closed", [](CLptConfigDlg* d) { d->close(); }, 1223},
        };
        for (const auto& c : cases) {
            TempMachineSettings settings;
            // The dialog is built directly with no parent and "5" as its initial text, and exec()
            // is checked without ConfigureParallelPort around it.
            CLptConfigDlg dialog(nullptr, "5");
            const auto watch = ModalWatch::For<CLptConfigDlg>(c.close);
            QCOMPARE(dialog.exec(), c.result);
            // OK stores the initial "5" into a file that did not exist; the other ways of closing
            // leave it absent, so the content reads empty.
            QCOMPARE(settings.Content(), std::string(c.result == 0 ? "TransmissionRetryTimeout=5\n" : ""));
        }
    }

    void aSettingsFileThatCannotBeWrittenOpensNoDialog() {
        TempMachineSettings settings;
        // Two folder levels are missing, so the file can be neither read for changing nor created,
        // and the error comes before any dialog.
        settings.PointAt(settings.folder() + "/no-such-folder/deeper/machine.conf");
        QWidget mainWindow;
        bool dialogShown = false;
        const auto watch = ModalWatch::For<CLptConfigDlg>([&](CLptConfigDlg* dialog) {
            dialogShown = true;
            dialog->reject();
        });
        QVERIFY(!ConfigureParallelPort(&mainWindow));
        QCOMPARE(MessageBox::Shown().size(), size_t(1));
        QCOMPARE(MessageBox::Shown()[0].caption, QStringLiteral("ERROR"));
        QCOMPARE(MessageBox::Shown()[0].text, QStringLiteral("Can't configure port"));
        QVERIFY(MessageBox::Shown()[0].detail.contains(QStringLiteral("no-such-folder")));
        QCOMPARE(MessageBox::Shown()[0].owner, &mainWindow);
        // Gives a dialog that might still be queued time to open before asserting that none was
        // shown.
        QTest::qWait(50);
        QVERIFY(!dialogShown);
    }

    void aFileThatCannotBeWrittenOnOkIsReportedByTheDialog() {
        TempMachineSettings settings;
        settings.Write("TransmissionRetryTimeout=30\n");
        QWidget mainWindow;
        QWidget* dialogSeen = nullptr;
        const auto watch = ModalWatch::For<CLptConfigDlg>([&](CLptConfigDlg* dialog) {
            dialogSeen = dialog;
            // The file becomes unwritable while the dialog is open.
            settings.PointAt(settings.folder());
            Type(dialog, "45");
            Press(dialog, CLptConfigDlg::kOkButton);
        });
        // The function still returns true; the failure is reported in a box owned by the dialog,
        // not by the main window.
        QVERIFY(ConfigureParallelPort(&mainWindow));
        QCOMPARE(MessageBox::Shown().size(), size_t(1));
        QCOMPARE(MessageBox::Shown()[0].caption, QStringLiteral("ERROR"));
        QCOMPARE(MessageBox::Shown()[0].text, QStringLiteral("Can't config port"));
        QCOMPARE(MessageBox::Shown()[0].detail, QString::fromStdString(settings.folder() + " is not a regular file"));
        QCOMPARE(MessageBox::Shown()[0].owner, dialogSeen);
        // The file the dialog opened with keeps its old content.
        QCOMPARE(settings.Content(), std::string("TransmissionRetryTimeout=30\n"));
    }
};

QTEST_MAIN(LptPortConfigTest)
#include "port_config_lpt_dlg_test.moc"
