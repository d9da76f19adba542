// Long work as a job: the slot that starts it returns at once and the program
// goes on in its own event loop; when the dialog appears and what it says,
// progress from the worker reaching the bar, the ways to cancel, the busy
// form, the windows painting but refusing input meanwhile, the focus coming
// back, and an owner or receiver that goes away before the work ends.

#include "widgets/progress_job_ui.h"

#include <poll.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest/QtTest>
#include <atomic>
#include <future>
#include <optional>

#include "tests/support/window_shots_ui.h"
#include "widgets/progress_dialog_ui.h"

using namespace kelvad;
using kelvad::test::ModalWatch;

namespace {

// Stands in for the main window: a caption, a button and a field that must
// not take input while the work runs.
struct MainWindowStandIn {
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
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

// Waits on the worker for the UI thread to say so; bounded, false on time-out.
bool WaitFor(const std::atomic<bool>& flag, int ms = 10000) {
    for (int waited = 0; waited < ms && !flag; waited += 2) QThread::msleep(2);
    return flag;
}

// Work that holds until the UI thread releases it.
std::function<bool(const TransferControl&)> HeldUntil(const std::atomic<bool>& release) {
    return [&release](const TransferControl&) {
        WaitFor(release);
        return true;
    };
}

// Starts `work` on `owner`'s behalf; its result lands in `result`.
template <class T>
ProgressJob* Start(QWidget* owner, std::function<T(const TransferControl&)> work, std::optional<T>& result,
                   const QString& text = QStringLiteral("Sending"),
                   ProgressJob::Form form = ProgressJob::Form::Cancellable) {
    return StartProgressJob<T>(owner, text, form, std::move(work), owner, [&result](T value) { result = value; });
}

bool Ends(const std::optional<bool>& result) {
    return QTest::qWaitFor([&] { return result.has_value(); }, 30000);
}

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

class ProgressJobTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The slot that starts the work returns while the work is held on a
    // latch; a timer started there fires from the program's own loop, not
    // from one run inside the slot; the result comes when the latch opens.
    void theStartingSlotReturnsBeforeTheWorkEnds() {
        MainWindowStandIn main;
        std::atomic<bool> release{false};
        std::optional<int> result;
        bool inSlot = false;
        int ticks = 0;
        int ticksInsideTheSlot = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            ++ticks;
            if (inSlot) ++ticksInsideTheSlot;
        });
        QObject::connect(main.button, &QPushButton::clicked, [&] {
            inSlot = true;
            Start<int>(
                main.page,
                [&](const TransferControl&) {
                    WaitFor(release);
                    return 7;
                },
                result);
            ticker.start(10);
            inSlot = false;
        });
        QTest::mouseClick(main.button, Qt::LeftButton);
        QVERIFY(!result);
        QVERIFY(QTest::qWaitFor([&] { return ticks >= 5; }, 10000));
        QVERIFY(!result);
        QCOMPARE(ticksInsideTheSlot, 0);
        release = true;
        QVERIFY(QTest::qWaitFor([&] { return result.has_value(); }, 30000));
        QCOMPARE(*result, 7);
    }

    void quickWorkShowsNoDialogAndEndsOnce() {
        MainWindowStandIn main;
        ModalWatch dialog([](QWidget*) {});
        std::optional<int> result;
        ProgressJob* job = Start<int>(
            main.page,
            [](const TransferControl& control) {
                control.Report(10, 10);
                return 42;
            },
            result);
        QVERIFY(job->Running());
        QSignalSpy finished(job, &ProgressJob::finished);
        QSignalSpy progressed(job, &ProgressJob::progressed);
        QPointer<ProgressJob> gone(job);
        QVERIFY(QTest::qWaitFor([&] { return gone.isNull(); }, 30000));  // deletes itself once over
        QCOMPARE(result, std::optional<int>(42));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(progressed.count(), 1);
        QCOMPARE(progressed.front(), (QVariantList{quint64(10), quint64(10)}));
        QVERIFY(!dialog.Ran());
    }

    void longWorkShowsTheDialogAfterAboutHalfASecond() {
        MainWindowStandIn main;
        std::atomic<bool> release{false};
        QElapsedTimer clock;
        qint64 shownAfterMs = -1;
        QString text;
        QString barName;
        QString buttonName;
        bool buttonHasFocus = false;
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
        clock.start();
        std::optional<bool> result;
        Start<bool>(main.page, HeldUntil(release), result, QStringLiteral("Sending to the printer..."));
        QVERIFY(Ends(result));
        QVERIFY(dialog.Ran());
        QVERIFY2(shownAfterMs >= 400, qPrintable(QString::number(shownAfterMs)));
        QCOMPARE(dialog.Title(), QStringLiteral("Printer Tool Main"));
        QCOMPARE(text, QStringLiteral("Sending to the printer..."));
        QCOMPARE(barName, QStringLiteral("Sending to the printer..."));
        QCOMPARE(buttonName, QStringLiteral("Cancel"));
        QVERIFY(buttonHasFocus);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void workerReportsReachTheBar() {
        MainWindowStandIn main;
        // Each stage is reported by the worker, then shown on the bar before
        // the worker goes on; the flood of reports in between must not matter.
        struct Stage {
            std::uint64_t sent, total;
            int maximum;  // 0: busy bar
            QString text;
        };
        const Stage stages[] = {
            {0, 0, 0, {}},
            {250, 1000, 1000, QStringLiteral("250 of 1,000 bytes (25%)")},
            {3'000'000'000ULL, 6'000'000'000ULL, 1000, QStringLiteral("3,000,000,000 of 6,000,000,000 bytes (50%)")},
            {1000, 1000, 1000, QStringLiteral("1,000 of 1,000 bytes (100%)")},
        };
        std::atomic<int> reported{-1};
        std::atomic<int> shown{-1};
        QStringList seen;
        ModalWatch dialog([&](QWidget* modal) {
            QProgressBar* bar = Bar(modal);
            for (int i = 0; i < int(std::size(stages)); ++i) {
                const Stage& stage = stages[i];
                (void)QTest::qWaitFor(
                    [&] {
                        return reported >= i && bar->maximum() == stage.maximum &&
                               (stage.maximum == 0 || bar->text() == stage.text);
                    },
                    10000);
                seen << bar->text();
                shown = i;
            }
        });
        std::optional<bool> result;
        Start<bool>(
            main.page,
            [&](const TransferControl& control) {
                for (int i = 0; i < int(std::size(stages)); ++i) {
                    for (std::uint64_t n = 0; n < 20000; ++n) control.Report(n, stages[i].total ? n + 1 : 0);
                    control.Report(stages[i].sent, stages[i].total);
                    reported = i;
                    for (int waited = 0; waited < 10000 && shown < i; waited += 2) QThread::msleep(2);
                }
                return true;
            },
            result);
        QVERIFY(Ends(result));
        QVERIFY(dialog.Ran());
        QStringList expected;
        for (const Stage& stage : stages) expected << stage.text;
        QCOMPARE(seen, expected);
    }

    void cancelSetsTheFlagAndTheDialogStaysUntilTheWorkEnds_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel button") << "button";
        QTest::newRow("space on the focused button") << "keyboard";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
    }

    void cancelSetsTheFlagAndTheDialogStaysUntilTheWorkEnds() {
        QFETCH(QString, how);
        MainWindowStandIn main;
        std::atomic<bool> workEnding{false};
        std::atomic<bool> checked{false};
        bool cancellingShown = false;
        bool stayedWhileWorkEnds = false;
        bool buttonOffered = true;
        ModalWatch dialog([&](QWidget* modal) {
            if (how == "button") QTest::mouseClick(CancelButton(modal), Qt::LeftButton);
            if (how == "keyboard") QTest::keyClick(CancelButton(modal), Qt::Key_Space);
            if (how == "escape") QTest::keyClick(modal, Qt::Key_Escape);
            if (how == "close") modal->close();
            if (!QTest::qWaitFor([&] { return workEnding.load(); }, 10000)) return;
            QCoreApplication::processEvents();
            cancellingShown = Text(modal)->text() == QStringLiteral("Cancelling...");
            stayedWhileWorkEnds = modal->isVisible();
            buttonOffered = CancelButton(modal)->isEnabled();
            // Another press while cancelling changes nothing.
            QTest::keyClick(modal, Qt::Key_Escape);
            checked = true;
        });
        std::optional<bool> cancelled;
        Start<bool>(
            main.page,
            [&](const TransferControl& control) {
                for (int waited = 0; waited < 10000 && !control.Cancelled(); waited += 2) QThread::msleep(2);
                workEnding = control.Cancelled();
                WaitFor(checked);  // the work takes a while to wind down
                return control.Cancelled();
            },
            cancelled);
        QVERIFY(Ends(cancelled));
        QVERIFY(dialog.Ran());
        QVERIFY(*cancelled);
        QVERIFY(cancellingShown);
        QVERIFY(stayedWhileWorkEnds);
        QVERIFY(!buttonOffered);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void busyFormOffersNoCancelAndStaysUntilTheWorkIsDone() {
        MainWindowStandIn main;
        std::atomic<bool> release{false};
        bool offersCancel = true;
        bool stillShownAfterEscapeAndClose = false;
        ModalWatch busy([&](QWidget* modal) {
            QVERIFY(qobject_cast<ProgressDialog*>(modal));
            offersCancel = modal->findChild<QPushButton*>() != nullptr;
            QTest::keyClick(modal, Qt::Key_Escape);
            modal->close();
            QCoreApplication::processEvents();
            stillShownAfterEscapeAndClose = modal->isVisible();
            release = true;
        });
        std::optional<bool> cancelled;
        Start<bool>(
            main.page,
            [&](const TransferControl& control) {
                WaitFor(release);
                return control.Cancelled();
            },
            cancelled, QStringLiteral("busy"), ProgressJob::Form::Busy);
        QVERIFY(Ends(cancelled));
        QVERIFY(busy.Ran());
        QCOMPARE(cancelled, std::optional<bool>(false));
        QVERIFY(stillShownAfterEscapeAndClose);
        QVERIFY(!offersCancel);
        QCOMPARE(busy.Title(), QStringLiteral("Printer Tool Main"));
    }

    void windowsKeepPaintingButRefuseInput() {
        MainWindowStandIn main;
        int clicks = 0;
        QObject::connect(main.button, &QPushButton::clicked, [&] { ++clicks; });
        int ticks = 0;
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
        std::optional<bool> result;
        Start<bool>(main.page, HeldUntil(release), result);
        QVERIFY(Ends(result));
        QVERIFY(dialog.Ran());
        QVERIFY2(ticksBeforeDialog >= 5, qPrintable(QString::number(ticksBeforeDialog)));
        QVERIFY2(ticks > ticksBeforeDialog, qPrintable(QString::number(ticks)));
        QCOMPARE(clicks, 0);
        QCOMPARE(main.field->text(), QString());
        // Input works again once the work is over.
        QTest::mouseClick(main.button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }

    // The button that started the work has the focus again once it is over,
    // so the keyboard goes on where it was.
    void focusComesBackWhereItWas() {
        MainWindowStandIn main;
        int clicks = 0;
        QObject::connect(main.button, &QPushButton::clicked, [&] { ++clicks; });
        main.button->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return main.button->hasFocus(); }, 5000));
        std::atomic<bool> release{false};
        ModalWatch dialog([&](QWidget* modal) {
            QVERIFY(QTest::qWaitFor([&] { return modal->isActiveWindow(); }, 5000));
            release = true;
        });
        std::optional<bool> result;
        Start<bool>(main.page, HeldUntil(release), result);
        QVERIFY(Ends(result));
        QVERIFY(dialog.Ran());
        QTRY_VERIFY_WITH_TIMEOUT(main.button->hasFocus(), 10000);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(clicks, 1);
    }

    // The owner goes while the work waits on a link: the work is cancelled
    // through the descriptor every link wait polls and has ended when the
    // owner is gone; nothing is delivered to anyone, and input works again.
    void anOwnerClosedDuringTheWorkCancelsItAndHearsNothing() {
        MainWindowStandIn main;
        auto* owner = new QWidget(&main.window);
        std::atomic<bool> waiting{false};
        std::atomic<bool> ended{false};
        std::atomic<bool> sawCancel{false};
        bool delivered = false;
        StartProgressJob<int>(
            owner, QStringLiteral("Sending"), ProgressJob::Form::Cancellable,
            [&](const TransferControl& control) {
                waiting = true;
                pollfd wait{control.CancelFd(), POLLIN, 0};
                (void)poll(&wait, 1, 60000);
                sawCancel = control.Cancelled();
                ended = true;
                return 1;
            },
            owner, [&](int) { delivered = true; });
        ModalWatch dialog([](QWidget*) {});
        QVERIFY(QTest::qWaitFor([&] { return dialog.Ran(); }, 10000));
        QVERIFY(waiting);
        delete owner;
        QVERIFY(ended);
        QVERIFY(sawCancel);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!delivered);
        QVERIFY(!QApplication::activeModalWidget());
        int clicks = 0;
        QObject::connect(main.button, &QPushButton::clicked, [&] { ++clicks; });
        QTest::mouseClick(main.button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }

    // A page that asked for the result and is gone by the end hears nothing;
    // the job itself still ends and goes.
    void aReceiverGoneBeforeTheEndHearsNothing() {
        MainWindowStandIn main;
        std::atomic<bool> release{false};
        auto* receiver = new QObject;
        bool delivered = false;
        ProgressJob* job = StartProgressJob<int>(
            main.page, QStringLiteral("Sending"), ProgressJob::Form::Cancellable,
            [&](const TransferControl&) {
                WaitFor(release);
                return 1;
            },
            receiver, [&](int) { delivered = true; });
        QPointer<ProgressJob> gone(job);
        delete receiver;
        release = true;
        QVERIFY(QTest::qWaitFor([&] { return gone.isNull(); }, 30000));
        QVERIFY(!delivered);
    }

    void workDoesNotWaitForTheSharedPool() {
        // Every thread of the shared pool is taken by a task that waits to be
        // released; work queued behind them would only run once they give up.
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::atomic<int> gaveUp{0};
        QThreadPool* shared = QThreadPool::globalInstance();
        QList<QFuture<void>> blockers;
        for (int i = 0; i < shared->maxThreadCount(); ++i) {
            blockers << QtConcurrent::run(shared, [released, &gaveUp] {
                if (released.wait_for(std::chrono::seconds(10)) != std::future_status::ready) ++gaveUp;
            });
        }
        QWidget owner;
        std::optional<int> result;
        Start<int>(
            &owner, [](const TransferControl&) { return 1; }, result);
        const bool ended = QTest::qWaitFor([&] { return result.has_value(); }, 30000);
        release.set_value();
        for (auto& blocker : blockers) blocker.waitForFinished();
        QVERIFY(ended);
        QCOMPARE(gaveUp.load(), 0);
    }
};

QTEST_MAIN(ProgressJobTest)
#include "progress_job_ui_test.moc"
