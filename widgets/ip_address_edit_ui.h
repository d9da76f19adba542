#pragma once
// An IPv4 address field: four numbers of 0-255; an empty number reads as 0.
//
// It types as operators know it from other systems: "." (or a full part, or
// Right at the end of a part) moves to the next part with its text selected,
// Backspace in an empty part goes back, pasting "A.B.C.D" fills all four parts,
// a part never takes a number above 255, and Tab leaves the field as a whole.

#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

class QLabel;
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

    // Ties the field to its label: the label's buddy, the field's accessible
    // name, and each part named after it ("IP: part 1").
    void SetLabel(QLabel* label);

    QLineEdit* Field(int index) const { return fields_[index]; }

    // "A.B.C.D" with four numbers of 0-255 (blanks around it allowed).
    static std::optional<std::array<int, 4>> ParseDotted(const QString& text);

protected:
    bool focusNextPrevChild(bool next) override;

private:
    friend class AddressPart;
    enum class Arrival { SelectAll, CursorAtEnd };
    void MoveToPart(int index, Arrival arrival);
    void PartEdited(int index, const QString& text);
    bool PasteAddress(const QString& text);

    std::array<QLineEdit*, 4> fields_{};
};

}  // namespace kelvad
