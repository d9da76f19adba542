#include "widgets/radio_group_ui.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>

namespace kelvad {
namespace {

bool IsArrowKey(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

class ArrowKeysChoose : public QObject {
public:
    ArrowKeysChoose(const QList<QRadioButton*>& group, QObject* parent) : QObject(parent), group_(group) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !IsArrowKey(static_cast<QKeyEvent*>(event)->key())) return false;
        auto* from = qobject_cast<QRadioButton*>(watched);
        // Qt's own handling moves the focus (and chooses when one was on).
        static_cast<QObject*>(from)->event(event);
        auto* to = qobject_cast<QRadioButton*>(QApplication::focusWidget());
        if (to && to != from && group_.contains(to) && !to->isChecked()) to->click();
        // A key the button let through goes on to its parent as usual.
        return event->isAccepted();
    }

private:
    QList<QRadioButton*> group_;
};

}  // namespace

void ChooseByArrowKeys(const QList<QRadioButton*>& group) {
    if (group.isEmpty()) return;
    auto* filter = new ArrowKeysChoose(group, group.front());
    for (QRadioButton* radio : group) radio->installEventFilter(filter);
}

}  // namespace kelvad
