/*
 * Types a string into whichever widget has the focus, looking the focus up again before each key.
 * Plain characters are clicked as Latin-1 keys, and brace-enclosed names are resolved through a
 * fixed table of key and modifier pairs.
 */
#include "tests/support/key_typing_ui.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <utility>

namespace kelvad::test {
namespace {

struct NamedKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Each key is sent with its listed modifiers, so Backtab carries Shift and Paste carries Control.
constexpr NamedKey kNamedKeys[] = {
    {"Tab", Qt::Key_Tab, Qt::NoModifier},
    {"Backtab", Qt::Key_Backtab, Qt::ShiftModifier},
    {"Left", Qt::Key_Left, Qt::NoModifier},
    {"Right", Qt::Key_Right, Qt::NoModifier},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
    {"Enter", Qt::Key_Return, Qt::NoModifier},
    {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier},
    {"Space", Qt::Key_Space, Qt::NoModifier},
    {"Paste", Qt::Key_V, Qt::ControlModifier},
    {"Escape", Qt::Key_Escape, Qt::NoModifier},
    {"KeypadComma", Qt::Key_Comma, Qt::KeypadModifier},  // a German keypad's decimal key
};

QWidget* FocusWidget() {
    QWidget* widget = QApplication::focusWidget();
    if (!widget) qWarning("TypeKeys: no widget has the focus");
    return widget;
}

}  // namespace

bool TypeKeys(const QString& keys) {
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QWidget* target = FocusWidget();
        if (!target) return false;
        if (keys[i] != QLatin1Char('{')) {
            QTest::keyClick(target, keys[i].toLatin1());
            continue;
        }
        const qsizetype end = keys.indexOf(QLatin1Char('}'), i);
        const QString name = keys.mid(i + 1, end - i - 1);
        const NamedKey* found = nullptr;
        for (const NamedKey& key : kNamedKeys) {
            // The loop does not stop at a match; the names in the table differ, so at most one
            // entry matches.
            if (name == QLatin1String(key.name)) found = &key;
        }
        if (end < 0 || !found) {
            qWarning("TypeKeys: unknown key %s", qPrintable(name));
            return false;
        }
        // Keypad comma goes through sendKeyEvent so the text the widget receives is fixed as ","
        // alongside the keypad modifier; every other named key uses keyClick.
        if (found->key == Qt::Key_Comma) {
            QTest::sendKeyEvent(QTest::Click, target, found->key, QStringLiteral(","), found->modifiers);
        } else {
            QTest::keyClick(target, found->key, found->modifiers);
        }
        // Continues after the closing brace, since the loop's ++i steps past it; for "{Tab}x", i
        // jumps from 0 to 4 and x is typed next.
        i = end;
    }
    return true;
}

}  // namespace kelvad::test
