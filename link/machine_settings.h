#pragma once
// Settings of this machine that belong to the operating system's side of the
// printer ports rather than to a user: the parallel port's transmission retry
// time-out. They live in one small file of "Name=text" lines.

#include <cstddef>
#include <string>

#include "common/notice.h"
#include "common/result.h"

namespace kelvad {

inline constexpr const char* kDefaultMachineSettingsPath = "/etc/kelvad-printer-tool/machine.conf";
// Names another machine settings file (tests, installations elsewhere).
inline constexpr const char* kMachineSettingsEnvironment = "KELVAD_MACHINE_CONFIG";
// Seconds, as decimal text.
inline constexpr const char* kTransmissionRetryTimeout = "TransmissionRetryTimeout";

// $KELVAD_MACHINE_CONFIG when set and not empty, else the default path.
std::string MachineSettingsPath();

// The file is at most this large; a larger one is refused, not read.
inline constexpr std::size_t kMachineSettingsMaxBytes = 64 * 1024;

// The text of `valueName`, but only for a process that may also change the
// settings. Refused ("Can't configure port", with the reason as detail) when
// the file is a symbolic link (never followed), not a regular file, larger
// than kMachineSettingsMaxBytes, or cannot be read and written, or is missing
// from a folder in which it cannot be created. A missing file or value reads
// as empty text.
Result<std::string> ReadMachineString(const std::string& valueName);

// Stores `text` as typed under `valueName`, keeping every other line of the
// file, and replaces the file in one step. Writers take turns (a lock on the
// settings folder), so two at once lose nothing. Refused
// (PO_GSTR_CONFIG_PORT_ERROR, with the reason as detail) where
// ReadMachineString refuses, or when the text holds a line break (it would
// become a line of its own) or a zero byte.
Outcome WriteMachineString(const std::string& valueName, const std::string& text);

// The stored text of `valueName` for any process that can read the file; empty
// when the file or the value is missing or unreadable, or the file is refused
// as above. Reads the file once.
std::string LookUpMachineString(const std::string& valueName);

// The decimal number at the start of `text`, without leading zeros: "0" when
// the text does not start with a digit ("25s" -> "25", "abc" -> "0").
std::string LeadingDecimal(const std::string& text);

}  // namespace kelvad
