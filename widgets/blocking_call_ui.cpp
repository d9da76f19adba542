#include "widgets/blocking_call_ui.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace kelvad {
namespace {

// The busy dialog stays until the work is done: Escape or its close box would
// otherwise hide it and give the windows back while the send still runs, so
// the operator could start a second one or close the dialog whose page is
// waiting for this call.
class BusyDialog : public QProgressDialog {
public:
    BusyDialog(const QString& text, QWidget* owner) : QProgressDialog(text, QString(), 0, 0, owner) {}
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }  // would cancel and hide
};

}  // namespace

void RunOffUiThread(QWidget* owner, const QString& busyText, const std::function<void()>& work) {
    // A thread of its own: in the shared pool the send could queue behind
    // other background work (a slow print-queue listing, for instance).
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run(&pool, work));

    // A quick send should not flash a dialog: for the first moment only paint
    // and timer events are processed.
    QTimer grace;
    grace.setSingleShot(true);
    grace.start(250);
    while (!watcher.isFinished() && grace.isActive()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    if (watcher.isFinished()) return;

    BusyDialog busy(busyText, owner);
    busy.setWindowTitle(QCoreApplication::applicationName());
    busy.setWindowModality(Qt::ApplicationModal);
    busy.setCancelButton(nullptr);
    busy.setMinimumDuration(0);
    busy.show();
    if (!watcher.isFinished()) loop.exec();
    watcher.waitForFinished();
}

}  // namespace kelvad
