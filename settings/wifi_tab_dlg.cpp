#include "settings/wifi_tab_dlg.h"

#include <QGridLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "settings/page_controls_ui.h"
#include "settings/wifi_command.h"

namespace kelvad {
namespace {

QRadioButton* NewRadio(QWidget* parent, const QString& text, int id, const QString& objectName) {
    auto* radio = new QRadioButton(text, parent);
    SetControlId(radio, id, objectName, text);
    return radio;
}

// Shows dots in place of the key; Qt refuses copying out of such a field.
QLineEdit* NewKeyField(QWidget* parent, int id, const QString& objectName, const QString& accessibleName) {
    QLineEdit* field = NewTextField(parent, id, objectName, accessibleName);
    field->setEchoMode(QLineEdit::Password);
    field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    return field;
}

}  // namespace

CWifiTabDlg::CWifiTabDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {
    auto* ssidLabel = NewPageLabel(this, QStringLiteral("SSID:"));
    ssid_ = NewTextField(this, 1032, QStringLiteral("ssid"), ssidLabel->text());
    LabelFor(ssidLabel, ssid_);

    auto* modeLabel = NewPageLabel(this, PageText("PO_IDC_STATIC_WIFI_MODE"), 1117, QStringLiteral("modeLabel"));
    mode_ = NewChoiceList(this, kWifiModeEntries, 0, 1077, QStringLiteral("mode"), modeLabel->text());
    LabelFor(modeLabel, mode_);

    // One group; none is chosen when the page opens.
    open_ = NewRadio(this, PageText("PO_IDC_RADIO_WIFI_NONE"), 1034, QStringLiteral("openRadio"));
    wpa_ = NewRadio(this, QString::fromLatin1(kWifiWpaRadioText), 1035, QStringLiteral("wpaRadio"));
    wep_ = NewRadio(this, QString::fromLatin1(kWifiWepRadioText), 1036, QStringLiteral("wepRadio"));

    auto* wpaTypeLabel = NewPageLabel(this, PageText("PO_GSTR_TYPE"), 1118, QStringLiteral("wpaTypeLabel"));
    wpaType_ = NewChoiceList(this, kWpaTypeEntries, 0, 1038, QStringLiteral("wpaType"), wpaTypeLabel->text());
    LabelFor(wpaTypeLabel, wpaType_);
    auto* encryptionLabel =
        NewPageLabel(this, PageText("PO_IDC_STATIC_WIFI_WPA_ENCRY"), 1119, QStringLiteral("encryptionLabel"));
    wpaEncryption_ =
        NewChoiceList(this, kWpaEncryptionEntries, 0, 1040, QStringLiteral("wpaEncryption"), encryptionLabel->text());
    LabelFor(encryptionLabel, wpaEncryption_);
    auto* wpaKeyLabel = NewPageLabel(this, PageText("PO_IDC_STATIC_WIFI_WPA_KEY"), 1120, QStringLiteral("wpaKeyLabel"));
    wpaKey_ = NewKeyField(this, 1041, QStringLiteral("wpaKey"), wpaKeyLabel->text());
    LabelFor(wpaKeyLabel, wpaKey_);

    auto* wepTypeLabel = NewPageLabel(this, PageText("PO_GSTR_TYPE"), 1121, QStringLiteral("wepTypeLabel"));
    wepType_ = NewChoiceList(this, kWepTypeEntries, 0, 1039, QStringLiteral("wepType"), wepTypeLabel->text());
    LabelFor(wepTypeLabel, wepType_);
    auto* wepKeyLabel = NewPageLabel(this, PageText("PO_IDC_STATIC_WIFI_WEP_KEY"), 1122, QStringLiteral("wepKeyLabel"));
    wepKey_ = NewKeyField(this, 1042, QStringLiteral("wepKey"), wepKeyLabel->text());
    LabelFor(wepKeyLabel, wepKey_);

    auto* set = NewSetButton(this, 1037, QStringLiteral("wifiSet"));

    // SSID and mode on top, then each security choice with its own settings
    // indented below it, Set at the bottom right.
    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, 20);
    grid->setColumnStretch(5, 1);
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

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addStretch();

    connect(set, &QPushButton::clicked, this, &CWifiTabDlg::SendWifi);
}

void CWifiTabDlg::SendWifi() {
    WifiValues values;
    values.ssid = ssid_->text().toStdString();
    values.modeIndex = mode_->currentIndex();
    values.security = open_->isChecked()  ? WifiSecurity::Open
                      : wpa_->isChecked() ? WifiSecurity::Wpa
                      : wep_->isChecked() ? WifiSecurity::Wep
                                          : WifiSecurity::NoneChosen;
    values.wpaTypeIndex = wpaType_->currentIndex();
    values.wpaEncryptionIndex = wpaEncryption_->currentIndex();
    values.wepTypeIndex = wepType_->currentIndex();
    // Only the chosen security's key is read.
    if (values.security == WifiSecurity::Wpa) {
        values.wpaKey = wpaKey_->text().toStdString();
    } else if (values.security != WifiSecurity::Open) {
        values.wepKey = wepKey_->text().toStdString();
    }
    SendCommand(BuildWifiCommand(values));
}

}  // namespace kelvad
