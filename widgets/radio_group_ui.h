#pragma once
// Radio buttons of one group that the arrow keys choose, as everywhere else.
// Qt moves the focus with the arrows but chooses only when a button of the
// group was already on, so with none chosen (a page that opens undecided) the
// arrows would leave the choice as it was while the focus shows another.

#include <QList>

class QRadioButton;

namespace kelvad {

// An arrow key that moves the focus from one of `group` to another chooses
// the button it arrives at.
void ChooseByArrowKeys(const QList<QRadioButton*>& group);

}  // namespace kelvad
