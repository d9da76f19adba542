/*
 * Builds the sequence page: a label, an editable code field, a disabled number field and a Set
 * button in one row. ReadValues copies the two field texts into SequenceValues, and both paths use
 * it. Set passes the values to BuildSequenceCommand and SendCommand. ReadProfile stores them in
 * the profile only when that same builder gives no refusal. ShowProfile puts stored values back
 * into the fields, and changes nothing when the profile holds no sequence.
 */
#include "settings/sequence_tab_dlg.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "settings/sequence_command.h"
#include "widgets/page_controls_ui.h"

namespace kelvad {

COtherDlg::COtherDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {
    // The built-in table has no text for this label; the form's own text stands in.
    auto* label =
        NewPageLabel(this, 1159, "sequenceLabel", UiText("PO_IDC_STATIC_QUEUE_NUMBER", kSequenceLabelFallback));
    // One label for two fields: each field's name says which part it holds.
    code_ = NewPageField(this, 1161, "sequenceCode", label, QString::fromLatin1(kSequenceCodeDefault));
    code_->setAccessibleName(label->text() + QStringLiteral(" code"));
    // The printer gets four characters: the field takes no more.
    code_->setMaxLength(kSequenceCodeLength);
    number_ = NewPageField(this, 1083, "sequenceNumber", nullptr, QString::fromLatin1(kSequenceNumberDefault));
    number_->setAccessibleName(label->text() + QStringLiteral(" number"));
    // The number is shown but cannot be edited here; ReadValues still reads its text, so the
    // default or a profile's value is what gets sent.
    number_->setEnabled(false);
    // Five wide characters plus 16 pixels of room, so the four-character code shows in full; the
    // number gets the same width so the two line up.
    const int fieldWidth = code_->fontMetrics().horizontalAdvance(QStringLiteral("WWWWW")) + 16;
    code_->setFixedWidth(fieldWidth);
    number_->setFixedWidth(fieldWidth);
    auto* set = NewSetButton(this, 1160, "sequenceSet", label->text());

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(code_);
    row->addWidget(number_);
    row->addSpacing(8);
    row->addWidget(set);
    row->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addLayout(row);
    outer->addStretch();

    connect(set, &QPushButton::clicked, this, &COtherDlg::SendSequence);
}

SequenceValues COtherDlg::ReadValues() const {
    return {code_->text().toStdString(), number_->text().toStdString()};
}

void COtherDlg::SendSequence() {
    SendCommand(BuildSequenceCommand(ReadValues()));
}

std::optional<Notice> COtherDlg::ReadProfile(SettingsProfile& profile) const {
    const SequenceValues values = ReadValues();
    // The builder decides validity: a value it would refuse is returned as the notice and the
    // profile is left unchanged.
    if (auto refusal = RefusalOf(BuildSequenceCommand(values))) return refusal;
    profile.sequence = values;
    return std::nullopt;
}

void COtherDlg::ShowProfile(const SettingsProfile& profile) {
    if (!profile.sequence) return;
    ShowText(code_, profile.sequence->code);
    ShowText(number_, profile.sequence->number);
}

}  // namespace kelvad
