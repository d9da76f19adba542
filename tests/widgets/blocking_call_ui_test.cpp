// Work run off the UI thread: its result comes back, the busy dialog cannot
// be dismissed while the work runs, and the work never queues behind other
// background tasks.

#include "widgets/blocking_call_ui.h"

#include <QApplication>
#include <QPushButton>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest/QtTest>
#include <atomic>
#include <future>

#include "tests/support/window_shots_ui.h"
#include "widgets/progress_dialog_ui.h"

using namespace kelvad;
using kelvad::test::ModalWatch;

class BlockingCallTest : public QObject {
    Q_OBJECT

private slots:
    void quickWorkShowsNoDialog() {
        QWidget owner;
        ModalWatch busy([](QWidget*) {});
        const int result = RunOffUiThread<int>(&owner, "busy", [] { return 42; });
        QCOMPARE(result, 42);
        QVERIFY(!busy.Ran());
    }

    void busyDialogStaysUntilTheWorkIsDone() {
        // Nothing could stop the work, so no Cancel is offered and Escape and
        // the close box leave the dialog up.
        QWidget owner;
        owner.setWindowTitle("Main");
        owner.show();
        bool offersCancel = true;
        std::atomic<bool> release{false};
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
        const int result = RunOffUiThread<int>(&owner, "busy", [&] {
            for (int i = 0; i < 1000 && !release; ++i) QThread::msleep(5);
            return 7;
        });
        QCOMPARE(result, 7);
        QVERIFY(busy.Ran());
        QVERIFY(stillShownAfterEscapeAndClose);
        QVERIFY(!offersCancel);
        QCOMPARE(busy.Title(), QStringLiteral("Main"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void workDoesNotWaitForTheSharedPool() {
        // Every thread of the shared pool is taken by a task that waits to be
        // released; a send queued behind them would only run once they give up.
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::atomic<int> gaveUp{0};
        QThreadPool* shared = QThreadPool::globalInstance();
        QList<QFuture<void>> blockers;
        for (int i = 0; i < shared->maxThreadCount(); ++i) {
            blockers << QtConcurrent::run(shared, [released, &gaveUp] {
                if (released.wait_for(std::chrono::seconds(5)) != std::future_status::ready) ++gaveUp;
            });
        }
        QWidget owner;
        const int result = RunOffUiThread<int>(&owner, "busy", [] { return 1; });
        release.set_value();
        for (auto& blocker : blockers) blocker.waitForFinished();
        QCOMPARE(result, 1);
        QCOMPARE(gaveUp.load(), 0);
    }
};

QTEST_MAIN(BlockingCallTest)
#include "blocking_call_ui_test.moc"
