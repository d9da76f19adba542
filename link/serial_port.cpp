/*
 * Opens a serial port as a send transport and works out how long its writes may take.
 * OpenSerialTransport opens the line exclusively, applies the configuration, then duplicates the
 * descriptor, so the transport writes through its own copy while the SerialLine keeps the
 * exclusive hold until Close. SerialTransport takes its writing from DeviceTransport, adds a
 * tcdrain once the driver queue reports empty, and flushes queued output on discard. Time-outs are
 * line time (bits per byte times bytes over baud, rounded up) plus a margin.
 */
#include "link/serial_port.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>

#include "common/text.h"
#include "link/device_transport.h"
#include "link/send_job.h"
#include "link/serial_line.h"

namespace kelvad {

namespace {

class SerialTransport final : public DeviceTransport {
public:
    SerialTransport(SerialLine line, UniqueFd fd, std::chrono::milliseconds stall)
        : DeviceTransport(std::move(fd), stall), line_(std::move(line)) {
        // TIOCOUTQ is the terminal request that reports how many bytes the driver still holds for
        // output.
        SetQueueRequest(TIOCOUTQ);
    }
    // A send closes before it reports; this one is for an abandoned send, whose
    // failure has been reported already.
    ~SerialTransport() override { static_cast<void>(SerialTransport::Close()); }

    Outcome Close() override {
        // The duplicate descriptor closes first, then the line gives up its exclusive hold; the
        // result is that of the first close.
        const Outcome closed = DeviceTransport::Close();
        line_.Close();
        return closed;
    }

protected:
    Outcome Describe(const WriteReport& report, const SendSource*) const override {
        if (report.end == WriteReport::End::Stalled) return Outcome::Failure(Notice::Error("PO_GSTR_SET_FAIL", "timed out"));
        return Outcome::Failure(Notice::Error("PO_GSTR_SET_FAIL", WriteFailureDetail(report, total())));
    }

    WriteReport WaitDelivered(const TransferControl& control) override {
        WriteReport report = DeviceTransport::WaitDelivered(control);
        // The driver's queue is empty: what is left is at most the UART's own
        // FIFO, which tcdrain waits for in bounded time (a few character times).
        if (report.Complete() && ::tcdrain(fd()) != 0 && errno != EINTR) {
            // A tcdrain that fails for any reason but an interrupted call turns a complete write
            // into a failure carrying its errno.
            report.end = WriteReport::End::Failed;
            report.error = errno;
        }
        return report;
    }

    void Discard() override { ::tcflush(fd(), TCOFLUSH); }

private:
    SerialLine line_;
};

}  // namespace

std::chrono::milliseconds SerialWriteTimeout(const SerialPortConfig& config, std::size_t byteCount,
                                             std::chrono::milliseconds margin) {
    // Start bit, data bits, optional parity, stop bits: 8 data bits, no parity, one stop bit gives
    // 1+8+0+1 = 10.
    const std::uint64_t bitsPerByte = 1 + static_cast<std::uint64_t>(config.dataBits) +
                                      (config.parity == Parity::None ? 0 : 1) +
                                      (config.stopBits == StopBits::Two ? 2 : 1);
    // A zero baud rate counts as 1, so the division below never divides by zero.
    const std::uint64_t baud = config.baudRate > 0 ? config.baudRate : 1;
    // Rounded up: 4096 bytes at 10 bits and 9600 baud is (40,960,000 + 9599) / 9600 = 4267 ms,
    // then 14,267 ms with the default margin.
    const std::uint64_t lineMs = (byteCount * bitsPerByte * 1000 + baud - 1) / baud;
    return std::chrono::milliseconds(static_cast<std::chrono::milliseconds::rep>(lineMs)) + margin;
}

std::chrono::milliseconds SerialStallTimeout(const SerialPortConfig& config, std::chrono::milliseconds margin) {
    return SerialWriteTimeout(config, kSerialKernelBuffer, margin);
}

Result<std::unique_ptr<Transport>> OpenSerialTransport(const std::string& portName,
                                                       const std::optional<SerialPortConfig>& config,
                                                       std::chrono::milliseconds margin) {
    auto line = SerialLine::Open(PortDeviceName(portName));
    if (!line) return line.notice();
    // The port is opened before the configuration is checked, so a port that cannot be opened is
    // reported ahead of a missing configuration.
    if (!config) return Notice::Error("PO_GSTR_SET_COM_NEED_CONFIG");
    if (Outcome applied = line.value().Apply(*config); !applied.ok()) return *applied.notice();
    // The line keeps its descriptor for the exclusive hold; the transport writes through its own.
    UniqueFd fd(::fcntl(line.value().Descriptor(), F_DUPFD_CLOEXEC, 0));
    if (!fd.valid()) return Notice::Error("PO_GSTR_OPEN_COM_FAIL", OsReason(errno));
    return std::unique_ptr<Transport>(
        new SerialTransport(std::move(line).value(), std::move(fd), SerialStallTimeout(*config, margin)));
}

Outcome WriteSerialPort(const std::string& portName, const std::optional<SerialPortConfig>& config, ByteView bytes,
                        bool notify, std::chrono::milliseconds margin) {
    SendJob job{LinkOf(LinkKind::Com, portName, config), {SendPiece::View(bytes)}, notify};
    // The margin reaches the serial transport only through the job's time-outs.
    job.timeouts.serialMargin = margin;
    return RunSendJob(job);
}

}  // namespace kelvad
