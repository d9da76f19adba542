#pragma once
// Controls keep the numeric ids of the dialog forms as the property
// "controlId", so tests (and assistive tools) find them by id.

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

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

}  // namespace kelvad
