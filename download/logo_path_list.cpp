/*
 * Keeps the logo paths in the order added. Add refuses, in this order, a full list, a path over
 * the character limit and an exact duplicate; only Full and TooLong become an error box.
 */
#include "download/logo_path_list.h"

#include <algorithm>

namespace kelvad {

namespace {

// Characters, not bytes: a UTF-8 sequence counts once.
std::size_t CharacterCount(const std::string& text) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts
    // once.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

LogoPathList::AddResult LogoPathList::Add(const std::string& path) {
    // Checked first, so a full list answers Full even for a duplicate or too-long path.
    if (paths_.size() >= kSlots) return AddResult::Full;
    if (CharacterCount(path) > kMaxPathCharacters) return AddResult::TooLong;
    if (std::find(paths_.begin(), paths_.end(), path) != paths_.end()) return AddResult::AlreadyListed;
    paths_.push_back(path);
    return AddResult::Added;
}

bool LogoPathList::Remove(std::size_t index) {
    if (index >= paths_.size()) return false;
    paths_.erase(paths_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

std::optional<Notice> LogoPathList::NoticeFor(AddResult result, const std::string& path) {
    switch (result) {
        case AddResult::Full: return Notice::Error("PO_GSTR_LOGO_LIST_MAX", path);
        case AddResult::TooLong: return Notice::Error("PO_GSTR_LOGO_PATH_TOO_LONG", path);
        case AddResult::Added:
        case AddResult::AlreadyListed: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace kelvad
