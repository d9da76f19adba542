#pragma once
// The catalog ids of a profile's refusals, and how a refusal names its line.

#include <string_view>

#include "common/notice.h"

namespace kelvad {

inline constexpr const char* kProfileUnknownSectionId = "PO_GSTR_PROFILE_UNKNOWN_PAGE";
inline constexpr const char* kProfileUnknownFieldId = "PO_GSTR_PROFILE_UNKNOWN_FIELD";
inline constexpr const char* kProfileRepeatedFieldId = "PO_GSTR_PROFILE_REPEATED_FIELD";
inline constexpr const char* kProfileBadLineId = "PO_GSTR_PROFILE_BAD_LINE";
inline constexpr const char* kProfileBadTextId = "PO_GSTR_PROFILE_BAD_TEXT";
inline constexpr const char* kProfileNotInListId = "PO_GSTR_PROFILE_NOT_IN_LIST";
inline constexpr const char* kProfileBadSwitchId = "PO_GSTR_PROFILE_BAD_SWITCH";
inline constexpr const char* kProfileBadAddressId = "PO_GSTR_PROFILE_BAD_ADDRESS";
inline constexpr const char* kProfileBadMacId = "PO_GSTR_PROFILE_BAD_MAC";
inline constexpr const char* kProfilePartialAddressId = "PO_GSTR_PROFILE_PARTIAL_ADDRESS";
inline constexpr const char* kProfileNotAFileId = "PO_GSTR_PROFILE_NOT_A_FILE";
inline constexpr const char* kProfileTooLargeId = "PO_GSTR_PROFILE_TOO_LARGE";
inline constexpr const char* kProfileReadErrorId = "PO_GSTR_PROFILE_READ_ERR";
inline constexpr const char* kProfileSaveErrorId = "PO_GSTR_PROFILE_SAVE_ERR";

// The refusal with "Line N" (or "Line N, WHAT": the key or [section]) as its
// detail, so the windows and the command line both show where it is.
Notice AtProfileLine(Notice refusal, int line, std::string_view what = {});

}  // namespace kelvad
