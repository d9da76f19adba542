#pragma once
// A pseudo-terminal pair standing in for a serial port: the program opens the
// slave by its path as it would /dev/ttyUSB0; the test reads what arrived, and
// the line settings applied, on the master side.

#include <termios.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kelvad::test {

class PtyPair {
public:
    PtyPair();  // ok() tells whether a pty could be had
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_ >= 0; }
    const std::string& path() const { return path_; }
    int master() const { return master_; }
    // A slave descriptor kept open by the test, as a second program would.
    int slave() const { return slave_; }

    // The line settings of the port (as the slave side has them).
    termios Settings() const;
    void SetSettings(const termios& settings);

    // Reads from the master until `count` bytes arrived or `quiet` passed
    // without any byte.
    std::vector<std::uint8_t> Read(std::size_t count, std::chrono::milliseconds quiet = std::chrono::milliseconds(500));

    // Reads on a thread from now on, so writes larger than the pty buffer can
    // complete; Collected() stops it and returns everything read.
    void StartCollecting();
    std::vector<std::uint8_t> Collected();

    // Fills the port's buffer from the slave side until it takes no more, so
    // the next writer has to wait for a reader that never comes.
    void FillUp();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::thread collector_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::uint8_t> collected_;
};

}  // namespace kelvad::test
