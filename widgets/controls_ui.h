#pragma once
// Controls keep the numeric ids of the dialog forms as the property
// "controlId", so tests (and assistive tools) find them by id.

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class QKeyEvent;

namespace kelvad {

inline constexpr const char* kControlIdProperty = "controlId";

// Sets the id, the objectName and the accessible name (the label's text).
void SetControlId(QWidget* control, int id, const QString& objectName, const QString& accessibleName = {});

template <class T = QWidget>
T* FindControl(const QWidget* root, int id) {
    for (T* child : root->findChildren<T*>()) {
        if (child->property(kControlIdProperty).toInt() == id) return child;
    }
    return nullptr;
}

// Return, or Enter on the keypad, without other modifiers.
bool IsPlainEnter(const QKeyEvent* event);

// Enter on a focused push button clicks it, as Space does, even when the
// button is not the dialog's default; true when a button was clicked.
bool ClickFocusedButton(const QWidget* window);

}  // namespace kelvad
