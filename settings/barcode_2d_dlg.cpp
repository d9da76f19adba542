/*
 * Builds the 2D barcode page: a labelled list of kBarcode2dTexts and a Set button that sends
 * Build2dBarcodeCommand for the current entry. The list position is the one value the page, the
 * command and the profile share: ReadProfile stores it and ShowProfile puts it back.
 */
#include "settings/barcode_2d_dlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/barcode_2d_command.h"
#include "widgets/page_controls_ui.h"

namespace kelvad {

C2DBARDlg::C2DBARDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {
    auto* label = NewPageLabel(this, 1140, "typeLabel", UiText("PO_IDC_STATIC_2DBAR_TYPE"));
    type_ = NewPageList(this, 1083, "typeList", label, EntryTexts(kBarcode2dTexts), Barcode2dValue{}.switchIndex);
    auto* set = NewSetButton(this, 1084, "setButton", UiText("PO_PRINTER_SET_DLG_2D_BAR"));

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(type_);
    row->addWidget(set);
    row->addStretch();
    auto* page = new QVBoxLayout(this);
    page->addLayout(row);
    page->addStretch();

    connect(set, &QPushButton::clicked, this, &C2DBARDlg::OnSet);
}

void C2DBARDlg::OnSet() {
    SendCommand(Build2dBarcodeCommand({type_->currentIndex()}));
}

std::optional<Notice> C2DBARDlg::ReadProfile(SettingsProfile& profile) const {
    const Barcode2dValue value{type_->currentIndex()};
    // The value is stored only when the command builder accepts it, so the profile never holds a
    // choice the Set button would refuse.
    if (auto refusal = RefusalOf(Build2dBarcodeCommand(value))) return refusal;
    profile.barcode2d = value;
    return std::nullopt;
}

void C2DBARDlg::ShowProfile(const SettingsProfile& profile) {
    // A profile without a 2D barcode entry leaves the list as it is.
    if (profile.barcode2d) ShowChoice(type_, profile.barcode2d->switchIndex);
}

}  // namespace kelvad
