#pragma once
// Settings of this machine that belong to the operating system's side of the
// printer ports rather than to a user: the parallel port's transmission retry
// time-out. They live in one small file of "Name=text" lines.

#include <string>

namespace kelvad {

inline constexpr const char* kDefaultMachineSettingsPath = "/etc/kelvad-printer-tool/machine.conf";
// Names another machine settings file (tests, installations elsewhere).
inline constexpr const char* kMachineSettingsEnvironment = "KELVAD_MACHINE_CONFIG";
// Seconds, as decimal text.
inline constexpr const char* kTransmissionRetryTimeout = "TransmissionRetryTimeout";

// $KELVAD_MACHINE_CONFIG when set and not empty, else the default path.
std::string MachineSettingsPath();

// Reads `valueName` into `text`, but only for a process that may also change
// the settings: false (text untouched) when the file is not a regular file, or
// cannot be read and written, or is missing from a folder in which it cannot be
// created. A missing file or value reads as empty text.
bool ReadMachineString(const std::string& valueName, std::string& text);

// Stores `text` as typed under `valueName`, keeping every other line of the
// file, and replaces the file in one step. false when the file cannot be
// written, or the text holds a line break (it would become a line of its own).
bool WriteMachineString(const std::string& valueName, const std::string& text);

// The stored text of `valueName` for any process that can read the file; empty
// when the file or the value is missing or unreadable.
std::string LookUpMachineString(const std::string& valueName);

// The decimal number at the start of `text`, without leading zeros: "0" when
// the text does not start with a digit ("25s" -> "25", "abc" -> "0").
std::string LeadingDecimal(const std::string& text);

}  // namespace kelvad
