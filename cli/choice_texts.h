#pragma once
// The values a switch option offers to the shell completion.

#include <string>
#include <vector>

namespace kelvad::cli {

// A switch option's values.
inline std::vector<std::string> SwitchChoices() {
    return {"on", "off"};
}

}  // namespace kelvad::cli
