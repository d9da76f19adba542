/*
 * Builds the serial interface page: four labelled lists, each filled from its entry table and
 * preselected at SerialInterfaceValues' default index, laid out in a grid above a Set button.
 * ReadValues takes the four current indices. Set sends the command BuildSerialInterfaceCommand
 * makes of them, and ReadProfile stores them only when that builder accepts them. ShowProfile
 * selects a stored profile's indices and does nothing when the profile has no serial interface
 * entry.
 */
#include "settings/serial_tab_dlg.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "settings/serial_interface_command.h"
#include "widgets/page_controls_ui.h"

namespace kelvad {

CSerialDlg::CSerialDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {
    // Default-constructed so each list starts at the index SerialInterfaceValues declares, with no
    // second copy of the defaults here.
    const SerialInterfaceValues defaults;
    auto* dataBitsLabel = NewPageLabel(this, 1142, "dataBitsLabel", UiText("PO_IDC_STATIC_SERIAL_NUMBER_BITS"));
    dataBits_ =
        NewPageList(this, 1086, "dataBits", dataBitsLabel, EntryTexts(kDataBitsEntries), defaults.dataBitsIndex);
    auto* parityLabel = NewPageLabel(this, 1143, "parityLabel", UiText("PO_GSTR_PARITY"));
    parity_ = NewPageList(this, 1087, "parity", parityLabel, EntryTexts(kParityEntries), defaults.parityIndex);
    // Not looked up: the form's own text in every language.
    auto* stopBitsLabel = NewPageLabel(this, 1144, "stopBitsLabel", QString::fromLatin1(kStopBitsLabelText));
    stopBits_ =
        NewPageList(this, 1088, "stopBits", stopBitsLabel, EntryTexts(kStopBitsEntries), defaults.stopBitsIndex);
    auto* handshakeLabel = NewPageLabel(this, 1145, "handshakeLabel", UiText("PO_IDC_STATIC_SERIAL_HAND_SHAKE"));
    handshake_ =
        NewPageList(this, 1089, "handshake", handshakeLabel, EntryTexts(kHandshakeEntries), defaults.handshakeIndex);
    auto* set = NewSetButton(this, 1091, "serialSet", UiText("PO_PRINTER_SET_DLG_SERIAL"));

    auto* grid = new QGridLayout;
    grid->setColumnStretch(2, 1);
    int row = 0;
    for (auto [label, list] : {std::pair<QLabel*, QComboBox*>{dataBitsLabel, dataBits_},
                               {parityLabel, parity_},
                               {stopBitsLabel, stopBits_},
                               {handshakeLabel, handshake_}}) {
        // Every list gets the width of the text "XON/XOFF" plus 48 pixels of room, so all four
        // line up in the grid column.
        list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QStringLiteral("XON/XOFF")) + 48);
        grid->addWidget(label, row, 0);
        grid->addWidget(list, row++, 1);
    }
    // Rows 0 to 3 hold the lists, so this empty 6-pixel spacer takes row 4 and Set goes to row 5,
    // in the list column.
    grid->setRowMinimumHeight(row++, 6);
    grid->addWidget(set, row, 1, Qt::AlignRight);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addStretch();

    connect(set, &QPushButton::clicked, this, &CSerialDlg::SendSerialInterface);
}

SerialInterfaceValues CSerialDlg::ReadValues() const {
    // Indices are passed on as Qt reports them; a list with nothing selected gives -1.
    return {dataBits_->currentIndex(), parity_->currentIndex(), stopBits_->currentIndex(), handshake_->currentIndex()};
}

void CSerialDlg::SendSerialInterface() {
    SendCommand(BuildSerialInterfaceCommand(ReadValues()));
}

std::optional<Notice> CSerialDlg::ReadProfile(SettingsProfile& profile) const {
    const SerialInterfaceValues values = ReadValues();
    // A refused combination is returned as the notice and the profile keeps whatever it held
    // before.
    if (auto refusal = RefusalOf(BuildSerialInterfaceCommand(values))) return refusal;
    profile.serialInterface = values;
    return std::nullopt;
}

void CSerialDlg::ShowProfile(const SettingsProfile& profile) {
    // A profile without this page's entry leaves the lists as they are.
    if (!profile.serialInterface) return;
    ShowChoice(dataBits_, profile.serialInterface->dataBitsIndex);
    ShowChoice(parity_, profile.serialInterface->parityIndex);
    ShowChoice(stopBits_, profile.serialInterface->stopBitsIndex);
    ShowChoice(handshake_, profile.serialInterface->handshakeIndex);
}

}  // namespace kelvad
