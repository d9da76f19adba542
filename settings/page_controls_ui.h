#pragma once
// Small constructors for the controls of the settings pages: each control gets
// its form id, an objectName and an accessible name in one place.

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kelvad {

// LoadText(id) as a QString.
QString PageText(const char* id);

// A label with a form id (0: a label without one, such as a unit).
QLabel* NewPageLabel(QWidget* parent, int id, const char* objectName, const QString& text);

// A drop-down list filled in order with `defaultIndex` selected; `label`
// (when given) becomes its buddy and lends it its text as accessible name.
QComboBox* NewPageList(QWidget* parent, int id, const char* objectName, QLabel* label, const QStringList& entries,
                       int defaultIndex);

// The code page list: its longest labels would make the page needlessly wide.
QComboBox* NewCodePageList(QWidget* parent, int id, const char* objectName, QLabel* label, int defaultIndex);

QLineEdit* NewPageField(QWidget* parent, int id, const char* objectName, QLabel* label,
                        const QString& defaultText = {});

QCheckBox* NewPageCheckBox(QWidget* parent, int id, const char* objectName, const QString& text, bool ticked);

// A button; `purpose` (e.g. the row's label) tells apart buttons of one text.
QPushButton* NewPageButton(QWidget* parent, int id, const char* objectName, const QString& text,
                           const QString& purpose = {});

}  // namespace kelvad
