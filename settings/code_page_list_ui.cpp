/*
 * Builds the code page list from CodePageTable's labels through NewPageList, then changes how wide
 * it is.
 */
#include "settings/code_page_list_ui.h"

#include <QComboBox>

#include "settings/code_page_table.h"
#include "widgets/page_controls_ui.h"

namespace kelvad {

QComboBox* NewCodePageList(QWidget* parent, int id, const QString& objectName, QLabel* label, int defaultIndex) {
    auto* list = NewPageList(parent, id, objectName, label, EntryTexts(CodePageTable), defaultIndex);
    // Sized to 24 characters of content instead of the longest label, which would otherwise set
    // the width of the whole page.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(24);
    return list;
}

}  // namespace kelvad
