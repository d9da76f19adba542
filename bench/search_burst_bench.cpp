// A burst of 1024 search replies on loopback into the Search Printer page:
// how many rows arrive, the time from the first datagram to the last row, and
// the longest the window's event loop went without running (responsiveness).
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bin/search_burst_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>

#include "discovery/udp_search_tab_dlg.h"
#include "tests/support/page_link_ui.h"
#include "tests/support/stand_in_printer.h"
#include "widgets/controls_ui.h"

namespace {

using namespace kelvad;

constexpr int kBurst = 1024;

void SearchBurst(benchmark::State& state) {
    DiscoverySettings settings;
    settings.replyAddress = "127.0.0.1";
    settings.replyPort = 0;
    DiscoveryListener listener(settings);
    if (!listener.Start().ok()) {
        state.SkipWithError("cannot bind a loopback port");
        return;
    }
    SearchContext context;
    context.listener = &listener;
    context.findLocalAddress = [] { return LocalAddress{"127.0.0.1", "127.0.0.1"}; };
    const PrinterCommand reply = test::SearchReplyBytes({0, 26, 255, 1, 2, 3}, {255, 255, 255, 0}, {192, 168, 1, 1});

    double rows = 0, worstMs = 0, worstGapMs = 0, lost = 0;
    for (auto _ : state) {
        test::PageLink link;
        CUDPSearchTabDlg page(link.Sender(), nullptr, &context);
        page.show();
        auto* list = FindControl<QTreeWidget>(&page, CUDPSearchTabDlg::kPrinterList);

        // The event loop's longest pause, seen by a 5 ms timer.
        QElapsedTimer sinceTick;
        double gapMs = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            gapMs = std::max(gapMs, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        ticker.start(5);
        sinceTick.start();

        QElapsedTimer clock;
        clock.start();
        test::SendDatagrams(listener.Port(), reply, kBurst);
        while (list->topLevelItemCount() < kBurst && clock.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const double ms = clock.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000.0);
        rows = list->topLevelItemCount();
        lost += kBurst - rows;
        worstMs = std::max(worstMs, ms);
        worstGapMs = std::max(worstGapMs, gapMs);
    }
    state.counters["rows"] = rows;
    state.counters["lost_total"] = lost;
    state.counters["worst_ms"] = worstMs;
    state.counters["worst_loop_gap_ms"] = worstGapMs;
}
BENCHMARK(SearchBurst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
