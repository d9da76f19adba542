#include "widgets/progress_job_ui.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdint>
#include <mutex>

#include "widgets/progress_dialog_ui.h"

namespace kelvad {
namespace {

// A quick send should not flash a dialog.
constexpr int kDialogDelayMs = 500;
// How often the latest report is passed on: often enough to look smooth,
// rarely enough that a fast link cannot flood the event loop.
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

// Input to a progress dialog (this job's or another's that runs beside it).
bool InProgressDialog(const QWidget* widget) {
    return widget && qobject_cast<const ProgressDialog*>(widget->window()) != nullptr;
}

QString OwnerCaption(const QWidget* owner) {
    const QString caption = owner ? owner->window()->windowTitle() : QString();
    return caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption;
}

}  // namespace

struct ProgressJob::Shared {
    CancelFlag cancel;
    LatestProgress latest;
    TransferControl control;
};

// While it lives, the operator's input reaches only progress dialogs: it is
// dropped, not queued, so nothing typed or clicked meanwhile acts once the
// work is over. Paint, timer and other events go on as usual.
class ProgressJob::InputHold : public QObject {
public:
    InputHold() { qApp->installEventFilter(this); }
    ~InputHold() override { qApp->removeEventFilter(this); }
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (event->type() == QEvent::Close) {
            // The close box of another window (the main window's would end
            // the program under the running work); the program's own closes go on.
            return event->spontaneous() && widget && !InProgressDialog(widget);
        }
        if (!IsOperatorInput(event->type())) return false;
        // A window hands mouse and keys on to its widgets, which are judged there.
        if (receiver->isWindowType() && event->type() != QEvent::Shortcut) return false;
        return !InProgressDialog(widget);
    }
};

ProgressJob::ProgressJob(QWidget* owner, const QString& text, Form form)
    : QObject(owner),
      owner_(owner),
      text_(text),
      form_(form),
      shared_(std::make_unique<Shared>()),
      hold_(std::make_unique<InputHold>()),
      focusBefore_(QApplication::focusWidget()) {
    shared_->control.cancel = &shared_->cancel;
    shared_->control.progress = [latest = &shared_->latest](std::uint64_t sent, std::uint64_t total) {
        latest->Store(sent, total);
    };
    delay_.setSingleShot(true);
    connect(&delay_, &QTimer::timeout, this, &ProgressJob::ShowDialog);
    connect(&refresher_, &QTimer::timeout, this, &ProgressJob::PassOnProgress);
    delay_.start(kDialogDelayMs);
    refresher_.start(kRefreshMs);
}

ProgressJob* ProgressJob::Start(QWidget* owner, const QString& text, Form form, Work work) {
    auto* job = new ProgressJob(owner, text, form);
    // A thread of its own: in a shared pool the work could queue behind other
    // background work (a slow print-queue listing, for instance).
    job->worker_ = std::thread([job, shared = job->shared_.get(), work = std::move(work)] {
        work(shared->control);
        // The destructor joins this thread first, so the job is alive here;
        // a job deleted before the call arrives drops it with its other events.
        QMetaObject::invokeMethod(job, &ProgressJob::OnWorkEnded, Qt::QueuedConnection);
    });
    return job;
}

ProgressJob::~ProgressJob() {
    shared_->cancel.Cancel();
    if (worker_.joinable()) worker_.join();
    if (dialog_) {
        dialog_->Finish();
        dialog_->deleteLater();
    }
}

void ProgressJob::Cancel() {
    shared_->cancel.Cancel();
}

void ProgressJob::ShowDialog() {
    auto* dialog = new ProgressDialog(text_, form_ == Form::Cancellable, owner_);
    dialog->setWindowTitle(OwnerCaption(owner_));
    dialog->setWindowModality(Qt::ApplicationModal);
    connect(dialog, &ProgressDialog::cancelRequested, this, &ProgressJob::Cancel);
    if (lastProgress_) dialog->SetProgress(lastProgress_->first, lastProgress_->second);
    dialog_ = dialog;
    PassOnProgress();
    dialog->show();
    dialog->setFocus();
}

void ProgressJob::PassOnProgress() {
    std::uint64_t sent = 0;
    std::uint64_t total = 0;
    if (!shared_->latest.TakeNew(sent, total)) return;
    lastProgress_.emplace(sent, total);
    if (dialog_) dialog_->SetProgress(sent, total);
    emit progressed(sent, total);
}

void ProgressJob::OnWorkEnded() {
    worker_.join();
    running_ = false;
    delay_.stop();
    refresher_.stop();
    PassOnProgress();
    const bool dialogShown = dialog_ != nullptr;
    if (dialog_) {
        dialog_->Finish();
        dialog_->deleteLater();
    }
    hold_.reset();
    if (dialogShown && focusBefore_ && focusBefore_->isVisible()) {
        focusBefore_->activateWindow();
        focusBefore_->setFocus(Qt::OtherFocusReason);
    }
    // What runs on finished() may close the owner, and the job with it.
    const QPointer<ProgressJob> self(this);
    emit finished();
    if (self) deleteLater();
}

}  // namespace kelvad
