/*
 * The Ethernet settings page. Two radios choose between a fixed-address group and a DHCP group,
 * and the MAC and duplex rows apply in both modes. Each set button reads only its own controls and
 * sends one command built in net_command, while the radios only switch which group is enabled.
 * ReadProfile stores the checked group together with MAC and duplex, refusing whatever a builder
 * would refuse. ShowProfile fills the controls back in and picks a radio. The port field only
 * displays kNetRawPortText.
 */
#include "settings/net_tab_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "settings/net_command.h"
#include "widgets/ip_address_edit_ui.h"
#include "widgets/number_parts_ui.h"
#include "widgets/page_controls_ui.h"
#include "widgets/read_only_field_ui.h"

namespace kelvad {
namespace {

// Creates an IpAddressEdit with its starting text, then sets its control id, object name and
// label.
IpAddressEdit* NewAddressField(QWidget* parent, int id, const QString& objectName, QLabel* label,
                               const QString& address) {
    auto* field = new IpAddressEdit(parent);
    field->SetText(address);
    SetControlId(field, id, objectName);
    field->SetLabel(label);
    return field;
}

}  // namespace

CNetTabDlg::CNetTabDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {
    // Both radios share this parent, so Qt's auto-exclusive radios act as one group. Checking this
    // one happens before any toggled connection exists.
    ipRadio_ = NewPageRadio(this, 1163, "fixedAddressRadio", QStringLiteral("IP"));
    ipRadio_->setChecked(true);
    dhcpRadio_ = NewPageRadio(this, 1162, "dhcpRadio", QStringLiteral("DHCP"));

    auto* ipLabel = NewPageLabel(this, 0, "ipAddressLabel", QStringLiteral("IP:"));
    ip_ = NewAddressField(this, 1026, "ipAddress", ipLabel, QStringLiteral("192.168.1.87"));
    auto* maskLabel = NewPageLabel(this, 0, "subnetMaskLabel", UiText("PO_GSTR_SUB_MASK"));
    subnetMask_ = NewAddressField(this, 1032, "subnetMask", maskLabel, QStringLiteral("255.255.255.0"));
    auto* gatewayLabel = NewPageLabel(this, 0, "gatewayLabel", UiText("PO_GSTR_GATEWAY"));
    gateway_ = NewAddressField(this, 1033, "gateway", gatewayLabel, QStringLiteral("192.168.1.1"));

    auto* portLabel = NewPageLabel(this, 1115, "portLabel", UiText("PO_IDC_STATIC_NET_PORT"));
    port_ = NewPageField(this, 1076, "port", portLabel, QString::fromLatin1(kNetRawPortText));
    MakeReadOnlyField(port_);
    // Fixed to the width of six '0' glyphs plus 16 pixels.
    port_->setFixedWidth(port_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    QStringList addressParts;
    // The address button's text is the three labels without their colons, joined by ", ". "IP:"
    // becomes "IP", and the translated labels supply the rest.
    for (QLabel* label : {ipLabel, maskLabel, gatewayLabel})
        addressParts << QString(label->text()).remove(QLatin1Char(':'));
    addressSet_ = NewSetButton(this, 1028, "addressSet", addressParts.join(QStringLiteral(", ")));

    auto* dhcpLabel = NewPageLabel(this, 0, "dhcpLabel", QStringLiteral("DHCP:"));
    dhcp_ = NewPageList(this, 1157, "dhcp", dhcpLabel, EntryTexts(kDhcpEntries), kDhcpDefaultIndex);
    // The DHCP button reuses its label's text, colon included.
    dhcpSet_ = NewSetButton(this, 1158, "dhcpSet", dhcpLabel->text());

    auto* macLabel = NewPageLabel(this, 0, "macLabel", QStringLiteral("MAC:"));
    // Control ids of the six MAC fields in order, which are not consecutive.
    const int macIds[6] = {1031, 1034, 1035, 1036, 1037, 1038};
    auto* macRow = new QHBoxLayout;
    macRow->setSpacing(4);
    for (int i = 0; i < 6; ++i) {
        // No label of its own: each field gets an accessible name instead, and macLabel's buddy is
        // the first field.
        mac_[i] = NewPageField(this, macIds[i], QStringLiteral("mac%1").arg(i + 1), nullptr,
                               QString::fromLatin1(kMacFieldDefault));
        mac_[i]->setAccessibleName(QStringLiteral("%1 byte %2").arg(macLabel->text()).arg(i + 1));
        // Each field is four '0' glyphs plus 12 pixels wide.
        mac_[i]->setFixedWidth(mac_[i]->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        mac_[i]->setAlignment(Qt::AlignCenter);
        macRow->addWidget(mac_[i]);
    }
    macRow->addStretch();
    macLabel->setBuddy(mac_[0]);
    ChainNumberParts(QList<QLineEdit*>(mac_.begin(), mac_.end()));
    auto* macSet = NewSetButton(this, 1029, "macSet", macLabel->text());

    auto* duplexLabel = NewPageLabel(this, 1116, "duplexLabel", UiText("PO_IDC_STATIC_NET_DUPLEX_MODE"));
    duplex_ = NewPageList(this, 1027, "duplex", duplexLabel, EntryTexts(kDuplexEntries), kNetDuplexDefaultIndex);
    auto* duplexSet = NewSetButton(this, 1030, "duplexSet", duplexLabel->text());

    // Fixed address group, DHCP group, then MAC and duplex, which apply in both modes.
    auto* grid = new QGridLayout;
    // Column 0 indents the rows under their radio, column 3 is the gap before the buttons in
    // column 4, and column 5 takes any extra width.
    grid->setColumnMinimumWidth(0, 16);
    grid->setColumnMinimumWidth(3, 24);
    grid->setColumnStretch(5, 1);
    int row = 0;
    grid->addWidget(ipRadio_, row++, 0, 1, 3, Qt::AlignLeft);
    // Places the label, the field and an optional button on the current row, then moves on. row is
    // shared with the calls around it.
    auto addRow = [&](QWidget* label, QWidget* field, QWidget* button = nullptr) {
        grid->addWidget(label, row, 1);
        grid->addWidget(field, row, 2, Qt::AlignLeft);
        if (button) grid->addWidget(button, row, 4);
        ++row;
    };
    addRow(ipLabel, ip_);
    addRow(maskLabel, subnetMask_);
    addRow(gatewayLabel, gateway_);
    addRow(portLabel, port_, addressSet_);
    // Empty 8-pixel rows separate the groups.
    grid->setRowMinimumHeight(row++, 8);
    grid->addWidget(dhcpRadio_, row++, 0, 1, 3, Qt::AlignLeft);
    addRow(dhcpLabel, dhcp_, dhcpSet_);
    grid->setRowMinimumHeight(row++, 8);
    // The MAC and duplex labels span columns 0 and 1, outside the indented groups.
    grid->addWidget(macLabel, row, 0, 1, 2);
    grid->addLayout(macRow, row, 2, 1, 2);
    grid->addWidget(macSet, row++, 4);
    grid->addWidget(duplexLabel, row, 0, 1, 2);
    grid->addWidget(duplex_, row, 2, Qt::AlignLeft);
    grid->addWidget(duplexSet, row++, 4);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addStretch();

    // Sets the enabled state once by hand, because setChecked ran before the toggled connection
    // was made.
    ChooseFixedAddress(true);
    // The checked state decides, also when a screen reader toggles a radio.
    connect(ipRadio_, &QRadioButton::toggled, this, [this](bool checked) { ChooseFixedAddress(checked); });
    connect(addressSet_, &QPushButton::clicked, this, &CNetTabDlg::SendAddress);
    connect(dhcpSet_, &QPushButton::clicked, this, &CNetTabDlg::SendDhcp);
    connect(macSet, &QPushButton::clicked, this, &CNetTabDlg::SendMac);
    connect(duplexSet, &QPushButton::clicked, this, &CNetTabDlg::SendDuplex);
}

// Choosing a group only enables its controls; nothing is sent.
void CNetTabDlg::ChooseFixedAddress(bool fixed) {
    // The port and the address button follow the fixed mode too, though the port stays read-only.
    for (QWidget* control : std::initializer_list<QWidget*>{ip_, gateway_, subnetMask_, port_, addressSet_}) {
        control->setEnabled(fixed);
    }
    dhcp_->setEnabled(!fixed);
    dhcpSet_->setEnabled(!fixed);
}

NetAddressValues CNetTabDlg::ReadAddress() const {
    return {ip_->Octets(), subnetMask_->Octets(), gateway_->Octets()};
}

std::array<std::string, 6> CNetTabDlg::ReadMac() const {
    std::array<std::string, 6> fields;
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = mac_[i]->text().toStdString();
    return fields;
}

void CNetTabDlg::SendAddress() {
    SendCommand(BuildIpSetCommand(ReadAddress()));
}

void CNetTabDlg::SendDhcp() {
    // currentIndex is -1 when nothing is chosen, and ChoiceValue refuses it.
    SendCommand(BuildDhcpCommand(dhcp_->currentIndex()));
}

void CNetTabDlg::SendMac() {
    SendCommand(BuildMacSetCommand(ReadMac()));
}

void CNetTabDlg::SendDuplex() {
    SendCommand(BuildDuplexSetCommand(duplex_->currentIndex()));
}

// Only the checked group is filled, and the other stays empty in values. Each part is checked by
// building its command, and the first refusal returns with profile.ethernet unchanged.
std::optional<Notice> CNetTabDlg::ReadProfile(SettingsProfile& profile) const {
    EthernetProfile values;
    if (ipRadio_->isChecked()) {
        values.address = ReadAddress();
        if (auto refusal = RefusalOf(BuildIpSetCommand(*values.address))) return refusal;
    } else {
        values.dhcpIndex = dhcp_->currentIndex();
        if (auto refusal = RefusalOf(BuildDhcpCommand(*values.dhcpIndex))) return refusal;
    }
    values.mac = ReadMac();
    if (auto refusal = RefusalOf(BuildMacSetCommand(*values.mac))) return refusal;
    values.duplexIndex = duplex_->currentIndex();
    if (auto refusal = RefusalOf(BuildDuplexSetCommand(*values.duplexIndex))) return refusal;
    // Replaced as a whole, so no group survives from an earlier profile.
    profile.ethernet = values;
    return std::nullopt;
}

void CNetTabDlg::ShowProfile(const SettingsProfile& profile) {
    const EthernetProfile& values = profile.ethernet;
    if (values.address) {
        const auto dotted = [](const Ipv4Octets& octets) {
            return QStringLiteral("%1.%2.%3.%4").arg(octets[0]).arg(octets[1]).arg(octets[2]).arg(octets[3]);
        };
        ip_->SetText(dotted(values.address->ip));
        subnetMask_->SetText(dotted(values.address->subnetMask));
        gateway_->SetText(dotted(values.address->gateway));
    }
    // The list is set whenever the profile has an index, even for an address profile.
    ShowChoice(dhcp_, values.dhcpIndex);
    // A DHCP choice is sent after the address, so it is the state the printer is left in.
    if (values.dhcpIndex) {
        dhcpRadio_->setChecked(true);
    } else if (values.address) {
        ipRadio_->setChecked(true);
    }
    if (values.mac) {
        // The stored strings go back into the six fields as written, so they may hold more than
        // digits.
        for (std::size_t i = 0; i < mac_.size(); ++i) ShowText(mac_[i], (*values.mac)[i]);
    }
    ShowChoice(duplex_, values.duplexIndex);
}

}  // namespace kelvad
