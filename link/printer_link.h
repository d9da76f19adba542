#pragma once
// The one current link to the printer and the values it depends on.

#include <cstdint>
#include <optional>
#include <string>

namespace kelvad {

enum class LinkKind : std::int32_t { Com = 0, Lpt = 1, Ethernet = 2, Usb = 3, PrintQueue = 4 };

struct PrinterLink {
    LinkKind kind = LinkKind::Com;
    std::string name;  // device path, "Ethernet", queue name or USB device node
};

enum class Parity { None, Odd, Even };
enum class StopBits { One, Two };
enum class FlowControl { None, XonXoff, RtsCts };

// Line settings of this computer's serial port, applied with termios before
// every serial write. One record serves every serial port.
struct SerialPortConfig {
    std::uint32_t baudRate = 9600;
    int dataBits = 8;  // 5..8
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
    FlowControl flowControl = FlowControl::None;

    friend bool operator==(const SerialPortConfig&, const SerialPortConfig&) = default;
};

inline constexpr const char* kEthernetPortText = "Ethernet";
inline constexpr const char* kUnconfiguredIp = "0.0.0.0";

// Where the Ethernet transport connects and how long it waits; the defaults are
// the printer's raw port and receive time-out, tests point them at loopback.
struct TcpSettings {
    std::uint16_t port = 9100;
    int receiveTimeoutMs = 15000;  // silence after which the reply drain ends
    int connectTimeoutMs = 10000;  // so an address that never answers cannot hang a send
    int sendTimeoutMs = 15000;     // longest wait for the printer to take more bytes
    bool diagnostics = false;      // the network code's lines on standard error (--verbose)
};

// Everything SendToPrinter reads, owned by the main window (or the CLI).
struct LinkState {
    PrinterLink link;
    std::optional<SerialPortConfig> serialPortConfig;  // absent until configured
    std::string printerIpAddress = kUnconfiguredIp;
    TcpSettings tcp;
};

// "/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM0" (a trailing ':' allowed).
bool IsSerialPortName(const std::string& name);
// "/dev/lp0", "/dev/lp1"... (a trailing ':' allowed).
bool IsParallelPortName(const std::string& name);
// The name with one trailing ':' removed.
std::string PortDeviceName(const std::string& name);

}  // namespace kelvad
