#include "widgets/ip_address_edit_ui.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QValidator>
#include <utility>

#include "common/ipv4_address.h"
#include "l10n/text_ui.h"

namespace kelvad {
namespace {

constexpr int kLastPart = 3;

bool IsAsciiDigits(QStringView text) {
    if (text.isEmpty()) return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    return true;
}

// One number of 0-255 in up to three digits, or nothing. A whole dotted
// address is let through as well: the field then spreads it over the parts.
class PartValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        if (input.isEmpty()) return Acceptable;
        if (IpAddressEdit::ParseDotted(input)) return Intermediate;
        if (input.size() > 3 || !IsAsciiDigits(input)) return Invalid;
        return input.toInt() <= 255 ? Acceptable : Invalid;
    }
};

bool IsDotKey(const QKeyEvent* event) {
    // A German keypad's decimal key types a comma.
    return event->text() == QLatin1String(".") ||
           (event->text() == QLatin1String(",") && (event->modifiers() & Qt::KeypadModifier));
}

}  // namespace

// One of the four numbers. Only the first takes Tab focus: Tab moves between
// controls, the keys below move between the parts.
class AddressPart : public QLineEdit {
public:
    AddressPart(IpAddressEdit* owner, int index) : QLineEdit(owner), owner_(owner), index_(index) {
        setValidator(new PartValidator(this));
        setAlignment(Qt::AlignCenter);
        setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        setFocusPolicy(index == 0 ? Qt::StrongFocus : Qt::ClickFocus);
    }

    // Set when a full part moved the focus here, so the dot typed right after
    // the third digit does not move it once more.
    void ArrivedByFullPart() { arrivedByFullPart_ = true; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool arrivedByFullPart = std::exchange(arrivedByFullPart_, false);
        if (event->matches(QKeySequence::Paste) && owner_->PasteAddress(QGuiApplication::clipboard()->text())) return;
        if (IsDotKey(event)) {
            if (!arrivedByFullPart && index_ < kLastPart && !text().isEmpty()) {
                owner_->MoveToPart(index_ + 1, IpAddressEdit::Arrival::SelectAll);
            }
            return;  // a dot is never part of a number
        }
        const bool moveKey = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !hasSelectedText();
        const bool atEnd = cursorPosition() == text().size();
        const bool atStart = cursorPosition() == 0;
        if (moveKey && event->key() == Qt::Key_Right && atEnd && index_ < kLastPart) {
            owner_->MoveToPart(index_ + 1, IpAddressEdit::Arrival::SelectAll);
            return;
        }
        if (moveKey && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Backspace) && atStart && index_ > 0) {
            owner_->MoveToPart(index_ - 1, IpAddressEdit::Arrival::CursorAtEnd);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        // Typing over a part replaces it, as when arriving by Tab; a click
        // places the cursor where it was clicked.
        if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason) selectAll();
    }

    void focusOutEvent(QFocusEvent* event) override {
        arrivedByFullPart_ = false;
        QLineEdit::focusOutEvent(event);
    }

private:
    IpAddressEdit* owner_;
    int index_;
    bool arrivedByFullPart_ = false;
};

IpAddressEdit::IpAddressEdit(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int i = 0; i <= kLastPart; ++i) {
        auto* part = new AddressPart(this, i);
        fields_[i] = part;
        layout->addWidget(part);
        if (i < kLastPart) layout->addWidget(new QLabel(QStringLiteral("."), this));
        connect(part, &QLineEdit::textEdited, this, [this, i](const QString& text) { PartEdited(i, text); });
    }
    setFocusProxy(fields_[0]);
}

std::optional<std::array<int, 4>> IpAddressEdit::ParseDotted(const QString& text) {
    const auto octets = ParseDottedIpv4(text.trimmed().toStdString());
    if (!octets) return std::nullopt;
    return std::array<int, 4>{(*octets)[0], (*octets)[1], (*octets)[2], (*octets)[3]};
}

void IpAddressEdit::SetText(const QString& dotted) {
    const auto values = ParseDotted(dotted);
    for (int i = 0; i < 4; ++i) fields_[i]->setText(values ? QString::number((*values)[i]) : QString());
}

void IpAddressEdit::SetLabel(QLabel* label) {
    label->setBuddy(this);
    setAccessibleName(label->text());
    for (int i = 0; i < 4; ++i) {
        fields_[i]->setAccessibleName(UiText("PO_GSTR_ADDRESS_PART").arg(label->text()).arg(i + 1));
    }
}

void IpAddressEdit::MoveToPart(int index, Arrival arrival) {
    QLineEdit* part = fields_[index];
    part->setFocus(Qt::OtherFocusReason);
    if (arrival == Arrival::SelectAll) {
        part->selectAll();
    } else {
        part->deselect();
        part->end(false);
    }
}

void IpAddressEdit::PartEdited(int index, const QString& text) {
    if (text.contains(QLatin1Char('.'))) {
        PasteAddress(text);  // the validator let only a whole address through
        return;
    }
    if (index < kLastPart && text.size() == 3 && fields_[index]->cursorPosition() == 3) {
        MoveToPart(index + 1, Arrival::SelectAll);
        static_cast<AddressPart*>(fields_[index + 1])->ArrivedByFullPart();
    }
}

bool IpAddressEdit::PasteAddress(const QString& text) {
    const auto values = ParseDotted(text);
    if (!values) return false;
    for (int i = 0; i < 4; ++i) fields_[i]->setText(QString::number((*values)[i]));
    MoveToPart(kLastPart, Arrival::CursorAtEnd);
    return true;
}

bool IpAddressEdit::focusNextPrevChild(bool next) {
    // Shift+Tab from a later part leaves the field too, not for its first part.
    if (!next) {
        for (int i = 1; i <= kLastPart; ++i) {
            if (fields_[i]->hasFocus()) fields_[0]->setFocus(Qt::OtherFocusReason);
        }
    }
    return QWidget::focusNextPrevChild(next);
}

std::array<std::uint8_t, 4> IpAddressEdit::Octets() const {
    std::array<std::uint8_t, 4> octets{};
    for (int i = 0; i < 4; ++i) {
        const int value = fields_[i]->text().toInt();  // empty reads as 0
        octets[i] = static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
    }
    return octets;
}

std::uint32_t IpAddressEdit::Value() const {
    const auto o = Octets();
    return (std::uint32_t{o[0]} << 24) | (std::uint32_t{o[1]} << 16) | (std::uint32_t{o[2]} << 8) | o[3];
}

QString IpAddressEdit::Text() const {
    const auto o = Octets();
    return QStringLiteral("%1.%2.%3.%4").arg(o[0]).arg(o[1]).arg(o[2]).arg(o[3]);
}

bool IpAddressEdit::IsBlank() const {
    for (auto* field : fields_) {
        if (!field->text().isEmpty()) return false;
    }
    return true;
}

}  // namespace kelvad
