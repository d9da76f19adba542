/*
 * Builds the Wi-Fi settings page with the SSID, a mode list, three exclusive security radio
 * buttons each with its own lists and masked key field, and a Set button. Set reads the widgets
 * into WifiValues through ReadValues and passes BuildWifiCommand's Result to SendCommand.
 * ReadProfile reads the same values and runs them through BuildWifiCommand only as a check, then
 * saves them without sending. ShowProfile writes saved values back, radio state included, and
 * leaves both key fields alone.
 */
#include "settings/wifi_tab_dlg.h"

#include <QGridLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "settings/wifi_command.h"
#include "widgets/page_controls_ui.h"
#include "widgets/radio_group_ui.h"

namespace kelvad {
namespace {

// Shows dots in place of the key; Qt refuses copying out of such a field.
QLineEdit* NewKeyField(QWidget* parent, int id, const QString& objectName, QLabel* label) {
    QLineEdit* field = NewPageField(parent, id, objectName, label);
    field->setEchoMode(QLineEdit::Password);
    // The hints ask input methods not to show, keep or predict what is typed.
    field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    return field;
}

}  // namespace

CWifiTabDlg::CWifiTabDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {
    // The SSID label has id 0 and fixed text rather than a catalog entry.
    auto* ssidLabel = NewPageLabel(this, 0, "ssidLabel", QStringLiteral("SSID:"));
    ssid_ = NewPageField(this, 1032, "ssid", ssidLabel);

    auto* modeLabel = NewPageLabel(this, 1117, "modeLabel", UiText("PO_IDC_STATIC_WIFI_MODE"));
    mode_ = NewPageList(this, 1077, "mode", modeLabel, EntryTexts(kWifiModeEntries), 0);

    // One group; none is chosen when the page opens.
    open_ = NewPageRadio(this, 1034, "openRadio", UiText("PO_IDC_RADIO_WIFI_NONE"));
    wpa_ = NewPageRadio(this, 1035, "wpaRadio", QString::fromLatin1(kWifiWpaRadioText));
    wep_ = NewPageRadio(this, 1036, "wepRadio", QString::fromLatin1(kWifiWepRadioText));
    ChooseByArrowKeys({open_, wpa_, wep_});

    auto* wpaTypeLabel = NewPageLabel(this, 1118, "wpaTypeLabel", UiText("PO_GSTR_TYPE"));
    wpaType_ = NewPageList(this, 1038, "wpaType", wpaTypeLabel, EntryTexts(kWpaTypeEntries), 0);
    // Both type lists are labelled "Type:"; a screen reader must tell them apart.
    wpaType_->setAccessibleName(UiText("PO_GSTR_WIFI_WPA_TYPE"));
    auto* encryptionLabel = NewPageLabel(this, 1119, "encryptionLabel", UiText("PO_IDC_STATIC_WIFI_WPA_ENCRY"));
    wpaEncryption_ = NewPageList(this, 1040, "wpaEncryption", encryptionLabel, EntryTexts(kWpaEncryptionEntries), 0);
    auto* wpaKeyLabel = NewPageLabel(this, 1120, "wpaKeyLabel", UiText("PO_IDC_STATIC_WIFI_WPA_KEY"));
    wpaKey_ = NewKeyField(this, 1041, "wpaKey", wpaKeyLabel);

    auto* wepTypeLabel = NewPageLabel(this, 1121, "wepTypeLabel", UiText("PO_GSTR_TYPE"));
    wepType_ = NewPageList(this, 1039, "wepType", wepTypeLabel, EntryTexts(kWepTypeEntries), 0);
    wepType_->setAccessibleName(UiText("PO_GSTR_WIFI_WEP_TYPE"));
    auto* wepKeyLabel = NewPageLabel(this, 1122, "wepKeyLabel", UiText("PO_IDC_STATIC_WIFI_WEP_KEY"));
    wepKey_ = NewKeyField(this, 1042, "wepKey", wepKeyLabel);
    // "Key:" alone would not say which key beside "PSK Key:".
    wepKey_->setAccessibleName(UiText("PO_GSTR_WIFI_WEP_KEY_NAME"));

    auto* set = NewSetButton(this, 1037, "wifiSet", UiText("PO_PRINTER_SET_DLG_WIFI"));

    // SSID and mode on top, then each security choice with its own settings
    // indented below it, Set at the bottom right.
    auto* grid = new QGridLayout;
    // Column 0 is at least 20 wide, and the settings rows start in column 1, so each security's
    // labels sit indented under its radio button, which starts in column 0.
    grid->setColumnMinimumWidth(0, 20);
    // Column 5 holds nothing and takes all spare width, so the controls in columns 1 to 4 keep
    // their size.
    grid->setColumnStretch(5, 1);
    // row advances on the last widget of each row. The rows run SSID 0, mode 1, spacer 2, Open 3,
    // WPA 4 to 6, WEP 7 to 9, spacer 10 and Set 11.
    int row = 0;
    grid->addWidget(ssidLabel, row, 0, 1, 2);
    grid->addWidget(ssid_, row++, 2, 1, 3);
    grid->addWidget(modeLabel, row, 0, 1, 2);
    grid->addWidget(mode_, row++, 2, Qt::AlignLeft);
    grid->setRowMinimumHeight(row++, 6);
    grid->addWidget(open_, row++, 0, 1, 4, Qt::AlignLeft);
    grid->addWidget(wpa_, row++, 0, 1, 4, Qt::AlignLeft);
    grid->addWidget(wpaTypeLabel, row, 1);
    grid->addWidget(wpaType_, row, 2);
    grid->addWidget(encryptionLabel, row, 3);
    grid->addWidget(wpaEncryption_, row++, 4);
    grid->addWidget(wpaKeyLabel, row, 1);
    grid->addWidget(wpaKey_, row++, 2, 1, 3);
    grid->addWidget(wep_, row++, 0, 1, 4, Qt::AlignLeft);
    grid->addWidget(wepTypeLabel, row, 1);
    grid->addWidget(wepType_, row++, 2);
    grid->addWidget(wepKeyLabel, row, 1);
    grid->addWidget(wepKey_, row++, 2, 1, 3);
    grid->setRowMinimumHeight(row++, 6);
    grid->addWidget(set, row++, 4, Qt::AlignRight);

    // The grid was made without a parent and is added here; the trailing stretch keeps it at the
    // top.
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addStretch();

    connect(set, &QPushButton::clicked, this, &CWifiTabDlg::SendWifi);
}

WifiValues CWifiTabDlg::ReadValues() const {
    WifiValues values;
    values.ssid = ssid_->text().toStdString();
    values.modeIndex = mode_->currentIndex();
    // The first checked button wins. With none checked the value is NoneChosen, which SecurityPart
    // builds as WEP.
    values.security = open_->isChecked()  ? WifiSecurity::Open
                      : wpa_->isChecked() ? WifiSecurity::Wpa
                      : wep_->isChecked() ? WifiSecurity::Wep
                                          : WifiSecurity::NoneChosen;
    // List indices are read for every security, including ones not chosen, so the values always
    // carry all three choices.
    values.wpaTypeIndex = wpaType_->currentIndex();
    values.wpaEncryptionIndex = wpaEncryption_->currentIndex();
    values.wepTypeIndex = wepType_->currentIndex();
    // Only the chosen security's key is read.
    if (values.security == WifiSecurity::Wpa) {
        values.wpaKey = wpaKey_->text().toStdString();
    } else if (values.security != WifiSecurity::Open) {
        values.wepKey = wepKey_->text().toStdString();
    }
    return values;
}

void CWifiTabDlg::SendWifi() {
    SendCommand(BuildWifiCommand(ReadValues()));
}

std::optional<Notice> CWifiTabDlg::ReadProfile(SettingsProfile& profile) const {
    // When the SSID and both keys are empty, nothing is checked or added, whatever the radio
    // buttons or lists show, and profile.wifi keeps what it had.
    if (ssid_->text().isEmpty() && wpaKey_->text().isEmpty() && wepKey_->text().isEmpty()) return std::nullopt;
    const WifiValues values = ReadValues();
    // Every other check of the Set button stands; a stand-in for a key not
    // typed yet lets them run.
    WifiValues checked = values;
    // Under WPA the WPA key is tested; under WEP, Open or no choice the WEP key is, though for
    // Open the next line leaves it alone.
    std::string& key = values.security == WifiSecurity::Wpa ? checked.wpaKey : checked.wepKey;
    // Only the copy gets "-", so an empty key passes while the saved values keep the key as typed.
    // Example: SSID "lab", WEP and an empty key are checked with key "-" and then stored with an
    // empty wepKey.
    if (values.security != WifiSecurity::Open && key.empty()) key.push_back('-');
    // Any other refusal, such as an empty SSID with a key typed, is returned and leaves the
    // profile unchanged.
    if (auto refusal = RefusalOf(BuildWifiCommand(checked))) return refusal;
    profile.wifi = values;
    return std::nullopt;
}

void CWifiTabDlg::ShowProfile(const SettingsProfile& profile) {
    if (!profile.wifi) return;
    const WifiValues& values = *profile.wifi;
    // Lists and the SSID are restored even for securities that are not chosen.
    ShowText(ssid_, values.ssid);
    ShowChoice(mode_, values.modeIndex);
    ShowChoice(wpaType_, values.wpaTypeIndex);
    ShowChoice(wpaEncryption_, values.wpaEncryptionIndex);
    ShowChoice(wepType_, values.wepTypeIndex);
    QRadioButton* chosen = values.security == WifiSecurity::Open  ? open_
                           : values.security == WifiSecurity::Wpa ? wpa_
                           : values.security == WifiSecurity::Wep ? wep_
                                                                  : nullptr;
    // With NoneChosen, chosen is null and all three buttons end unchecked, as when the page opens.
    for (QRadioButton* radio : {open_, wpa_, wep_}) {
        // A group of exclusive buttons cannot be cleared otherwise.
        radio->setAutoExclusive(false);
        radio->setChecked(radio == chosen);
        radio->setAutoExclusive(true);
    }
}

}  // namespace kelvad
