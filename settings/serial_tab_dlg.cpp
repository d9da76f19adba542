#include "settings/serial_tab_dlg.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "settings/page_controls_ui.h"
#include "settings/serial_interface_command.h"

namespace kelvad {

CSerialDlg::CSerialDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {
    const SerialInterfaceValues defaults;
    auto* dataBitsLabel =
        NewPageLabel(this, PageText("PO_IDC_STATIC_SERIAL_NUMBER_BITS"), 1142, QStringLiteral("dataBitsLabel"));
    dataBits_ = NewChoiceList(this, kDataBitsEntries, defaults.dataBitsIndex, 1086, QStringLiteral("dataBits"),
                              dataBitsLabel->text());
    auto* parityLabel = NewPageLabel(this, PageText("PO_GSTR_PARITY"), 1143, QStringLiteral("parityLabel"));
    parity_ =
        NewChoiceList(this, kParityEntries, defaults.parityIndex, 1087, QStringLiteral("parity"), parityLabel->text());
    // Not looked up: the form's own text in every language.
    auto* stopBitsLabel =
        NewPageLabel(this, QString::fromLatin1(kStopBitsLabelText), 1144, QStringLiteral("stopBitsLabel"));
    stopBits_ = NewChoiceList(this, kStopBitsEntries, defaults.stopBitsIndex, 1088, QStringLiteral("stopBits"),
                              stopBitsLabel->text());
    auto* handshakeLabel =
        NewPageLabel(this, PageText("PO_IDC_STATIC_SERIAL_HAND_SHAKE"), 1145, QStringLiteral("handshakeLabel"));
    handshake_ = NewChoiceList(this, kHandshakeEntries, defaults.handshakeIndex, 1089, QStringLiteral("handshake"),
                               handshakeLabel->text());
    auto* set = NewSetButton(this, 1091, QStringLiteral("serialSet"));

    auto* grid = new QGridLayout;
    grid->setColumnStretch(2, 1);
    int row = 0;
    for (auto [label, list] : {std::pair<QLabel*, QComboBox*>{dataBitsLabel, dataBits_},
                               {parityLabel, parity_},
                               {stopBitsLabel, stopBits_},
                               {handshakeLabel, handshake_}}) {
        LabelFor(label, list);
        list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QStringLiteral("XON/XOFF")) + 48);
        grid->addWidget(label, row, 0);
        grid->addWidget(list, row++, 1);
    }
    grid->setRowMinimumHeight(row++, 6);
    grid->addWidget(set, row, 1, Qt::AlignRight);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addStretch();

    connect(set, &QPushButton::clicked, this, &CSerialDlg::SendSerialInterface);
}

void CSerialDlg::SendSerialInterface() {
    SendCommand(BuildSerialInterfaceCommand(
        {dataBits_->currentIndex(), parity_->currentIndex(), stopBits_->currentIndex(), handshake_->currentIndex()}));
}

}  // namespace kelvad
