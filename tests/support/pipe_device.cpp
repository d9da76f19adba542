/*
 * A named pipe stands in for a device file: the test holds its read end as the printer while the
 * code under test writes to the path. What a writer meets is set by FillUp, by CloseReader, or by
 * a reading thread that StartReading starts and Received ends. received_ is touched by that thread
 * only until StopReading joins it.
 */
#include "tests/support/pipe_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace kelvad::test {

namespace {

// How long a reading thread waits for data before it looks at its stop flag.
constexpr int kPollMs = 20;

}  // namespace

PipeDevice::PipeDevice(const std::string& folder, const std::string& name) : path_(folder + "/" + name) {
    // A FIFO read end opened with O_NONBLOCK opens without waiting for a writer. If mkfifo fails,
    // reader_ stays -1.
    if (::mkfifo(path_.c_str(), 0600) == 0) reader_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
}

PipeDevice::~PipeDevice() {
    // The thread reads reader_, so it is joined before the descriptor closes.
    StopReading();
    CloseReader();
    ::unlink(path_.c_str());
}

void PipeDevice::FillUp() {
    // This non-blocking write open can succeed because reader_ is open. Blocks of 4096 bytes then
    // go in until the pipe refuses more.
    const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    std::uint8_t block[4096] = {};
    while (::write(writer, block, sizeof block) > 0) {
    }
    ::close(writer);
}

void PipeDevice::StartReading(std::size_t size, std::chrono::milliseconds pause) {
    thread_ = std::thread([this, size, pause] {
        std::vector<std::uint8_t> buffer(size);
        while (!stop_) {
            pollfd ready{reader_, POLLIN, 0};
            if (::poll(&ready, 1, kPollMs) <= 0) continue;
            const ssize_t n = ::read(reader_, buffer.data(), buffer.size());
            if (n > 0) received_.insert(received_.end(), buffer.begin(), buffer.begin() + n);
            if (pause.count() > 0) std::this_thread::sleep_for(pause);
        }
    });
}

PrinterCommand PipeDevice::Received() {
    StopReading();
    std::uint8_t buffer[65536];
    for (ssize_t n; (n = ::read(reader_, buffer, sizeof buffer)) > 0;) {
        received_.insert(received_.end(), buffer, buffer + n);
    }
    return std::exchange(received_, {});
}

void PipeDevice::CloseReader() {
    if (reader_ >= 0) ::close(reader_);
    reader_ = -1;
}

void PipeDevice::StopReading() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    // Cleared so that StartReading can run again after Received.
    stop_ = false;
}

}  // namespace kelvad::test
