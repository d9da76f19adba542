#pragma once
// What the virtual printer keeps: its stored settings by name, in the order
// they were first set, as text and as a flat JSON object of strings.

#include <optional>
#include <string>
#include <string_view>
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
    std::vector<SettingChange> values_;
};

}  // namespace kelvad::sim
