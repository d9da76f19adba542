#pragma once
// Small constructors for the controls of the settings pages: each control gets
// its form id, an objectName and an accessible name in one place.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>

#include "common/choice_list.h"
#include "l10n/text_ui.h"
#include "widgets/controls_ui.h"

class QWidget;

namespace kelvad {

// A label; `id` 0 for the form's texts without an id, such as a unit.
QLabel* NewPageLabel(QWidget* parent, int id, const QString& objectName, const QString& text);

// Makes the label the control's buddy (so its mnemonic and assistive tools
// find the control) and gives the control the label's text as accessible name.
void LabelFor(QLabel* label, QWidget* control);

// The constructors below take the control's label, when it has one, and
// apply LabelFor; a control whose accessible name must say more than its
// label's text sets it afterwards.

// A drop-down list filled in order with `defaultIndex` selected; entries are
// shown through the catalog (LoadListEntryText) and the list is named by its
// label for assistive technology (LabelListBy).
QComboBox* NewPageList(QWidget* parent, int id, const QString& objectName, QLabel* label, const QStringList& entries,
                       int defaultIndex);

// Tells assistive technology the unit of a number field ("mm" beside it):
// the field's description becomes the catalog text `descriptionId`.
void AttachUnit(QLineEdit* field, QLabel* unit, const char* descriptionId);

// The displayed texts of a list table (plain texts or entries with `text`).
template <class List>
QStringList EntryTexts(const List& entries) {
    QStringList texts;
    for (const auto& entry : entries) {
        const std::string_view text = EntryText(entry);
        texts << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return texts;
}

// A single-line field of at most 259 characters, as the forms' fields hold.
QLineEdit* NewPageField(QWidget* parent, int id, const QString& objectName, QLabel* label, const QString& text = {});

QCheckBox* NewPageCheckBox(QWidget* parent, int id, const QString& objectName, const QString& text, bool ticked);

// A radio button, unchecked; the buttons of one parent form one group.
QRadioButton* NewPageRadio(QWidget* parent, int id, const QString& objectName, const QString& text);

// A button that never becomes the default, so Enter in a field presses none.
// `purpose` says what the button sets (a row's label such as "Black Mark
// Length:", a page's caption): a screen reader then hears "Black Mark Length:
// Set", not one "Set" after another.
QPushButton* NewPageButton(QWidget* parent, int id, const QString& objectName, const QString& text,
                           const QString& purpose = {});

// A page button captioned "Set" (PO_GSTR_SET).
QPushButton* NewSetButton(QWidget* parent, int id, const QString& objectName, const QString& purpose = {});

}  // namespace kelvad
