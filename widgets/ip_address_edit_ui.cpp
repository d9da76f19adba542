#include "widgets/ip_address_edit_ui.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "common/ipv4_address.h"

namespace kelvad {

IpAddressEdit::IpAddressEdit(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int i = 0; i < 4; ++i) {
        auto* field = new QLineEdit(this);
        field->setValidator(new QIntValidator(0, 255, field));
        field->setMaxLength(3);
        field->setAlignment(Qt::AlignCenter);
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        field->setAccessibleName(tr("Address part %1").arg(i + 1));
        fields_[i] = field;
        layout->addWidget(field);
        if (i < 3) layout->addWidget(new QLabel(QStringLiteral("."), this));
        // Typing the third digit moves on to the next number, as address fields do.
        if (i < 3) {
            connect(field, &QLineEdit::textEdited, this, [this, i](const QString& text) {
                if (text.size() == 3) fields_[i + 1]->setFocus();
            });
        }
    }
    setFocusProxy(fields_[0]);
}

void IpAddressEdit::SetText(const QString& dotted) {
    const auto octets = ParseDottedIpv4(dotted.toStdString());
    for (int i = 0; i < 4; ++i) fields_[i]->setText(octets ? QString::number((*octets)[i]) : QString());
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
