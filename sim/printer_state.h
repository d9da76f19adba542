#pragma once
// What the virtual printer keeps: its stored settings by name, in the order
// they were first set, as text and as a flat JSON object of strings.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sim/decoded_command.h"

namespace kelvad::sim {

class PrinterState {
public:
    // The network settings a new printer answers the search with.
    PrinterState();

    void Set(const std::string& key, const std::string& value);
    void Apply(const std::vector<SettingChange>& changes);
    std::optional<std::string> Get(std::string_view key) const;
    const std::vector<SettingChange>& Values() const { return values_; }

    // "key: value", one a line.
    std::string ToText() const;
    std::string ToJson() const;
    // Reads what ToJson wrote (a flat object of strings); nothing when the
    // text is not one.
    static std::optional<PrinterState> FromJson(std::string_view json);

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    std::vector<SettingChange> values_;
    // Where each key is in `values_`, so a file of many keys reads in linear time.
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index_;
};

// The largest state file read: far above what the printer stores, far below
// what would hurt to hold.
inline constexpr std::size_t kMaxStateFileBytes = 1 << 20;

struct StateFileRead {
    std::optional<PrinterState> state;  // nothing when there was no file
    std::string error;                  // why the file was refused; empty when it was not
};

// Reads a state file without blocking on it: only a regular file of at most
// kMaxStateFileBytes that holds what ToJson writes is taken.
StateFileRead ReadStateFile(const std::string& path);
// Replaces the file whole, never writing through a link: "" or why not.
std::string WriteStateFile(const std::string& path, const PrinterState& state);

}  // namespace kelvad::sim
