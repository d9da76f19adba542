#pragma once
// A list whose keyboard focus is its selection, as in a list box: reaching the
// list by Tab selects its current row (the first when there is none yet), and
// the arrow keys select even where they cannot move (a list of one row).
// Without it the focus frame sits on a row that buttons beside the list do not
// count as chosen.

class QAbstractItemView;

namespace kelvad {

void SelectCurrentRowOnFocus(QAbstractItemView* view);

}  // namespace kelvad
