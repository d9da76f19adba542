// A notice's text comes from the catalog, so it is looked up here rather than
// where the notice is defined: common/ stays below the catalog.

#include "common/notice.h"
#include "l10n/message_catalog.h"

namespace kelvad {

std::string Notice::Text() const {
    return messageId.empty() ? literalText : LoadText(messageId);
}

}  // namespace kelvad
