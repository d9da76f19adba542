#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QWidget;

namespace kelvad {

// The code page list of the Base and VXM pages: its longest labels would make
// the page needlessly wide, so it is sized to a shorter text.
QComboBox* NewCodePageList(QWidget* parent, int id, const QString& objectName, QLabel* label, int defaultIndex);

}  // namespace kelvad
