#include "link/serial_line.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <utility>

#include "common/text.h"
#include "link/open_failure.h"

namespace kelvad {
namespace {

struct SpeedEntry {
    std::uint32_t baudRate;
    speed_t speed;
};

constexpr std::array kSpeeds{
    SpeedEntry{50, B50},           SpeedEntry{75, B75},           SpeedEntry{110, B110},
    SpeedEntry{134, B134},         SpeedEntry{150, B150},         SpeedEntry{200, B200},
    SpeedEntry{300, B300},         SpeedEntry{600, B600},         SpeedEntry{1200, B1200},
    SpeedEntry{1800, B1800},       SpeedEntry{2400, B2400},       SpeedEntry{4800, B4800},
    SpeedEntry{9600, B9600},       SpeedEntry{19200, B19200},     SpeedEntry{38400, B38400},
    SpeedEntry{57600, B57600},     SpeedEntry{115200, B115200},   SpeedEntry{230400, B230400},
    SpeedEntry{460800, B460800},   SpeedEntry{500000, B500000},   SpeedEntry{576000, B576000},
    SpeedEntry{921600, B921600},   SpeedEntry{1000000, B1000000}, SpeedEntry{1152000, B1152000},
    SpeedEntry{1500000, B1500000}, SpeedEntry{2000000, B2000000}, SpeedEntry{2500000, B2500000},
    SpeedEntry{3000000, B3000000}, SpeedEntry{3500000, B3500000}, SpeedEntry{4000000, B4000000},
};

constexpr const char* kOpenFail = "PO_GSTR_OPEN_COM_FAIL";
constexpr const char* kConfigureFail = "PO_GSTR_SET_COM_FAIL";

Notice OpenFailure(int error, const std::string& devicePath) {
    return Notice::Error(kOpenFail, OpenFailureDetail(error, DeviceLink::Serial, devicePath));
}

// The ports this process holds exclusively, for ReleaseHeldSerialPortsNow, as
// descriptor + 1 (0 is a free slot). A send holds one port at a time; a few
// slots leave room for a port configuration running beside a send.
std::atomic<int> heldPorts[8];
static_assert(std::atomic<int>::is_always_lock_free);

void MarkHeld(int fd) {
    for (auto& slot : heldPorts) {
        int free = 0;
        if (slot.compare_exchange_strong(free, fd + 1)) return;
    }
}

void MarkReleased(int fd) {
    for (auto& slot : heldPorts) {
        int held = fd + 1;
        if (slot.compare_exchange_strong(held, 0)) return;
    }
}

}  // namespace

void ReleaseHeldSerialPortsNow() noexcept {
    for (auto& slot : heldPorts) {
        const int fd = slot.load() - 1;
        if (fd < 0) continue;
        ::tcflush(fd, TCOFLUSH);
        ::ioctl(fd, TIOCNXCL);
    }
}

std::optional<speed_t> SpeedConstant(std::uint32_t baudRate) {
    for (const auto& entry : kSpeeds) {
        if (entry.baudRate == baudRate) return entry.speed;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> BaudRateOf(speed_t speed) {
    for (const auto& entry : kSpeeds) {
        if (entry.speed == speed) return entry.baudRate;
    }
    return std::nullopt;
}

bool ToTermios(const SerialPortConfig& config, termios& settings) {
    auto speed = SpeedConstant(config.baudRate);
    if (!speed) return false;
    tcflag_t size = 0;
    switch (config.dataBits) {
        case 5: size = CS5; break;
        case 6: size = CS6; break;
        case 7: size = CS7; break;
        case 8: size = CS8; break;
        default: return false;
    }
    termios t = settings;
    // The printer gets the bytes of the command exactly as built.
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    // CLOCAL: a printer that does not drive carrier detect still gets data.
    t.c_cflag |= size | CREAD | CLOCAL;
    if (config.parity == Parity::Odd) t.c_cflag |= PARENB | PARODD;
    if (config.parity == Parity::Even) t.c_cflag |= PARENB;
    if (config.stopBits == StopBits::Two) t.c_cflag |= CSTOPB;
    if (config.flowControl == FlowControl::XonXoff) {
        t.c_iflag |= IXON | IXOFF;
        t.c_cc[VSTART] = 0x11;
        t.c_cc[VSTOP] = 0x13;
    }
    if (config.flowControl == FlowControl::RtsCts) t.c_cflag |= CRTSCTS;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, *speed);
    cfsetospeed(&t, *speed);
    settings = t;
    return true;
}

Result<SerialPortConfig> FromTermios(const termios& settings) {
    SerialPortConfig config;
    auto baud = BaudRateOf(cfgetospeed(&settings));
    if (!baud) return Notice::Error(kConfigureFail, "the port runs at a speed without a standard baud rate");
    config.baudRate = *baud;
    switch (settings.c_cflag & CSIZE) {
        case CS5: config.dataBits = 5; break;
        case CS6: config.dataBits = 6; break;
        case CS7: config.dataBits = 7; break;
        default: config.dataBits = 8; break;
    }
    if (settings.c_cflag & PARENB) {
        if (settings.c_cflag & CMSPAR) return Notice::Error(kConfigureFail, "the port uses mark or space parity");
        config.parity = (settings.c_cflag & PARODD) ? Parity::Odd : Parity::Even;
    }
    config.stopBits = (settings.c_cflag & CSTOPB) ? StopBits::Two : StopBits::One;
    if (settings.c_cflag & CRTSCTS) {
        config.flowControl = FlowControl::RtsCts;
    } else if (settings.c_iflag & IXON) {
        config.flowControl = FlowControl::XonXoff;
    }
    return config;
}

Result<SerialLine> SerialLine::Open(const std::string& devicePath) {
    // O_NONBLOCK: opening does not wait for carrier detect, and writes can be
    // bounded in time.
    int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return OpenFailure(errno, devicePath);
    int held = 0;
    if (::ioctl(fd, TIOCGEXCL, &held) != 0) {
        int error = errno;
        ::close(fd);
        return OpenFailure(error, devicePath);
    }
    // A privileged process gets past another program's exclusive hold; it must
    // not use the port (nor release that hold) any more than anyone else.
    if (held) {
        ::close(fd);
        return OpenFailure(EBUSY, devicePath);
    }
    if (::ioctl(fd, TIOCEXCL) != 0) {
        int error = errno;
        ::close(fd);
        return OpenFailure(error, devicePath);
    }
    MarkHeld(fd);
    return SerialLine(fd);
}

SerialLine& SerialLine::operator=(SerialLine&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

Result<SerialPortConfig> SerialLine::ReadConfig() const {
    termios settings{};
    if (::tcgetattr(fd_, &settings) != 0) return Notice::Error(kConfigureFail, OsReason(errno));
    return FromTermios(settings);
}

Outcome SerialLine::Apply(const SerialPortConfig& config) {
    termios settings{};
    if (::tcgetattr(fd_, &settings) != 0) return Outcome::Failure(Notice::Error(kConfigureFail, OsReason(errno)));
    if (!ToTermios(config, settings)) {
        return Outcome::Failure(Notice::Error(kConfigureFail, std::to_string(config.baudRate) + " baud with " +
                                                                  std::to_string(config.dataBits) +
                                                                  " data bits is not a setting of this port"));
    }
    if (::tcsetattr(fd_, TCSANOW, &settings) != 0) {
        return Outcome::Failure(Notice::Error(kConfigureFail, OsReason(errno)));
    }
    // tcsetattr succeeds when any part was taken; a driver that cannot run at
    // the speed keeps another one, which would garble every byte.
    termios taken{};
    if (::tcgetattr(fd_, &taken) != 0) return Outcome::Failure(Notice::Error(kConfigureFail, OsReason(errno)));
    if (cfgetospeed(&taken) != cfgetospeed(&settings)) {
        return Outcome::Failure(
            Notice::Error(kConfigureFail, "the port does not run at " + std::to_string(config.baudRate) + " baud"));
    }
    return Outcome::Success();
}

void SerialLine::Close() {
    if (fd_ < 0) return;
    // The exclusive mark stays on the terminal after close (a pty keeps it
    // while its master is open): take it off so the next open succeeds.
    ::ioctl(fd_, TIOCNXCL);
    MarkReleased(fd_);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace kelvad
