/*
 * Gives a read-only QLineEdit an accessibility interface that reports it as read-only and not
 * editable, while still exposing its text, selection and cursor. MakeReadOnlyField marks the field
 * with a property and installs ReadOnlyFieldFactory the first time it runs. It also drops any
 * interface Qt had already built for the field. The factory then builds ReadOnlyFieldAccessible
 * only for marked line edits and leaves every other object to Qt.
 */
#include "widgets/read_only_field_ui.h"

#include <QAccessibleWidget>
#include <QLineEdit>

namespace kelvad {
namespace {

constexpr const char* kReadOnlyProperty = "kelvadReadOnlyField";

// The text of the field as Qt's own interface gives it (read, select,
// cursor), with the state read-only and never editable.
class ReadOnlyFieldAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadOnlyFieldAccessible(QLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    // This object serves the text interface itself; any other interface kind is answered by the
    // widget base.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.editable = false;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text t) const override {
        // Value gives the field's current text; name, description and the other roles come from
        // the widget base.
        if (t == QAccessible::Value) return Field()->text();
        return QAccessibleWidget::text(t);
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        // Only one selection, index 0, exists. Any other index, or no selected text, reports the
        // range 0..0.
        if (selectionIndex != 0 || !Field()->hasSelectedText()) return;
        *startOffset = Field()->selectionStart();
        *endOffset = Field()->selectionEnd();
    }
    int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) Field()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        // The line edit takes a start and a length, so offsets 2..5 become setSelection(2, 3).
        if (selectionIndex == 0) Field()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return Field()->cursorPosition(); }
    void setCursorPosition(int position) override { Field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        return Field()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Field()->text().size()); }
    // No geometry is offered: character rectangles are empty, a point maps to -1 and scrolling
    // does nothing.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    QLineEdit* Field() const { return static_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* ReadOnlyFieldFactory(const QString& className, QObject* object) {
    // Qt asks with the object's class name. Only line edits carrying the marker property get this
    // interface; returning null leaves the object to other factories or to Qt's own interface.
    if (className == QLatin1String("QLineEdit") && object->property(kReadOnlyProperty).toBool()) {
        return new ReadOnlyFieldAccessible(static_cast<QLineEdit*>(object));
    }
    return nullptr;
}

}  // namespace

void MakeReadOnlyField(QLineEdit* field) {
    // The lambda runs once, on the first call, so the factory is installed a single time per
    // process.
    static const bool installed = [] {
        QAccessible::installFactory(ReadOnlyFieldFactory);
        return true;
    }();
    (void)installed;
    field->setReadOnly(true);
    field->setProperty(kReadOnlyProperty, true);
    // An interface Qt made for the field earlier is dropped, so the next
    // question builds this one.
    QAccessibleInterface* current = QAccessible::queryAccessibleInterface(field);
    // An interface that is already ReadOnlyFieldAccessible is kept, so calling this twice for one
    // field does not rebuild it.
    if (current && !dynamic_cast<ReadOnlyFieldAccessible*>(current)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
    }
}

}  // namespace kelvad
