#pragma once
// A serial port as the link uses it: opened exclusively, line settings read
// and applied through termios, released again when done.

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "common/notice.h"
#include "common/result.h"
#include "common/transfer.h"
#include "link/printer_link.h"

namespace kelvad {

// The line speed constant for `baudRate` (B9600 for 9600), if termios has one.
std::optional<speed_t> SpeedConstant(std::uint32_t baudRate);
// The baud rate of a termios speed constant, if it is one.
std::optional<std::uint32_t> BaudRateOf(speed_t speed);

// `config` laid over `settings`: raw mode (no output processing, no echo, no
// signals, modem lines ignored), speed, character size, parity, stop bits and
// flow control. false (settings untouched) when the baud rate has no termios
// constant or the data bits are outside 5..8.
bool ToTermios(const SerialPortConfig& config, termios& settings);

// The line settings that `settings` describes; the refusal carries
// "Configure com port fail" and what could not be expressed.
Result<SerialPortConfig> FromTermios(const termios& settings);

class SerialLine {
public:
    // Opens `devicePath` for reading and writing without making it the
    // controlling terminal and holds it exclusively (TIOCEXCL). A port that
    // does not exist, is not a terminal or that another program holds
    // exclusively is refused with "Open com fail" and the reason.
    static Result<SerialLine> Open(const std::string& devicePath);

    SerialLine(SerialLine&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    SerialLine& operator=(SerialLine&& other) noexcept;
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;
    ~SerialLine() { Close(); }

    // The port's current settings; "Configure com port fail" when they cannot
    // be read or are none that SerialPortConfig can hold.
    Result<SerialPortConfig> ReadConfig() const;

    // Applies `config` at once; "Configure com port fail" when the port does
    // not take it (including a speed that the driver replaced with another).
    Outcome Apply(const SerialPortConfig& config);

    // The open descriptor (non-blocking), owned by the line.
    int Descriptor() const { return fd_; }

    // Gives up the exclusive hold and closes (also done on destruction).
    void Close();

private:
    explicit SerialLine(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// Gives up the exclusive hold (and the unsent output) of every serial port
// this process has open, for a program about to end at once (a second
// Ctrl-C): the port must not stay barred to everyone else. Safe in a signal
// handler.
void ReleaseHeldSerialPortsNow() noexcept;

}  // namespace kelvad
