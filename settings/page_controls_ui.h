#pragma once
// Small constructors for the controls of the settings pages: each control gets
// its form id, an objectName and an accessible name in one place.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include "common/controls_ui.h"

class QWidget;

namespace kelvad {

// LoadText(id, fallback) as a QString.
QString PageText(const char* id, const char* fallback = "");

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

// A label; `id` 0 for the form's unnamed static texts.
QLabel* NewPageLabel(QWidget* parent, const QString& text, int id = 0, const QString& objectName = {});

// A "Set" button (PO_GSTR_SET). `description` tells assistive technology
// which of a page's Set buttons it is.
QPushButton* NewSetButton(QWidget* parent, int id, const QString& objectName, const QString& description = {});

// A single-line field of at most 259 characters, as the forms' fields hold.
QLineEdit* NewTextField(QWidget* parent, int id, const QString& objectName, const QString& accessibleName,
                        const QString& text = {});

// A drop-down list filled from a table whose entries have `text`, in table
// order, with `defaultIndex` selected.
template <class List>
QComboBox* NewChoiceList(QWidget* parent, const List& entries, int defaultIndex, int id, const QString& objectName,
                         const QString& accessibleName) {
    auto* list = new QComboBox(parent);
    for (const auto& entry : entries) {
        list->addItem(QString::fromUtf8(entry.text.data(), static_cast<qsizetype>(entry.text.size())));
    }
    list->setCurrentIndex(defaultIndex);
    SetControlId(list, id, objectName, accessibleName);
    return list;
}

// Gives the control the label's text as accessible name and makes the label
// its buddy (so the label's mnemonic and assistive tools find the control).
void LabelFor(QLabel* label, QWidget* control);

}  // namespace kelvad
