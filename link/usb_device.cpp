#include "link/usb_device.h"

namespace kelvad {

// Placeholder until this transport lands: fails through the normal path.
Outcome WriteUsbDevice(const std::string&, ByteView, bool) {
    return Outcome::Failure(Notice::Literal("This link is not available yet"));
}

}  // namespace kelvad
