#pragma once
// Long work (a whole firmware image, a TCP drain of 15 s) as an object: it
// runs on a thread of its own, and its progress and its end reach the UI
// thread as signals. Starting it returns at once; the caller goes on in a
// slot when it ends, so no event loop ever runs on top of the caller's.
// Meanwhile the program's windows keep painting but take no input, so the
// operator cannot start a second send; work that is not done after a short
// moment gets a modal progress dialog with the bytes sent and a Cancel button.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "common/transfer.h"

class QWidget;

namespace kelvad {

class ProgressDialog;

class ProgressJob : public QObject {
    Q_OBJECT

public:
    using Work = std::function<void(const TransferControl&)>;
    // Cancellable shows bytes sent and Cancel; Busy only shows that the
    // program is working, for work that cannot stop early.
    enum class Form { Cancellable, Busy };

    // Starts `work` and returns at once. The job is a child of `owner` (which
    // must not be null) and deletes itself after finished(); the dialog's
    // title is the caption of `owner`'s window. The work reports progress and
    // watches the cancel flag through the control it is given (reports may
    // come as often as every chunk: the job passes on the latest a few times a
    // second). Cancel, Escape and the dialog's close box set the flag; the
    // dialog then says it is cancelling until the work ends.
    static ProgressJob* Start(QWidget* owner, const QString& text, Form form, Work work);

    // An owner that goes first takes the job with it: the work is cancelled
    // and waited for (every wait of a link polls the cancel flag, so that is
    // quick), and finished() is never emitted.
    ~ProgressJob() override;
    ProgressJob(const ProgressJob&) = delete;
    ProgressJob& operator=(const ProgressJob&) = delete;

    bool Running() const { return running_; }
    // What Cancel in the dialog does; the job still ends through finished().
    void Cancel();

signals:
    // The latest report of the work, at most a few times a second.
    void progressed(quint64 sent, quint64 total);
    // The work has ended, the dialog is gone, input is back and the focus is
    // where it was when the job started.
    void finished();

private:
    struct Shared;
    class InputHold;

    ProgressJob(QWidget* owner, const QString& text, Form form);
    void ShowDialog();
    void PassOnProgress();
    void OnWorkEnded();

    QPointer<QWidget> owner_;
    QString text_;
    Form form_;
    std::unique_ptr<Shared> shared_;
    std::unique_ptr<InputHold> hold_;
    QPointer<QWidget> focusBefore_;
    QPointer<ProgressDialog> dialog_;
    QTimer delay_;
    QTimer refresher_;
    std::optional<std::pair<quint64, quint64>> lastProgress_;
    std::thread worker_;
    bool running_ = true;
};

// The typed form: `done(result)` runs on the UI thread once the work has
// ended, unless `receiver` is gone by then (null: the job itself receives).
template <class T, class Done>
ProgressJob* StartProgressJob(QWidget* owner, const QString& text, ProgressJob::Form form,
                              std::function<T(const TransferControl&)> work, const QObject* receiver, Done done) {
    auto result = std::make_shared<std::optional<T>>();
    ProgressJob* job = ProgressJob::Start(
        owner, text, form, [result, work = std::move(work)](const TransferControl& c) { result->emplace(work(c)); });
    // No event is handled before the connection is made, so the end cannot be missed.
    QObject::connect(job, &ProgressJob::finished, receiver ? receiver : job,
                     [result, done = std::move(done)]() mutable { done(std::move(**result)); });
    return job;
}

}  // namespace kelvad
