/*
 * Wraps a pseudo-terminal pair with both ends non-blocking. The code under test opens the slave by
 * path_, and the test reads the master, either directly with Read or through the thread that
 * StartCollecting starts and Collected ends. mutex_ guards collected_ between that thread and
 * Collected.
 */
#include "tests/support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace kelvad::test {

PtyPair::PtyPair() {
    char name[256] = {};
    // Both descriptors are set to -1, so ok() is false and the destructor closes nothing.
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        master_ = slave_ = -1;
        return;
    }
    path_ = name;
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(slave_, F_SETFL, ::fcntl(slave_, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair() {
    // A collector that is still running is joined before the descriptors it polls are closed.
    if (collector_.joinable()) Collected();
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

termios PtyPair::Settings() const {
    termios settings{};
    // On the master, the terminal ioctls act on the slave's settings.
    ::tcgetattr(master_, &settings);
    return settings;
}

void PtyPair::SetSettings(const termios& settings) {
    ::tcsetattr(master_, TCSANOW, &settings);
}

std::vector<std::uint8_t> PtyPair::Read(std::size_t count, std::chrono::milliseconds quiet) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[4096];
    while (bytes.size() < count) {
        pollfd p{master_, POLLIN, 0};
        // Each wait lasts the whole quiet span, so a gap that long ends the read. One read takes
        // up to 4096 bytes, so the result can exceed count.
        if (::poll(&p, 1, static_cast<int>(quiet.count())) <= 0) break;
        ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

void PtyPair::StartCollecting() {
    stop_ = false;
    collector_ = std::thread([this] {
        std::uint8_t buffer[65536];
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) continue;
            std::lock_guard lock(mutex_);
            collected_.insert(collected_.end(), buffer, buffer + n);
        }
    });
}

std::vector<std::uint8_t> PtyPair::Collected() {
    // Let what is still in flight arrive before stopping.
    std::size_t seen = SIZE_MAX;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::lock_guard lock(mutex_);
        if (collected_.size() == seen) break;
        seen = collected_.size();
    }
    stop_ = true;
    if (collector_.joinable()) collector_.join();
    std::lock_guard lock(mutex_);
    return collected_;
}

void PtyPair::FillUp() {
    termios raw = Settings();
    // Raw mode keeps the line discipline from echoing or rewriting the bytes. Because the slave is
    // non-blocking, the loop ends once a write is refused.
    cfmakeraw(&raw);
    SetSettings(raw);
    std::uint8_t block[1024] = {};
    while (::write(slave_, block, sizeof block) > 0) {
    }
}

}  // namespace kelvad::test
