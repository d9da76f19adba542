#include "link/serial_port.h"

#include "link/serial_line.h"

namespace kelvad {

std::chrono::milliseconds SerialWriteTimeout(const SerialPortConfig& config, std::size_t byteCount,
                                             std::chrono::milliseconds margin) {
    const std::uint64_t bitsPerByte = 1 + static_cast<std::uint64_t>(config.dataBits) +
                                      (config.parity == Parity::None ? 0 : 1) +
                                      (config.stopBits == StopBits::Two ? 2 : 1);
    const std::uint64_t baud = config.baudRate > 0 ? config.baudRate : 1;
    const std::uint64_t lineMs = (byteCount * bitsPerByte * 1000 + baud - 1) / baud;
    return std::chrono::milliseconds(static_cast<std::chrono::milliseconds::rep>(lineMs)) + margin;
}

std::chrono::milliseconds SerialStallTimeout(const SerialPortConfig& config, std::chrono::milliseconds margin) {
    return SerialWriteTimeout(config, kSerialKernelBuffer, margin);
}

Outcome WriteSerialPort(const std::string& portName, const std::optional<SerialPortConfig>& config, ByteView bytes,
                        bool notify, std::chrono::milliseconds margin) {
    SendSource source(bytes);
    source.Open();
    return WriteSerialPort(portName, config, source, notify, TransferControl{}, margin);
}

Outcome WriteSerialPort(const std::string& portName, const std::optional<SerialPortConfig>& config, SendSource& source,
                        bool notify, const TransferControl& control, std::chrono::milliseconds margin) {
    auto line = SerialLine::Open(PortDeviceName(portName));
    if (!line) return Outcome::Failure(line.notice());
    if (!config) return Outcome::Failure(Notice::Error("PO_GSTR_SET_COM_NEED_CONFIG"));
    if (Outcome applied = line.value().Apply(*config); !applied.ok) return applied;

    return LocalPortOutcome(line.value().WriteAndDrain(source, SerialStallTimeout(*config, margin), control), source,
                            notify);
}

}  // namespace kelvad
