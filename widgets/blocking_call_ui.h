#pragma once
// Work that cannot report progress or stop early (reading a list from a slow
// service) runs on a worker thread; the window keeps painting, and after a
// short moment a modal busy dialog shows that the program is working. Sends
// use RunWithProgress (widgets/progress_runner_ui.h) instead.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kelvad {

// Runs `work` on a worker thread and returns when it has finished. Input to the
// program's windows is held back meanwhile, so the operator cannot start a
// second send; the busy dialog (owned by `owner`) appears after half a second
// and stays until the work is done.
void RunOffUiThread(QWidget* owner, const QString& busyText, const std::function<void()>& work);

template <class T>
T RunOffUiThread(QWidget* owner, const QString& busyText, const std::function<T()>& work) {
    std::optional<T> result;
    RunOffUiThread(owner, busyText, std::function<void()>([&] { result.emplace(work()); }));
    return std::move(*result);
}

}  // namespace kelvad
