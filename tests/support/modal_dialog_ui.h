#pragma once
// Driving a modal dialog from a test: the dialog's exec() does not return
// until someone closes it, so the test acts from the dialog's own event loop.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace kelvad::test {

// Calls `act` with the next modal dialog of type T once it is up (looking for
// it for about two seconds). `act` must close the dialog.
template <class T>
void WhenModalShown(std::function<void(T*)> act) {
    auto attempts = std::make_shared<int>(200);
    auto look = std::make_shared<std::function<void()>>();
    *look = [attempts, act, weakLook = std::weak_ptr<std::function<void()>>(look)] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            act(dialog);
            return;
        }
        if (--*attempts > 0) {
            if (auto again = weakLook.lock()) QTimer::singleShot(10, [again] { (*again)(); });
        }
    };
    QTimer::singleShot(0, [look] { (*look)(); });
}

}  // namespace kelvad::test
