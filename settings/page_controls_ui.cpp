/*
 * Creates the settings pages' controls, each parented to the given widget and registered through
 * SetControlId with its form id, objectName and accessible name. A label passed to a list or field
 * becomes that control's buddy. Buttons are made non-auto-default, so Enter in a field presses
 * none of them.
 */
#include "settings/page_controls_ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/controls_ui.h"
#include "l10n/message_catalog.h"
#include "settings/code_page_table.h"

namespace kelvad {
namespace {

// The longest text a page field accepts; QLineEdit cuts longer typing, and longer text set on the
// field, to this length.
constexpr int kFieldMaxCharacters = 259;

}  // namespace


QString PageText(const char* id, const char* fallback) {
    return QString::fromStdString(LoadText(id, fallback));
}

QLabel* NewPageLabel(QWidget* parent, int id, const char* objectName, const QString& text) {
    auto* label = new QLabel(text, parent);
    // With id 0 the label is not registered and only gets its objectName, as for unit texts.
    if (id != 0) {
        SetControlId(label, id, QString::fromLatin1(objectName), text);
    } else {
        label->setObjectName(QString::fromLatin1(objectName));
    }
    return label;
}

QComboBox* NewPageList(QWidget* parent, int id, const char* objectName, QLabel* label, const QStringList& entries,
                       int defaultIndex) {
    auto* list = new QComboBox(parent);
    list->addItems(entries);
    list->setCurrentIndex(defaultIndex);
    // Without a label, the accessible name passed is empty.
    SetControlId(list, id, QString::fromLatin1(objectName), label ? label->text() : QString());
    if (label) label->setBuddy(list);
    return list;
}

QComboBox* NewCodePageList(QWidget* parent, int id, const char* objectName, QLabel* label, int defaultIndex) {
    QStringList labels;
    // One entry per code page table row, in table order, so the selected index is the row number.
    for (const auto& row : CodePageTable) labels << QString::fromUtf8(row.label);
    auto* list = NewPageList(parent, id, objectName, label, labels, defaultIndex);
    // The list's width follows 24 characters rather than the longest label, which keeps the page
    // narrow.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(24);
    return list;
}

QLineEdit* NewPageField(QWidget* parent, int id, const char* objectName, QLabel* label, const QString& defaultText) {
    auto* field = new QLineEdit(defaultText, parent);
    SetControlId(field, id, QString::fromLatin1(objectName), label ? label->text() : QString());
    if (label) label->setBuddy(field);
    return field;
}

QCheckBox* NewPageCheckBox(QWidget* parent, int id, const char* objectName, const QString& text, bool ticked) {
    auto* box = new QCheckBox(text, parent);
    box->setChecked(ticked);
    SetControlId(box, id, QString::fromLatin1(objectName), text);
    return box;
}

QPushButton* NewPageButton(QWidget* parent, int id, const char* objectName, const QString& text,
                           const QString& purpose) {
    auto* button = new QPushButton(text, parent);
    // Not auto-default, so focusing the button does not make Enter press it.
    button->setAutoDefault(false);
    SetControlId(button, id, QString::fromLatin1(objectName), text);
    // An empty purpose leaves the accessible description unset.
    if (!purpose.isEmpty()) button->setAccessibleDescription(purpose);
    return button;
}

QLabel* NewPageLabel(QWidget* parent, const QString& text, int id, const QString& objectName) {
    auto* label = new QLabel(text, parent);
    // This overload leaves a label with id 0 without any objectName, while the other overload
    // always sets one.
    if (id != 0) SetControlId(label, id, objectName, text);
    return label;
}

QPushButton* NewSetButton(QWidget* parent, int id, const QString& objectName, const QString& description) {
    const QString text = PageText("PO_GSTR_SET");
    auto* button = new QPushButton(text, parent);
    SetControlId(button, id, objectName, text);
    if (!description.isEmpty()) button->setAccessibleDescription(description);
    // Enter in a field must not press some page's Set: the frame has no default button.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* NewTextField(QWidget* parent, int id, const QString& objectName, const QString& accessibleName,
                        const QString& text) {
    auto* field = new QLineEdit(text, parent);
    // Text passed in that is longer than 259 characters is truncated as well.
    field->setMaxLength(kFieldMaxCharacters);
    SetControlId(field, id, objectName, accessibleName);
    return field;
}

void LabelFor(QLabel* label, QWidget* control) {
    label->setBuddy(control);
    // Replaces any accessible name that SetControlId gave the control.
    control->setAccessibleName(label->text());
}

}  // namespace kelvad
