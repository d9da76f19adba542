/*
 * Builds the settings pages' controls: each constructor creates the widget under its parent,
 * passes it to SetControlId, and, when a label is given, ties the two by LabelFor. Lists also get
 * their entries through LoadListEntryText and a label-named accessible interface through
 * LabelListBy. Buttons get an accessible name that joins their purpose and caption.
 */
#include "widgets/page_controls_ui.h"

#include "widgets/labelled_list_ui.h"

namespace kelvad {
namespace {

constexpr int kFieldMaxCharacters = 259;

}  // namespace

QLabel* NewPageLabel(QWidget* parent, int id, const QString& objectName, const QString& text) {
    auto* label = new QLabel(text, parent);
    // Id 0 skips SetControlId and sets only the objectName.
    if (id != 0) {
        SetControlId(label, id, objectName, text);
    } else {
        label->setObjectName(objectName);
    }
    return label;
}

void LabelFor(QLabel* label, QWidget* control) {
    label->setBuddy(control);
    // The name is copied once, so a later change of the label's text is not followed here.
    control->setAccessibleName(label->text());
}

QComboBox* NewPageList(QWidget* parent, int id, const QString& objectName, QLabel* label, const QStringList& entries,
                       int defaultIndex) {
    auto* list = new QComboBox(parent);
    // Shown in the operator's language; the pages read the index, never the text.
    for (const QString& entry : entries) list->addItem(QString::fromStdString(LoadListEntryText(entry.toStdString())));
    list->setCurrentIndex(defaultIndex);
    SetControlId(list, id, objectName);
    if (label) {
        LabelFor(label, list);
        // LabelFor alone leaves the list's spoken name to Qt's own interface; LabelListBy makes
        // assistive technology use the label as well.
        LabelListBy(list, label);
    }
    return list;
}

void AttachUnit(QLineEdit* field, QLabel* unit, const char* descriptionId) {
    field->setAccessibleDescription(UiText(descriptionId));
    // The unit is read with the field, not as a text of its own between fields.
    unit->setAccessibleName(field->accessibleDescription());
}

QLineEdit* NewPageField(QWidget* parent, int id, const QString& objectName, QLabel* label, const QString& text) {
    auto* field = new QLineEdit(text, parent);
    field->setMaxLength(kFieldMaxCharacters);
    SetControlId(field, id, objectName);
    if (label) LabelFor(label, field);
    return field;
}

QCheckBox* NewPageCheckBox(QWidget* parent, int id, const QString& objectName, const QString& text, bool ticked) {
    auto* box = new QCheckBox(text, parent);
    box->setChecked(ticked);
    SetControlId(box, id, objectName, text);
    return box;
}

QRadioButton* NewPageRadio(QWidget* parent, int id, const QString& objectName, const QString& text) {
    auto* radio = new QRadioButton(text, parent);
    SetControlId(radio, id, objectName, text);
    return radio;
}

QPushButton* NewPageButton(QWidget* parent, int id, const QString& objectName, const QString& text,
                           const QString& purpose) {
    auto* button = new QPushButton(text, parent);
    // The frame has no default button: Enter in a field must not send anything.
    button->setAutoDefault(false);
    SetControlId(button, id, objectName, text);
    if (!purpose.isEmpty()) {
        // Example: purpose " Black Mark Length: " with text "Set" gives "Black Mark Length: Set";
        // every trailing colon, ASCII or full-width, is removed before ": " is added.
        QString what = purpose.trimmed();
        while (what.endsWith(QLatin1Char(':')) || what.endsWith(QChar(0xFF1A))) what.chop(1);  // also "："
        button->setAccessibleName(what + QStringLiteral(": ") + text);
    }
    return button;
}

QPushButton* NewSetButton(QWidget* parent, int id, const QString& objectName, const QString& purpose) {
    return NewPageButton(parent, id, objectName, UiText("PO_GSTR_SET"), purpose);
}

}  // namespace kelvad
