/*
 * Joins separate line edits into one address entry through a single event filter object, parented
 * to the first field, that watches every field. Each field gets a validator that takes one number
 * of 0-255, or a whole address with as many numbers as there are fields. The filter takes dot,
 * Right, Left and Backspace presses and moves focus between fields. Each textEdited signal either
 * spreads a whole address over all fields or moves on after a third digit. One arrivedByFullPart_
 * flag is shared by all fields.
 */
#include "widgets/number_parts_ui.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QValidator>
#include <optional>
#include <utility>

namespace kelvad {
namespace {

constexpr int kMaxDigits = 3;
constexpr int kMaxValue = 255;

// Yields a number only for one to three ASCII digits up to 255: "007" gives 7, while "256" and ""
// give nothing.
std::optional<int> PartValue(const QString& text) {
    if (text.isEmpty() || text.size() > kMaxDigits) return std::nullopt;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    const int value = text.toInt();
    return value <= kMaxValue ? std::optional<int>(value) : std::nullopt;
}

// `count` numbers separated by "." or "-", blanks around the whole allowed.
std::optional<QList<int>> ParseWhole(const QString& text, int count) {
    // Example: " 1.2-3 " with count 3 splits into "1", "2", "3"; an empty piece, as in "1..3",
    // fails PartValue and so fails the whole.
    const QStringList pieces = text.trimmed().split(QRegularExpression(QStringLiteral("[.-]")));
    if (pieces.size() != count) return std::nullopt;
    QList<int> values;
    for (const QString& piece : pieces) {
        const auto value = PartValue(piece);
        if (!value) return std::nullopt;
        values << *value;
    }
    return values;
}

class PartValidator : public QValidator {
public:
    PartValidator(int count, QObject* parent) : QValidator(parent), count_(count) {}
    State validate(QString& input, int&) const override {
        // An empty field is accepted so a field can be cleared; a whole address is only
        // Intermediate, so the edit is kept long enough for Edited to spread it.
        if (input.isEmpty() || PartValue(input)) return Acceptable;
        // Let a whole address through for a moment: the row spreads it.
        return ParseWhole(input, count_) ? Intermediate : Invalid;
    }

private:
    int count_;
};

bool IsDotKey(const QKeyEvent* event) {
    // A German keypad's decimal key types a comma.
    return event->text() == QLatin1String(".") ||
           (event->text() == QLatin1String(",") && (event->modifiers() & Qt::KeypadModifier));
}

class PartChain : public QObject {
public:
    PartChain(const QList<QLineEdit*>& parts, QObject* parent) : QObject(parent), parts_(parts) {
        for (int i = 0; i < parts_.size(); ++i) {
            QLineEdit* part = parts_[i];
            part->setValidator(new PartValidator(static_cast<int>(parts_.size()), part));
            part->installEventFilter(this);
            connect(part, &QLineEdit::textEdited, this, [this, i](const QString& text) { Edited(i, text); });
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int index = static_cast<int>(parts_.indexOf(static_cast<QLineEdit*>(watched)));
        if (index < 0) return false;
        QLineEdit* part = parts_[index];
        auto* key = static_cast<QKeyEvent*>(event);
        // Cleared by the next key press in any field, so only the key right after the automatic
        // move is skipped.
        const bool arrivedByFullPart = std::exchange(arrivedByFullPart_, false);
        const bool last = index == parts_.size() - 1;
        if (IsDotKey(key)) {
            if (!arrivedByFullPart && !last && !part->text().isEmpty()) MoveTo(index + 1, true);
            return true;  // a dot is never part of a number
        }
        // Moves apply only without Shift, Ctrl or Alt and with no selection, so Shift+Right still
        // extends a selection normally.
        const bool moveKey = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !part->hasSelectedText();
        if (moveKey && key->key() == Qt::Key_Right && part->cursorPosition() == part->text().size() && !last) {
            MoveTo(index + 1, true);
            return true;
        }
        if (moveKey && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Backspace) && part->cursorPosition() == 0 &&
            index > 0) {
            MoveTo(index - 1, false);
            return true;
        }
        return false;
    }

private:
    void MoveTo(int index, bool selectAll) {
        QLineEdit* part = parts_[index];
        part->setFocus(Qt::OtherFocusReason);
        if (selectAll) {
            part->selectAll();
        } else {
            part->deselect();
            part->end(false);
        }
    }

    void Edited(int index, const QString& text) {
        if (const auto values = ParseWhole(text, static_cast<int>(parts_.size()))) {
            for (int i = 0; i < parts_.size(); ++i) parts_[i]->setText(QString::number((*values)[i]));
            // Focus goes to the last field with the cursor at its end, as if the address had been
            // typed there.
            MoveTo(static_cast<int>(parts_.size()) - 1, false);
            return;
        }
        // Only a third digit typed at the end moves on; editing in the middle of "123" stays in
        // the field.
        if (index < parts_.size() - 1 && text.size() == kMaxDigits && parts_[index]->cursorPosition() == kMaxDigits) {
            MoveTo(index + 1, true);
            // The dot typed right after the third digit must not move once more.
            arrivedByFullPart_ = true;
        }
    }

    QList<QLineEdit*> parts_;
    bool arrivedByFullPart_ = false;
};

}  // namespace

void ChainNumberParts(const QList<QLineEdit*>& parts) {
    if (parts.isEmpty()) return;
    new PartChain(parts, parts.front());
}

}  // namespace kelvad
