#pragma once
// A drop-down list named by its label. On Linux Qt names a drop-down list by
// its current entry, whatever its accessible name says, so a screen reader
// would hear "CHINESE" where the operator needs "Code Page:". The label is a
// text label beside the list (a settings page's) or a button (the main
// window's lists stand next to the radio buttons that choose them; a radio
// button cannot be a buddy, so the surrounding group would be read as the
// label).

class QComboBox;
class QWidget;

namespace kelvad {

// From now on assistive technology reads `list` as labelled by `label` and
// named by the list's accessible name, or, while it has none, by the label's
// current text (so a later translation is followed), with the current entry
// as its value.
void LabelListBy(QComboBox* list, QWidget* label);

}  // namespace kelvad
