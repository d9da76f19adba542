/*
 * Tags controls with an id, an object name and an accessible name, and lets Enter click the
 * focused push button.
 */
#include "widgets/controls_ui.h"

#include <QKeyEvent>
#include <QPushButton>

namespace kelvad {

void SetControlId(QWidget* control, int id, const QString& objectName, const QString& accessibleName) {
    control->setProperty(kControlIdProperty, id);
    control->setObjectName(objectName);
    // An empty accessible name leaves any existing one untouched.
    if (!accessibleName.isEmpty()) control->setAccessibleName(accessibleName);
}

bool IsPlainEnter(const QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, which is accepted only with Key_Enter. Shift+Return,
    // for example, is refused.
    return enter && (event->modifiers() == Qt::NoModifier ||
                     (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter));
}

bool ClickFocusedButton(const QWidget* window) {
    auto* button = qobject_cast<QPushButton*>(window->focusWidget());
    // Returns false for focus on anything but a visible, enabled push button, so the caller can
    // handle Enter another way.
    if (!button || !button->isEnabled() || !button->isVisible()) return false;
    button->click();
    return true;
}

}  // namespace kelvad
