#pragma once
// Small constructors for the controls the settings pages repeat: labels with
// catalog texts, drop-down lists filled from a choice table, Set buttons and
// text fields, each carrying its form id.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "common/controls_ui.h"

namespace kelvad {

// LoadText(id, fallback) as a QString.
QString PageText(const char* id, const char* fallback = "");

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
