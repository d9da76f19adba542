#pragma once
// Long work (a TCP drain can last 15 s, a firmware image takes a while) runs
// on a worker thread; the window keeps painting, and after a short moment a
// modal busy dialog shows that the program is working.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kelvad {

// Runs `work` on a worker thread and returns when it has finished. Input to the
// program's windows is held back meanwhile, so the operator cannot start a
// second send; the busy dialog (owned by `owner`) appears after 250 ms.
void RunOffUiThread(QWidget* owner, const QString& busyText, const std::function<void()>& work);

template <class T>
T RunOffUiThread(QWidget* owner, const QString& busyText, const std::function<T()>& work) {
    std::optional<T> result;
    RunOffUiThread(owner, busyText, std::function<void()>([&] { result.emplace(work()); }));
    return std::move(*result);
}

}  // namespace kelvad
