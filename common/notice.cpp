/*
 * Maps captions to their fixed texts and builds the three kinds of Notice: a catalog error with an
 * OS reason, a literal text, and the set-success message.
 */
#include "common/notice.h"

namespace kelvad {

const char* CaptionText(Caption caption) {
    switch (caption) {
        case Caption::Error: return "ERROR";
        case Caption::Success: return "SUCCESS";
        case Caption::SetSuccess: return "Set success";
    }
    // Only a value outside the enumeration gets here, and it reads as an error.
    return "ERROR";
}

Notice Notice::Error(std::string id, std::string detail) {
    Notice n;
    n.messageId = std::move(id);
    n.detail = std::move(detail);
    return n;
}

Notice Notice::Literal(std::string text, Caption caption) {
    Notice n;
    n.literalText = std::move(text);
    n.caption = caption;
    return n;
}

Notice Notice::SetSuccess() {
    Notice n;
    n.messageId = "PO_GSTR_SET_SUCCESS";
    n.caption = Caption::Success;
    return n;
}

}  // namespace kelvad
