/*
 * A tab page with one heating-time field and a set button. Sending and saving both parse the field
 * with ReadValue and both go through BuildHeatTimeCommand, so a time outside 300 to 800 is refused
 * on either path.
 */
#include "settings/hot_time_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/number_field.h"
#include "settings/heat_time_command.h"
#include "widgets/page_controls_ui.h"

namespace kelvad {

CHotTimeDlg::CHotTimeDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {
    auto* label = NewPageLabel(this, 1139, "heatTimeLabel", UiText("PO_IDC_STATIC_HEART_TIME"));
    // Starts at HeatTimeValue's default of 300, which is the lowest accepted time.
    heatTime_ = NewPageField(this, 1081, "heatTimeField", label, QString::number(HeatTimeValue{}.microseconds));
    auto* unit = NewPageLabel(this, 0, "microsecondUnit", QStringLiteral("us"));
    AttachUnit(heatTime_, unit, "PO_GSTR_UNIT_MICROSECONDS");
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

Result<HeatTimeValue> CHotTimeDlg::ReadValue() const {
    // Text that is not a number returns the parser's notice. The range is left for
    // BuildHeatTimeCommand to check.
    const auto microseconds = ParseNumberField(heatTime_->text().toStdString());
    if (!microseconds) return microseconds.notice();
    return HeatTimeValue{*microseconds};
}

void CHotTimeDlg::OnSet() {
    const auto value = ReadValue();
    if (!value) {
        ShowPageError(value.notice());
        return;
    }
    SendCommand(BuildHeatTimeCommand(*value));
}

std::optional<Notice> CHotTimeDlg::ReadProfile(SettingsProfile& profile) const {
    const auto value = ReadValue();
    if (!value) return value.notice();
    // The command is built only to learn whether it is refused. Nothing is sent, and on a refusal
    // the profile is left untouched.
    if (auto refusal = RefusalOf(BuildHeatTimeCommand(*value))) return refusal;
    profile.heatTime = *value;
    return std::nullopt;
}

void CHotTimeDlg::ShowProfile(const SettingsProfile& profile) {
    // A profile without heatTime leaves the field as it is.
    if (profile.heatTime) heatTime_->setText(QString::number(profile.heatTime->microseconds));
}

}  // namespace kelvad
