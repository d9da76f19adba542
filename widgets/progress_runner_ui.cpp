#include "widgets/progress_runner_ui.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>
#include <cstdint>
#include <mutex>

#include "widgets/progress_dialog_ui.h"

namespace kelvad {
namespace {

// A quick send should not flash a dialog.
constexpr int kDialogDelayMs = 500;
// How often the dialog looks at the latest report: often enough to look
// smooth, rarely enough that a fast link cannot flood the event loop.
constexpr int kRefreshMs = 100;

// The latest report of the worker, kept for the UI thread's timer to read.
class LatestProgress {
public:
    void Store(std::uint64_t sent, std::uint64_t total) {
        std::lock_guard lock(mutex_);
        sent_ = sent;
        total_ = total;
        ++version_;
    }
    // True (and the values) when something new came since the last call.
    bool TakeNew(std::uint64_t& sent, std::uint64_t& total) {
        std::lock_guard lock(mutex_);
        if (version_ == seen_) return false;
        seen_ = version_;
        sent = sent_;
        total = total_;
        return true;
    }

private:
    std::mutex mutex_;
    std::uint64_t sent_ = 0;
    std::uint64_t total_ = 0;
    std::uint64_t version_ = 0;
    std::uint64_t seen_ = 0;
};

bool IsOperatorInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::ContextMenu:
        case QEvent::Drop: return true;
        default: return false;
    }
}

// While it lives, the operator's input reaches only the progress dialog: it
// is dropped, not queued, so nothing typed or clicked meanwhile acts once the
// work is over. Paint, timer and other events go on as usual.
class InputHold : public QObject {
public:
    InputHold() { qApp->installEventFilter(this); }
    ~InputHold() override { qApp->removeEventFilter(this); }
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    void Admit(QWidget* dialog) { admitted_ = dialog; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (event->type() == QEvent::Close) {
            // The close box of another window (the main window's would end
            // the program under the running work); the program's own closes go on.
            return event->spontaneous() && widget && !Admitted(widget);
        }
        if (!IsOperatorInput(event->type())) return false;
        // A window hands mouse and keys on to its widgets, which are judged there.
        if (receiver->isWindowType() && event->type() != QEvent::Shortcut) return false;
        return !(widget && Admitted(widget));
    }

private:
    bool Admitted(QWidget* widget) const {
        return admitted_ && (widget == admitted_ || admitted_->isAncestorOf(widget));
    }

    QPointer<QWidget> admitted_;
};

QString OwnerCaption(QWidget* owner) {
    const QString caption = owner ? owner->window()->windowTitle() : QString();
    return caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption;
}

}  // namespace

namespace detail {

void RunBehindProgressDialog(QWidget* owner, const QString& text, bool cancellable,
                             const std::function<void(const TransferControl&)>& work) {
    CancelFlag cancel;
    LatestProgress latest;
    TransferControl control;
    control.cancel = &cancel;
    control.progress = [&latest](std::uint64_t sent, std::uint64_t total) { latest.Store(sent, total); };

    InputHold hold;
    // A thread of its own: in the shared pool the work could queue behind
    // other background work (a slow print-queue listing, for instance).
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run(&pool, [&work, &control] { work(control); }));

    QTimer delay;
    delay.setSingleShot(true);
    delay.start(kDialogDelayMs);
    while (!watcher.isFinished() && delay.isActive()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }

    if (!watcher.isFinished()) {
        ProgressDialog dialog(text, cancellable, owner);
        dialog.setWindowTitle(OwnerCaption(owner));
        dialog.setWindowModality(Qt::ApplicationModal);
        QObject::connect(&dialog, &ProgressDialog::cancelRequested, [&cancel] { cancel.Cancel(); });
        hold.Admit(&dialog);

        auto refresh = [&] {
            std::uint64_t sent = 0;
            std::uint64_t total = 0;
            if (latest.TakeNew(sent, total)) dialog.SetProgress(sent, total);
        };
        refresh();
        QTimer refresher;
        QObject::connect(&refresher, &QTimer::timeout, refresh);
        refresher.start(kRefreshMs);

        dialog.show();
        dialog.setFocus();
        if (!watcher.isFinished()) loop.exec();
        refresher.stop();
        dialog.Finish();
    }
    watcher.waitForFinished();
}

}  // namespace detail

void RunWithProgress(QWidget* owner, const QString& text, const std::function<void(const TransferControl&)>& work) {
    detail::RunBehindProgressDialog(owner, text, true, work);
}

}  // namespace kelvad
