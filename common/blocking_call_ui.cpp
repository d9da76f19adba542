/*
 * Runs a blocking call on a pool thread while the UI thread keeps painting, and shows an
 * application-modal busy dialog with no cancel button only when the call outlasts a 250 ms grace
 * period. It returns only once the call has finished.
 */
#include "common/blocking_call_ui.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace kelvad {

void RunOffUiThread(QWidget* owner, const QString& busyText, const std::function<void()>& work) {
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run(work));

    // A quick send should not flash a dialog: for the first moment only paint
    // and timer events are processed.
    QTimer grace;
    grace.setSingleShot(true);
    grace.start(250);
    while (!watcher.isFinished() && grace.isActive()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    if (watcher.isFinished()) return;

    QProgressDialog busy(busyText, QString(), 0, 0, owner);
    busy.setWindowTitle(QCoreApplication::applicationName());
    busy.setWindowModality(Qt::ApplicationModal);
    busy.setCancelButton(nullptr);
    busy.setMinimumDuration(0);
    busy.show();
    // If the call finished while the dialog was being shown, quit may already have run, and exec
    // would then have nothing left to end it.
    if (!watcher.isFinished()) loop.exec();
    // Blocks until the future completes before the watcher and loop are destroyed.
    watcher.waitForFinished();
}

}  // namespace kelvad
