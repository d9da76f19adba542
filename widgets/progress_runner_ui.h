#pragma once
// Long work (a whole firmware image, a TCP drain of 15 s) runs on a worker
// thread while the program's windows keep painting but take no input, so the
// operator cannot start a second send. Work that is not done after a short
// moment gets a modal progress dialog with the bytes sent and a Cancel button.

#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "common/transfer.h"

class QWidget;

namespace kelvad {

// Runs `work` on a thread of its own and returns when it has ended. The work
// reports progress and watches the cancel flag through the control it is given
// (reports may come as often as every chunk: the dialog reads the latest a few
// times a second). Cancel, Escape and the dialog's close box set the flag;
// the dialog then says it is cancelling and waits for the work to end. The
// dialog's title is the caption of `owner`'s window.
void RunWithProgress(QWidget* owner, const QString& text, const std::function<void(const TransferControl&)>& work);

template <class T>
T RunWithProgress(QWidget* owner, const QString& text, const std::function<T(const TransferControl&)>& work) {
    std::optional<T> result;
    RunWithProgress(owner, text, std::function<void(const TransferControl&)>([&](const TransferControl& control) {
                        result.emplace(work(control));
                    }));
    return std::move(*result);
}

namespace detail {

// Both forms in one: without `cancellable` the dialog has no Cancel button and
// shows only that the program is busy.
void RunBehindProgressDialog(QWidget* owner, const QString& text, bool cancellable,
                             const std::function<void(const TransferControl&)>& work);

}  // namespace detail

}  // namespace kelvad
