#include "settings/page_controls_ui.h"

#include "l10n/message_catalog.h"

namespace kelvad {
namespace {

constexpr int kFieldMaxCharacters = 259;

}  // namespace

QString PageText(const char* id, const char* fallback) {
    return QString::fromStdString(LoadText(id, fallback));
}

QLabel* NewPageLabel(QWidget* parent, const QString& text, int id, const QString& objectName) {
    auto* label = new QLabel(text, parent);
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
    field->setMaxLength(kFieldMaxCharacters);
    SetControlId(field, id, objectName, accessibleName);
    return field;
}

void LabelFor(QLabel* label, QWidget* control) {
    label->setBuddy(control);
    control->setAccessibleName(label->text());
}

}  // namespace kelvad
