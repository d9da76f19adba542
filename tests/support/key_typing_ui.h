#pragma once
// Typing as an operator does: every key goes to whichever widget has the focus
// at that moment, so a field that moves the focus on is followed.

#include <QString>

namespace kelvad::test {

// Types `keys` character by character into the focus widget. Named keys go in
// braces: {Tab}, {Backtab}, {Left}, {Right}, {Backspace}, {Enter} (Return),
// {KeypadEnter}, {Space}, {Paste} (Ctrl+V), {Escape},
// {KeypadComma}. The window must be
// active. false (with a warning) when no widget has the focus or a name is
// unknown.
bool TypeKeys(const QString& keys);

}  // namespace kelvad::test
