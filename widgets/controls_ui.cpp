#include "widgets/controls_ui.h"

namespace kelvad {

void SetControlId(QWidget* control, int id, const QString& objectName, const QString& accessibleName) {
    control->setProperty(kControlIdProperty, id);
    control->setObjectName(objectName);
    if (!accessibleName.isEmpty()) control->setAccessibleName(accessibleName);
}

}  // namespace kelvad
