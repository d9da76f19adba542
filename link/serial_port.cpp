#include "link/serial_port.h"

namespace kelvad {

// Placeholder until this transport lands: fails through the normal path.
Outcome WriteSerialPort(const std::string&, const std::optional<SerialPortConfig>&, ByteView, bool) {
    return Outcome::Failure(Notice::Literal("This link is not available yet"));
}

}  // namespace kelvad
