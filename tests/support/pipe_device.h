#pragma once
// A named pipe standing in for a device (a parallel port, a USB printer node),
// with the printer's end held by the test: it can stay full, be read at a
// printer's pace, or go away.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "common/bytes.h"

namespace kelvad::test {

class PipeDevice {
public:
    // Makes `folder`/`name` and opens the printer's end without blocking.
    PipeDevice(const std::string& folder, const std::string& name);
    ~PipeDevice();  // stops reading, closes and removes the pipe
    PipeDevice(const PipeDevice&) = delete;
    PipeDevice& operator=(const PipeDevice&) = delete;

    bool ok() const { return reader_ >= 0; }
    const std::string& path() const { return path_; }

    // A printer out of paper: the pipe is full and stays full.
    void FillUp();
    // Takes up to `size` bytes, then pauses, on a thread until Received(), as
    // a printer would (a slow one with a pause).
    void StartReading(std::size_t size = 65536, std::chrono::milliseconds pause = std::chrono::milliseconds(0));
    // Stops reading; everything taken since the last call, with what still
    // waits in the pipe.
    PrinterCommand Received();
    // The printer goes away: a writer then gets EPIPE.
    void CloseReader();

private:
    void StopReading();

    std::string path_;
    int reader_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    PrinterCommand received_;
};

}  // namespace kelvad::test
