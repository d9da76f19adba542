// How long after Cancel() a send gives up, for the slowest wait of each link
// kind: a printer that takes nothing (serial, parallel, USB, file, TCP), a
// connection that is never answered, a named pipe without a reader, and the
// wait for a network printer's confirmation. Goal: under 100 ms for each.
//   build/bin/cancel_latency_bench

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "link/send_job.h"
#include "tests/support/loopback_printer.h"
#include "tests/support/pipe_device.h"
#include "tests/support/pty_pair.h"
#include "tests/support/temp_machine_settings.h"

namespace {

using namespace kelvad;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

LinkState LinkTo(LinkKind kind, const std::string& name) {
    return LinkOf(kind, name, SerialPortConfig{921600});
}

TcpTarget Loopback(std::uint16_t port) {
    TcpTarget target{"127.0.0.1", {}};
    target.settings.port = port;
    return target;
}

// Starts the send, cancels it once it has waited `settle`, and reports the
// time from the cancel to the send's return as the iteration's time.
void MeasureCancel(benchmark::State& state, const std::function<SendJob()>& makeJob,
                   const std::function<void()>& prepare = [] {}) {
    double worstMs = 0;
    for (auto _ : state) {
        prepare();
        const SendJob job = makeJob();
        CancelFlag cancel;
        Clock::time_point cancelledAt;
        std::thread operator_([&] {
            std::this_thread::sleep_for(200ms);
            cancelledAt = Clock::now();
            cancel.Cancel();
        });
        const Outcome outcome = RunSendJob(job, TransferControl{nullptr, &cancel});
        const auto returned = Clock::now();
        operator_.join();
        if (!IsCancelled(outcome)) {
            state.SkipWithError("the send ended otherwise than by the cancel");
            return;
        }
        const double seconds = std::chrono::duration<double>(returned - cancelledAt).count();
        worstMs = std::max(worstMs, seconds * 1000);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = worstMs;
}

void SerialFull(benchmark::State& state) {
    test::PtyPair pty;
    pty.FillUp();
    MeasureCancel(state, [&] { return SendJob{LinkTo(LinkKind::Com, pty.path()), {SendPiece::File("/dev/zero")}}; });
}

void ParallelFull(benchmark::State& state) {
    test::TempMachineSettings folder;
    test::PipeDevice lp(folder.folder(), "lp0");
    lp.FillUp();
    MeasureCancel(state, [&] { return SendJob{LinkTo(LinkKind::Lpt, lp.path()), {SendPiece::File("/dev/zero")}}; });
}

void UsbFull(benchmark::State& state) {
    test::TempMachineSettings folder;
    test::PipeDevice usb(folder.folder(), "usblp0");
    usb.FillUp();
    MeasureCancel(state, [&] { return SendJob{LinkTo(LinkKind::Usb, usb.path()), {SendPiece::File("/dev/zero")}}; });
}

void FileWithoutReader(benchmark::State& state) {
    test::TempMachineSettings folder;
    const std::string fifo = folder.folder() + "/no-reader";
    ::mkfifo(fifo.c_str(), 0600);
    MeasureCancel(state, [&] { return SendJob{FileTarget{fifo}, {SendPiece::View(ByteView())}}; });
}

void TcpConnectUnanswered(benchmark::State& state) {
    test::UnansweredPort port;
    MeasureCancel(state, [&] { return SendJob{Loopback(port.Port()), {SendPiece::Bytes({0x1B, 0x40})}}; });
}

void TcpPrinterTakesNothing(benchmark::State& state) {
    test::LoopbackPrinter printer(test::LoopbackPrinter::Behaviour::HoldReads);
    MeasureCancel(state, [&] { return SendJob{Loopback(printer.Port()), {SendPiece::File("/dev/zero")}}; });
}

// Every byte acknowledged, the printer keeps the connection open: the wait
// for its close or the quiet time.
void TcpConfirmationWait(benchmark::State& state) {
    test::LoopbackPrinter printer(test::LoopbackPrinter::Behaviour::StaySilent);
    MeasureCancel(state, [&] { return SendJob{Loopback(printer.Port()), {SendPiece::Bytes({0x1B, 0x40})}}; });
}

void PipeSourceSilent(benchmark::State& state) {
    test::TempMachineSettings folder;
    test::PipeDevice lp(folder.folder(), "lp0");
    int ends[2] = {-1, -1};
    MeasureCancel(
        state,
        [&] {
            return SendJob{LinkTo(LinkKind::Lpt, lp.path()), {SendPiece::Descriptor(ends[0], "standard input")}};
        },
        [&] {
            if (ends[1] >= 0) ::close(ends[1]);
            if (::pipe(ends) != 0) ends[0] = ends[1] = -1;
        });
    if (ends[1] >= 0) ::close(ends[1]);
}

}  // namespace

BENCHMARK(SerialFull)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(ParallelFull)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(UsbFull)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(FileWithoutReader)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(TcpConnectUnanswered)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(TcpPrinterTakesNothing)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(TcpConfirmationWait)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(PipeSourceSilent)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
