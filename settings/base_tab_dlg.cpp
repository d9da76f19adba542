/*
 * Builds the Base page: six lists and five check boxes in one group, each started from a
 * default-constructed BaseSettings, with a Set button that sends all of them as one
 * BuildBaseCommand, and a self-test button outside the group. ReadValues is the single place that
 * turns the controls into BaseSettings; OnSet and ReadProfile both go through it, and ShowProfile
 * writes the same fields back. A new setting therefore has to be added to ReadValues, ShowProfile,
 * the struct and the command builder together.
 */
#include "settings/base_tab_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/link_sender_ui.h"
#include "settings/code_page_list_ui.h"
#include "settings/code_page_table.h"
#include "widgets/page_controls_ui.h"

namespace kelvad {

CBaseTabDlg::CBaseTabDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {
    // The page starts from the same defaults the settings struct declares, so a fresh page and a
    // default-constructed BaseSettings agree.
    const BaseSettings defaults;
    auto* group = new QGroupBox(this);

    auto* codePageLabel = NewPageLabel(group, 1109, "codePageLabel", UiText("PO_GSTR_CODE_PAGE"));
    auto* baudRateLabel = NewPageLabel(group, 1110, "baudRateLabel", UiText("PO_GSTR_BAUD_RATE"));
    auto* characterLabel = NewPageLabel(group, 1111, "characterLabel", UiText("PO_GSTR_CHARACTER"));
    auto* densityLabel = NewPageLabel(group, 1112, "densityLabel", UiText("PO_GSTR_DENSITY"));
    auto* charsPerLineLabel = NewPageLabel(group, 1113, "charsPerLineLabel", UiText("PO_GSTR_CHS"));
    auto* parityLabel = NewPageLabel(group, 1114, "parityLabel", UiText("PO_GSTR_PARITY"));

    // The code page list comes from its own helper; its position is a row of CodePageTable, which
    // BuildBaseCommand turns into the byte sent.
    codePage_ = NewCodePageList(group, 1013, "codePageList", codePageLabel, defaults.codePageRow);
    baudRate_ =
        NewPageList(group, 1015, "baudRateList", baudRateLabel, EntryTexts(BaudRateTexts), defaults.baudRateIndex);
    parity_ = NewPageList(group, 1016, "parityList", parityLabel, EntryTexts(kBaseParityTexts), defaults.parityIndex);
    // Shown sorted; the entries already are.
    character_ = NewPageList(group, 1014, "characterList", characterLabel, EntryTexts(kBaseCharacterTexts),
                             defaults.characterIndex);
    density_ =
        NewPageList(group, 1017, "densityList", densityLabel, EntryTexts(kBaseDensityTexts), defaults.densityIndex);
    charsPerLine_ = NewPageList(group, 1018, "charsPerLineList", charsPerLineLabel, EntryTexts(kBaseCharsPerLineTexts),
                                defaults.charsPerLineIndex);

    buzzer_ = NewPageCheckBox(group, 1019, "buzzerCheck", UiText("PO_IDC_CHECK_BASE_BUZZER"), defaults.buzzer);
    drawer_ = NewPageCheckBox(group, 1020, "drawerCheck", UiText("PO_IDC_CHECK_BASE_DRAWER"), defaults.drawer);
    cutter_ = NewPageCheckBox(group, 1021, "cutterCheck", UiText("PO_IDC_CHECK_BASE_CUTTER"), defaults.cutter);
    buzzerAfterPrint_ = NewPageCheckBox(group, 1022, "buzzerAfterPrintCheck",
                                        UiText("PO_IDC_CHECK_BASE_BUZZER_AFTER_PRINT"), defaults.buzzerAfterPrint);
    autoReprint_ = NewPageCheckBox(group, 1023, "autoReprintCheck", UiText("PO_IDC_CHECK_BASE_AUTO_REPRINT"),
                                   defaults.autoReprint);

    auto* setButton = NewSetButton(group, 1024, "setButton", UiText("PO_PRINTER_SET_DLG_BASE"));
    // Parented to the page rather than the group, so it sits below the grouped settings that the
    // Set button sends.
    auto* selfTestButton = NewPageButton(this, 1025, "selfTestButton", UiText("PO_GSTR_SELF_TEST"));

    // Four columns: labels, lists, and on the right parity, the three switches or one of the two
    // extra check boxes; columns 1 and 3 take the spare width.
    auto* grid = new QGridLayout(group);
    grid->addWidget(codePageLabel, 0, 0);
    grid->addWidget(codePage_, 0, 1, 1, 3);
    grid->addWidget(baudRateLabel, 1, 0);
    grid->addWidget(baudRate_, 1, 1);
    grid->addWidget(parityLabel, 1, 2);
    grid->addWidget(parity_, 1, 3);
    grid->addWidget(characterLabel, 2, 0);
    grid->addWidget(character_, 2, 1);
    auto* switches = new QHBoxLayout;
    switches->addWidget(buzzer_);
    switches->addWidget(drawer_);
    switches->addWidget(cutter_);
    switches->addStretch();
    grid->addLayout(switches, 2, 2, 1, 2);
    grid->addWidget(densityLabel, 3, 0);
    grid->addWidget(density_, 3, 1);
    grid->addWidget(buzzerAfterPrint_, 3, 2, 1, 2);
    grid->addWidget(charsPerLineLabel, 4, 0);
    grid->addWidget(charsPerLine_, 4, 1);
    grid->addWidget(autoReprint_, 4, 2, 1, 2);
    // The Set button spans all four columns, under every setting it sends.
    grid->addWidget(setButton, 5, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* page = new QVBoxLayout(this);
    page->addWidget(group);
    auto* below = new QHBoxLayout;
    below->addWidget(selfTestButton);
    below->addStretch();
    page->addLayout(below);
    page->addStretch();

    connect(setButton, &QPushButton::clicked, this, &CBaseTabDlg::OnSet);
    connect(selfTestButton, &QPushButton::clicked, this, &CBaseTabDlg::OnSelfTest);
}

// List positions are read as they are, including -1 when a list has no current entry; range
// checking is left to BuildBaseCommand.
BaseSettings CBaseTabDlg::ReadValues() const {
    BaseSettings values;
    values.codePageRow = codePage_->currentIndex();
    values.baudRateIndex = baudRate_->currentIndex();
    values.parityIndex = parity_->currentIndex();
    values.characterIndex = character_->currentIndex();
    values.densityIndex = density_->currentIndex();
    values.charsPerLineIndex = charsPerLine_->currentIndex();
    values.buzzer = buzzer_->isChecked();
    values.drawer = drawer_->isChecked();
    values.cutter = cutter_->isChecked();
    values.buzzerAfterPrint = buzzerAfterPrint_->isChecked();
    values.autoReprint = autoReprint_->isChecked();
    return values;
}

std::optional<Notice> CBaseTabDlg::ReadProfile(SettingsProfile& profile) const {
    const BaseSettings values = ReadValues();
    // The values are kept only if they build a valid command; otherwise the refusal is returned
    // and profile.base keeps its earlier content.
    if (auto refusal = RefusalOf(BuildBaseCommand(values))) return refusal;
    profile.base = values;
    return std::nullopt;
}

void CBaseTabDlg::ShowProfile(const SettingsProfile& profile) {
    // A profile without Base settings leaves every control as it is.
    if (!profile.base) return;
    const BaseSettings& values = *profile.base;
    ShowChoice(codePage_, values.codePageRow);
    ShowChoice(baudRate_, values.baudRateIndex);
    ShowChoice(parity_, values.parityIndex);
    ShowChoice(character_, values.characterIndex);
    ShowChoice(density_, values.densityIndex);
    ShowChoice(charsPerLine_, values.charsPerLineIndex);
    buzzer_->setChecked(values.buzzer);
    drawer_->setChecked(values.drawer);
    cutter_->setChecked(values.cutter);
    buzzerAfterPrint_->setChecked(values.buzzerAfterPrint);
    autoReprint_->setChecked(values.autoReprint);
}

void CBaseTabDlg::OnSet() {
    // Sends what the controls show now, not the last profile; an out-of-list choice reaches
    // SendCommand as the builder's refusal instead of bytes.
    SendCommand(BuildBaseCommand(ReadValues()));
}

void CBaseTabDlg::OnSelfTest() {
    // The self-test is a plain PrinterCommand rather than a Result, so it goes to Sender()
    // directly instead of through SendCommand.
    Sender().Send(BuildSelfTestCommand(), true);
}

}  // namespace kelvad
