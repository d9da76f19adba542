#include "widgets/labelled_list_ui.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QPointer>

namespace kelvad {
namespace {

constexpr const char* kLabelProperty = "kelvadListLabel";

QWidget* LabelOf(const QObject* list) {
    return qobject_cast<QWidget*>(list->property(kLabelProperty).value<QObject*>());
}

// What Qt's own interface of a non-editable drop-down list offers (its
// pop-up list as the one child, opening it as the action), with the name and
// the label taken from the list and its label.
class LabelledListAccessible : public QAccessibleWidget {
public:
    explicit LabelledListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            if (!List()->accessibleName().isEmpty()) return List()->accessibleName();
            if (QWidget* label = LabelOf(object())) {
                return label->property("text").toString().remove(QLatin1Char('&'));
            }
        }
        if (t == QAccessible::Value) return List()->currentText();
        return QAccessibleWidget::text(t);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found;
        QWidget* label = LabelOf(object());
        if ((match & QAccessible::Label) && label) {
            found.append({QAccessible::queryAccessibleInterface(label), QAccessible::Label});
        }
        // The other relations as Qt gives them; the label is the one given,
        // not the group around the list (nor a buddy label a second time).
        const auto rest = QAccessibleWidget::relations(label ? (match & ~QAccessible::Label) : match);
        found += rest;
        return found;
    }

    int childCount() const override { return List()->view() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && List()->view() ? QAccessible::queryAccessibleInterface(List()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == List()->view() ? 0 : -1;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            if (List()->view()->isVisible()) {
                List()->hidePopup();
            } else {
                List()->showPopup();
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* List() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* LabelledListFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QComboBox") && LabelOf(object)) {
        return new LabelledListAccessible(static_cast<QComboBox*>(object));
    }
    return nullptr;
}

}  // namespace

void LabelListBy(QComboBox* list, QWidget* label) {
    static const bool installed = [] {
        QAccessible::installFactory(LabelledListFactory);
        return true;
    }();
    (void)installed;
    list->setProperty(kLabelProperty, QVariant::fromValue(static_cast<QObject*>(label)));
    // An interface Qt made for the list earlier is dropped, so the next
    // question builds this one.
    QAccessibleInterface* current = QAccessible::queryAccessibleInterface(list);
    if (current && !dynamic_cast<LabelledListAccessible*>(current)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
    }
}

}  // namespace kelvad
