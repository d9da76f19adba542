// Long work behind the progress dialog: when the dialog appears and what it
// says, progress from the worker reaching the bar, the three ways to cancel,
// and the program's windows painting but refusing input meanwhile.

#include "widgets/progress_runner_ui.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QtTest>
#include <atomic>

#include "tests/support/window_shots_ui.h"
#include "widgets/progress_dialog_ui.h"

using namespace kelvad;
using kelvad::test::ModalWatch;

namespace {

// Stands in for the main window: a caption, a button and a field that must
// not take input while the work runs.
struct MainWindowStandIn {
    // The top-level window; the dialog's title is expected to be this window's title even though
    // the runner is handed the page below.
    QWidget window;
    QPushButton* button;
    QLineEdit* field;
    QWidget* page;  // the owner handed over, a child like a settings page

    MainWindowStandIn() {
        window.setWindowTitle(QStringLiteral("Printer Tool Main"));
        auto* layout = new QVBoxLayout(&window);
        button = new QPushButton(QStringLiteral("Set"), &window);
        field = new QLineEdit(&window);
        page = new QWidget(&window);
        layout->addWidget(button);
        layout->addWidget(field);
        layout->addWidget(page);
        window.show();
        // The window must be active before a test starts, so that the clicks and keys sent later
        // reach it; on failure QVERIFY records it and leaves the constructor early.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

// Waits on the worker for the UI thread to say so; bounded, false on time-out.
bool WaitFor(const std::atomic<bool>& flag, int ms = 5000) {
    // Polls every 2 ms, so the default 5000 ms is at most 2500 sleeps; returning the flag itself
    // lets the caller tell a time-out from success.
    for (int waited = 0; waited < ms && !flag; waited += 2) QThread::msleep(2);
    return flag;
}

// Each of these lookups goes by object name and yields nullptr when the dialog has no child of
// that name and type.
QProgressBar* Bar(QWidget* dialog) {
    return dialog->findChild<QProgressBar*>(QStringLiteral("progressBar"));
}
QLabel* Text(QWidget* dialog) {
    return dialog->findChild<QLabel*>(QStringLiteral("progressText"));
}
QPushButton* CancelButton(QWidget* dialog) {
    return dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"));
}

}  // namespace

class ProgressRunnerTest : public QObject {
    Q_OBJECT

private slots:
    // Fixes the locale so that the grouped numbers in the bar's text, such as "1,000", compare
    // exactly.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Work that ends at once returns its value straight through, and the watch's callback never
    // runs, so Ran() stays false.
    void quickWorkShowsNoDialogAndReturnsItsResult() {
        MainWindowStandIn main;
        ModalWatch dialog([](QWidget*) {});
        const int result = RunWithProgress<int>(main.page, "Sending", [](const TransferControl& control) {
            control.Report(10, 10);
            return 42;
        });
        QCOMPARE(result, 42);
        QVERIFY(!dialog.Ran());
    }

    void longWorkShowsTheDialogAfterAboutHalfASecond() {
        MainWindowStandIn main;
        // The worker blocks on this until the callback has read everything, so the dialog stays up
        // while it is inspected.
        std::atomic<bool> release{false};
        QElapsedTimer clock;
        qint64 shownAfterMs = -1;
        QString text;
        QString barName;
        QString buttonName;
        bool buttonHasFocus = false;
        // Everything is read inside the callback, while the dialog exists, and compared only after
        // RunWithProgress has returned.
        ModalWatch dialog([&](QWidget* modal) {
            shownAfterMs = clock.elapsed();
            text = Text(modal)->text();
            barName = Bar(modal)->accessibleName();
            buttonName = CancelButton(modal)->accessibleName();
            // What takes the keys whenever the dialog is the active window.
            buttonHasFocus = modal->focusWidget() == CancelButton(modal);
            test::SaveWindowShot(modal, QStringLiteral("progress-dialog"));
            release = true;
        });
        // The clock starts just before the call, so shownAfterMs is the delay from the start of
        // the work to the dialog's appearance.
        clock.start();
        RunWithProgress(main.page, "Sending to the printer...", [&](const TransferControl&) { WaitFor(release); });
        QVERIFY(dialog.Ran());
        // 400 to 3000 ms brackets the half-second delay, with room for a slow machine.
        QVERIFY2(shownAfterMs >= 400 && shownAfterMs < 3000, qPrintable(QString::number(shownAfterMs)));
        QCOMPARE(dialog.Title(), QStringLiteral("Printer Tool Main"));
        QCOMPARE(text, QStringLiteral("Sending to the printer..."));
        QCOMPARE(barName, QStringLiteral("Sending to the printer..."));
        QCOMPARE(buttonName, QStringLiteral("Cancel"));
        QVERIFY(buttonHasFocus);
        // Once the run returns, no modal widget is left behind.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void workerReportsReachTheBar() {
        MainWindowStandIn main;
        // Each stage is reported by the worker, then shown on the bar before
        // the worker goes on; the flood of reports in between must not matter.
        struct Stage {
            // sent and total are passed to Report; maximum is what the bar must then show.
            std::uint64_t sent, total;
            int maximum;  // 0: busy bar
            QString text;
        };
        // A total of 0 must give a busy bar with empty expected text. The six-billion stage
        // exceeds the int range, yet the bar's maximum must still be 1000, as for the small
        // totals.
        const Stage stages[] = {
            {0, 0, 0, {}},
            {250, 1000, 1000, QStringLiteral("250 of 1,000 bytes (25%)")},
            {3'000'000'000ULL, 6'000'000'000ULL, 1000, QStringLiteral("3,000,000,000 of 6,000,000,000 bytes (50%)")},
            {1000, 1000, 1000, QStringLiteral("1,000 of 1,000 bytes (100%)")},
        };
        // A handshake between worker and callback: -1 means no stage yet, i means stage i has been
        // reported or shown.
        std::atomic<int> reported{-1};
        std::atomic<int> shown{-1};
        QStringList seen;
        ModalWatch dialog([&](QWidget* modal) {
            QProgressBar* bar = Bar(modal);
            for (int i = 0; i < int(std::size(stages)); ++i) {
                const Stage& stage = stages[i];
                (void)QTest::qWaitFor(
                    [&] {
                        // Reports reach the bar asynchronously, so this waits both for the worker
                        // to reach stage i and for the bar to reflect it. The wait's result is
                        // ignored: on a time-out the stale text is still recorded, and the final
                        // comparison fails.
                        return reported >= i && bar->maximum() == stage.maximum &&
                               (stage.maximum == 0 || bar->text() == stage.text);
                    },
                    5000);
                seen << bar->text();
                shown = i;
            }
        });
        RunWithProgress(main.page, "Sending", [&](const TransferControl& control) {
            for (int i = 0; i < int(std::size(stages)); ++i) {
                // 20000 throwaway reports before the real one: n of n+1, or n of 0 for the busy
                // stage. The last report must be the one shown, however the updates are coalesced.
                for (std::uint64_t n = 0; n < 20000; ++n) control.Report(n, stages[i].total ? n + 1 : 0);
                control.Report(stages[i].sent, stages[i].total);
                reported = i;
                // The worker waits until the callback has recorded this stage before moving on, so
                // every stage can be seen.
                for (int waited = 0; waited < 5000 && shown < i; waited += 2) QThread::msleep(2);
            }
        });
        QVERIFY(dialog.Ran());
        QStringList expected;
        for (const Stage& stage : stages) expected << stage.text;
        // The check covers both the order and the exact text of every stage.
        QCOMPARE(seen, expected);
    }

    // Each row runs the test below once, with one way of cancelling.
    void cancelSetsTheFlagAndWaitsForTheWork_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel button") << "button";
        QTest::newRow("space on the focused button") << "keyboard";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
    }

    void cancelSetsTheFlagAndWaitsForTheWork() {
        QFETCH(QString, how);
        MainWindowStandIn main;
        std::atomic<bool> workEnding{false};
        std::atomic<bool> checked{false};
        bool cancellingShown = false;
        bool stayedWhileWorkEnds = false;
        // Starts true so that a callback that gives up early fails the !buttonOffered check.
        bool buttonOffered = true;
        ModalWatch dialog([&](QWidget* modal) {
            if (how == "button") QTest::mouseClick(CancelButton(modal), Qt::LeftButton);
            if (how == "keyboard") QTest::keyClick(CancelButton(modal), Qt::Key_Space);
            if (how == "escape") QTest::keyClick(modal, Qt::Key_Escape);
            if (how == "close") modal->close();
            // If the worker never sees the cancel within 5 s, the callback returns, and the
            // default values make the checks fail.
            if (!QTest::qWaitFor([&] { return workEnding.load(); }, 5000)) return;
            // Lets the dialog apply the "Cancelling..." text before it is read.
            QCoreApplication::processEvents();
            cancellingShown = Text(modal)->text() == QStringLiteral("Cancelling...");
            // Cancelling must not close the dialog while the work is still winding down.
            stayedWhileWorkEnds = modal->isVisible();
            buttonOffered = CancelButton(modal)->isEnabled();
            // Another press while cancelling changes nothing.
            QTest::keyClick(modal, Qt::Key_Escape);
            checked = true;
        });
        const bool cancelled = RunWithProgress<bool>(main.page, "Sending", [&](const TransferControl& control) {
            // The worker polls the cancel flag for up to 5 s.
            for (int waited = 0; waited < 5000 && !control.Cancelled(); waited += 2) QThread::msleep(2);
            workEnding = control.Cancelled();
            // Holding the worker here keeps the dialog in its cancelling state while the callback
            // checks it.
            WaitFor(checked);  // the work takes a while to wind down
            // Returning the flag means a true result proves the cancel reached the worker.
            return control.Cancelled();
        });
        QVERIFY(dialog.Ran());
        QVERIFY(cancelled);
        QVERIFY(cancellingShown);
        QVERIFY(stayedWhileWorkEnds);
        QVERIFY(!buttonOffered);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void windowsKeepPaintingButRefuseInput() {
        MainWindowStandIn main;
        int clicks = 0;
        QObject::connect(main.button, &QPushButton::clicked, [&] { ++clicks; });
        int ticks = 0;
        // A 20 ms timer counts event-loop turns, to show that the UI thread keeps running during
        // the work.
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        auto tryInput = [&] {
            QTest::mouseClick(main.button, Qt::LeftButton);
            main.field->setFocus();
            QTest::keyClicks(main.field, "abc");
            QTest::keyClick(main.button, Qt::Key_Space);
        };
        // Once before the dialog shows, once while it is up.
        QTimer::singleShot(100, tryInput);
        std::atomic<bool> release{false};
        int ticksBeforeDialog = -1;
        ModalWatch dialog([&](QWidget*) {
            ticksBeforeDialog = ticks;
            tryInput();
            QTest::qWait(300);
            release = true;
        });
        RunWithProgress(main.page, "Sending", [&](const TransferControl&) { WaitFor(release); });
        QVERIFY(dialog.Ran());
        // At 20 ms a tick, 100 ms alone yields about 5 ticks, so 5 is a loose lower bound for the
        // time before the dialog.
        QVERIFY2(ticksBeforeDialog >= 5, qPrintable(QString::number(ticksBeforeDialog)));
        // The ticks go on during the 300 ms wait with the dialog up.
        QVERIFY2(ticks > ticksBeforeDialog, qPrintable(QString::number(ticks)));
        QCOMPARE(clicks, 0);
        QCOMPARE(main.field->text(), QString());
        // Input works again once the work is over.
        QTest::mouseClick(main.button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }
};

QTEST_MAIN(ProgressRunnerTest)
#include "progress_runner_ui_test.moc"
