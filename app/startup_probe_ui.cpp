#include "app/startup_probe_ui.h"

#include <time.h>

#include <QCoreApplication>
#include <QEvent>
#include <cstdio>
#include <cstdlib>

namespace kelvad {

namespace {

class FirstExposeStamp : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose) return false;
        // The window handles its expose first, so the time includes the first
        // frame drawn, not only the moment the window was mapped.
        watched->event(event);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first-expose %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        // Tearing the windows down is no part of starting; it is not timed.
        std::_Exit(0);
    }
};

}  // namespace

void ExitAtFirstExposeWhenAsked(QCoreApplication& application) {
    const char* asked = std::getenv("KELVAD_EXIT_AT_FIRST_EXPOSE");
    if (!asked || !*asked) return;
    application.installEventFilter(new FirstExposeStamp(&application));
}

}  // namespace kelvad
