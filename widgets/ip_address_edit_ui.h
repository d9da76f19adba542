#pragma once
// An IPv4 address field: four numbers of 0-255; an empty number reads as 0.

#include <QWidget>
#include <array>
#include <cstdint>

class QLineEdit;

namespace kelvad {

class IpAddressEdit : public QWidget {
    Q_OBJECT
public:
    explicit IpAddressEdit(QWidget* parent = nullptr);

    // Parses dotted text into the four fields; text that is not dotted IPv4
    // leaves every field empty.
    void SetText(const QString& dotted);
    // "a.b.c.d" with empty fields as 0.
    QString Text() const;
    // The 32-bit value, first field in the most significant byte.
    std::uint32_t Value() const;
    std::array<std::uint8_t, 4> Octets() const;
    bool IsBlank() const;

    QLineEdit* Field(int index) const { return fields_[index]; }

private:
    std::array<QLineEdit*, 4> fields_{};
};

}  // namespace kelvad
