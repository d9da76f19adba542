#pragma once
// The transport over one non-blocking descriptor of this computer: a serial
// port, a parallel port, a USB printer node, a file or a named pipe. Each kind
// says how its failures read and how delivery is confirmed; the writing, the
// reading and the waits are shared.

#include <chrono>
#include <cstdint>
#include <string>

#include "common/file_descriptor.h"
#include "link/device_write.h"
#include "link/transport.h"

namespace kelvad {

class DeviceTransport : public Transport {
public:
    Outcome Write(SendSource& source, const TransferControl& control) override;
    Outcome ConfirmDelivery(const TransferControl& control) override;
    Result<ReadResult> Read(std::span<std::uint8_t> into, std::chrono::steady_clock::time_point deadline,
                            const TransferControl& control) override;
    Outcome Close() override;

protected:
    DeviceTransport(UniqueFd fd, std::chrono::milliseconds stallTimeout);

    // How a write, or the wait for the device to take what was written, that
    // did not complete is told to the operator (Complete never comes here).
    virtual Outcome Describe(const WriteReport& report, const SendSource* source) const = 0;
    // Waits until the device has what was written; by default, until the
    // queue that QueueRequest() measures is empty (nothing to wait for
    // without one).
    virtual WriteReport WaitDelivered(const TransferControl& control);
    // What happens to bytes still queued when a send fails or is cancelled.
    virtual void Discard() {}

    // The ioctl that tells how many written bytes the device still holds
    // (TIOCOUTQ on a terminal, FIONREAD on a pipe); 0 when there is none.
    unsigned long QueueRequest() const { return queueRequest_; }
    void SetQueueRequest(unsigned long request) { queueRequest_ = request; }
    // Bytes still held, 0 without a queue request or when it cannot be read.
    std::uint64_t Queued() const;

    int fd() const { return fd_.get(); }
    std::chrono::milliseconds stallTimeout() const { return stallTimeout_; }
    std::uint64_t written() const { return written_; }
    std::uint64_t total() const { return total_; }

    UniqueFd fd_;

private:
    std::chrono::milliseconds stallTimeout_;
    unsigned long queueRequest_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t total_ = 0;
};

// The request that measures what a named pipe's reader has not read yet, or 0
// for anything else.
unsigned long PipeQueueRequest(int fd);

}  // namespace kelvad
