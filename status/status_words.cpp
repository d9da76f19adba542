/*
 * Joins the catalog words of each condition that is on with commas, using the ready words when
 * none is on and the no-answer words for nullopt.
 */
#include "status/status_words.h"

#include "l10n/message_catalog.h"

namespace kelvad {

std::string StatusWords(const std::optional<PrinterStatus>& status) {
    if (!status) return LoadText(kStatusNoAnswerTextId);
    std::string words;
    for (const StatusCondition condition : ConditionsOn(*status)) {
        words += (words.empty() ? "" : ", ") + LoadText(ConditionTextId(condition));
    }
    return words.empty() ? LoadText(kStatusReadyTextId) : words;
}

}  // namespace kelvad
