#pragma once
// The guard sequences of the stored-setting commands. They are part of the
// wire protocol: the printer firmware expects exactly these bytes, so they
// are chosen once here and never changed (see docs/protocol.md).

#include <array>
#include <cstdint>

namespace kelvad {

// Black-mark mode, length and width commands (1F 1B 1F 80/81/82 ...).
inline constexpr std::array<std::uint8_t, 3> kBlackMarkGuard{0x5A, 0xA5, 0x3C};

// Emulation page, one guard per function; speed and paper width share one.
inline constexpr std::array<std::uint8_t, 6> kEmulationModeGuard{0x45, 0x4D, 0x55, 0x5A, 0xA5, 0x01};
inline constexpr std::array<std::uint8_t, 3> kLanguageGuard{0x4C, 0x5A, 0xA5};
inline constexpr std::array<std::uint8_t, 6> kSpeedPaperWidthGuard{0x53, 0x50, 0x5A, 0xA5, 0x02, 0x03};
inline constexpr std::array<std::uint8_t, 6> kBarcodeWidthGuard{0x42, 0x57, 0x5A, 0xA5, 0x04, 0x05};
inline constexpr std::array<std::uint8_t, 3> kAutoReprintGuard{0x41, 0x52, 0xA5};

}  // namespace kelvad
