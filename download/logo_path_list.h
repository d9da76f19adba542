#pragma once
// The logo list: up to 64 paths, each stored once (exact comparison), in the
// order they were added; the printer numbers the logos in this order.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/notice.h"

namespace kelvad {

class LogoPathList {
public:
    static constexpr std::size_t kSlots = 64;
    // A slot holds 259 characters.
    static constexpr std::size_t kMaxPathCharacters = 259;

    enum class AddResult { Added, AlreadyListed, Full, TooLong };

    AddResult Add(const std::string& path);
    // false for an index that is not in the list.
    bool Remove(std::size_t index);

    std::size_t Count() const { return paths_.size(); }
    bool Empty() const { return paths_.empty(); }
    const std::vector<std::string>& Paths() const { return paths_; }

    // The box an Add result shows, if any: "Can't add log list any more" for
    // a full list, a refusal for a path too long for its slot.
    static std::optional<Notice> NoticeFor(AddResult result, const std::string& path);

private:
    std::vector<std::string> paths_;
};

}  // namespace kelvad
