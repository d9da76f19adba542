#include "settings/hot_time_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/heat_time_command.h"
#include "widgets/page_controls_ui.h"

namespace kelvad {

CHotTimeDlg::CHotTimeDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {
    auto* label = NewPageLabel(this, 1139, "heatTimeLabel", UiText("PO_IDC_STATIC_HEART_TIME"));
    heatTime_ = NewPageField(this, 1081, "heatTimeField", label, QString::number(HeatTimeValue{}.microseconds));
    auto* unit = NewPageLabel(this, 0, "microsecondUnit", QStringLiteral("us"));
    auto* set = NewSetButton(this, 1082, "setButton", UiText("PO_PRINTER_SET_DLG_HEART_TIME"));

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(heatTime_);
    row->addWidget(unit);
    row->addWidget(set);
    row->addStretch();
    auto* page = new QVBoxLayout(this);
    page->addLayout(row);
    page->addStretch();

    connect(set, &QPushButton::clicked, this, &CHotTimeDlg::OnSet);
}

void CHotTimeDlg::OnSet() {
    const auto microseconds = ReadNumberField(heatTime_);
    if (!microseconds) return;
    SendCommand(BuildHeatTimeCommand({*microseconds}));
}

}  // namespace kelvad
