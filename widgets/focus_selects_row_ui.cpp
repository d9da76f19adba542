/*
 * Attaches an event filter to an item view so that focus and movement keys leave a row selected.
 * When the view gains focus other than by a mouse click, and after each Up, Down, Home, End,
 * PageUp or PageDown press, SelectCurrent selects the current row, or the first row under the root
 * if there is no current one. It does this only while nothing is selected yet. The filter object
 * is parented to the view.
 */
#include "widgets/focus_selects_row_ui.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace kelvad {
namespace {

bool IsMoveKey(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: return true;
        default: return false;
    }
}

class FocusSelectsRow : public QObject {
public:
    explicit FocusSelectsRow(QAbstractItemView* view) : QObject(view), view_(view) { view->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            // A click selects the row clicked by itself.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) SelectCurrent();
            return false;
        }
        if (event->type() == QEvent::KeyPress && IsMoveKey(static_cast<QKeyEvent*>(event)->key())) {
            // The view handles the key first, so the current index has already moved when
            // SelectCurrent reads it.
            static_cast<QObject*>(view_)->event(event);
            SelectCurrent();
            return event->isAccepted();
        }
        return false;
    }

private:
    void SelectCurrent() {
        QItemSelectionModel* selection = view_->selectionModel();
        if (!selection || selection->hasSelection() || !view_->model()) return;
        QModelIndex row = view_->currentIndex();
        if (!row.isValid()) row = view_->model()->index(0, 0, view_->rootIndex());
        if (!row.isValid()) return;
        selection->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    QAbstractItemView* view_;
};

}  // namespace

void SelectCurrentRowOnFocus(QAbstractItemView* view) {
    new FocusSelectsRow(view);
}

}  // namespace kelvad
