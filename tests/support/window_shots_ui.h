#pragma once
// Helpers for tests that drive windows: a picture of every window a test
// opens (for people to look at), and acting on modal dialogs while their
// exec() runs.

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kelvad::test {

// Saves `window` as <KELVAD_TEST_OUTPUT_DIR>/<name>.png; false when it could not.
inline bool SaveWindowShot(QWidget* window, const QString& name) {
    QString dir = qEnvironmentVariable("KELVAD_TEST_OUTPUT_DIR");
#ifdef KELVAD_TEST_OUTPUT_DIR
    if (dir.isEmpty()) dir = QStringLiteral(KELVAD_TEST_OUTPUT_DIR);
#endif
    if (dir.isEmpty() || !QDir().mkpath(dir)) return false;
    return window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// While it lives, runs `act` once on the first modal widget that opens after
// its creation (polling the event loop, which the modal's exec() keeps
// running). Lets a test operate a dialog or box that blocks it, and guarantees
// a dialog that should not open cannot hang the test when `act` closes it.
class ModalWatch {
public:
    explicit ModalWatch(std::function<void(QWidget*)> act, std::function<bool(QWidget*)> accepts = {})
        : act_(std::move(act)), accepts_(std::move(accepts)), before_(QApplication::activeModalWidget()) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(5);
    }
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;

    // Acts only on a modal dialog of type T, handed over as such.
    template <class T>
    static ModalWatch For(std::function<void(T*)> act) {
        return ModalWatch([act = std::move(act)](QWidget* modal) { act(static_cast<T*>(modal)); },
                          [](QWidget* modal) { return qobject_cast<T*>(modal) != nullptr; });
    }

    bool Ran() const { return ran_; }
    // What the modal was, for tests that check which dialog opened.
    const QString& ClassName() const { return className_; }
    const QString& Title() const { return title_; }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == before_ || !modal->isVisible()) return;
        if (accepts_ && !accepts_(modal)) return;
        timer_.stop();
        ran_ = true;
        className_ = QString::fromLatin1(modal->metaObject()->className());
        title_ = modal->windowTitle();
        act_(modal);
    }

    std::function<void(QWidget*)> act_;
    std::function<bool(QWidget*)> accepts_;
    QPointer<QWidget> before_;
    QTimer timer_;
    bool ran_ = false;
    QString className_;
    QString title_;
};

}  // namespace kelvad::test
