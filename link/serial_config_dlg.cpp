/*
 * Builds the serial settings dialog from five combo boxes whose item data hold the setting values,
 * and reads them back in Config. The constructor creates each list with its label and control id,
 * fills in the items, then selects the values of the starting config. Enum settings are stored as
 * ints, so the casts in Config restore the same enumerators.
 */
#include "link/serial_config_dlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "l10n/text_ui.h"
#include "widgets/controls_ui.h"

namespace kelvad {
namespace {

// Kept in ascending order, which the fill loop relies on to place an unlisted starting rate in
// sorted position.
constexpr std::array<std::uint32_t, 9> kBaudRates{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};

// Creates a combo box parented to the dialog with a label as its buddy, tags it with the id,
// object name and label text, and adds both as one form row.
QComboBox* AddList(QWidget* dialog, QFormLayout* form, int id, const QString& objectName, const char* labelId) {
    auto* list = new QComboBox(dialog);
    auto* label = new QLabel(UiText(labelId), dialog);
    label->setBuddy(list);
    SetControlId(list, id, objectName, label->text());
    form->addRow(label, list);
    return list;
}

// When the value is not among the items, findData gives -1 and the current item stays as it was: a
// start of 9 data bits leaves the first item, 5, selected.
void Select(QComboBox* list, const QVariant& value) {
    int index = list->findData(value);
    if (index >= 0) list->setCurrentIndex(index);
}

}  // namespace

CSerialConfigDlg::CSerialConfigDlg(QWidget* owner, const QString& deviceName, const SerialPortConfig& start)
    : QDialog(owner) {
    setWindowTitle(UiText("PO_GSTR_SERIAL_CONFIG_CAPTION"));

    auto* form = new QFormLayout;
    baudRate_ = AddList(this, form, kBaudRateList, QStringLiteral("baudRateList"), "PO_GSTR_BAUD_RATE");
    dataBits_ = AddList(this, form, kDataBitsList, QStringLiteral("dataBitsList"), "PO_GSTR_DATA_BITS");
    parity_ = AddList(this, form, kParityList, QStringLiteral("parityList"), "PO_GSTR_PARITY");
    stopBits_ = AddList(this, form, kStopBitsList, QStringLiteral("stopBitsList"), "PO_GSTR_STOP_BITS");
    flowControl_ = AddList(this, form, kFlowControlList, QStringLiteral("flowControlList"), "PO_GSTR_FLOW_CONTROL");

    // Tracks whether the starting rate has been inserted or matched. For a start of 14400 it goes
    // in just before 19200; a start of 9600 matches and adds nothing; a start of 460800 is never
    // smaller than a listed rate and is appended after the loop.
    bool startListed = false;
    for (std::uint32_t baud : kBaudRates) {
        if (!startListed && start.baudRate < baud) {
            baudRate_->addItem(QString::number(start.baudRate), QVariant::fromValue(start.baudRate));
            startListed = true;
        }
        startListed = startListed || baud == start.baudRate;
        baudRate_->addItem(QString::number(baud), QVariant::fromValue(baud));
    }
    if (!startListed) baudRate_->addItem(QString::number(start.baudRate), QVariant::fromValue(start.baudRate));
    for (int bits = 5; bits <= 8; ++bits) dataBits_->addItem(QString::number(bits), bits);
    parity_->addItem(ListText("None"), static_cast<int>(Parity::None));
    parity_->addItem(ListText("Odd"), static_cast<int>(Parity::Odd));
    parity_->addItem(ListText("Even"), static_cast<int>(Parity::Even));
    stopBits_->addItem(QStringLiteral("1"), static_cast<int>(StopBits::One));
    stopBits_->addItem(QStringLiteral("2"), static_cast<int>(StopBits::Two));
    flowControl_->addItem(ListText("None"), static_cast<int>(FlowControl::None));
    flowControl_->addItem(QStringLiteral("XON/XOFF"), static_cast<int>(FlowControl::XonXoff));
    flowControl_->addItem(QStringLiteral("RTS/CTS"), static_cast<int>(FlowControl::RtsCts));

    // Uses the same QVariant type as the baud items, so findData can match the starting rate.
    Select(baudRate_, QVariant::fromValue(start.baudRate));
    Select(dataBits_, start.dataBits);
    Select(parity_, static_cast<int>(start.parity));
    Select(stopBits_, static_cast<int>(start.stopBits));
    Select(flowControl_, static_cast<int>(start.flowControl));

    auto* ok = new QPushButton(UiText("PO_GSTR_OK"), this);
    SetControlId(ok, kOkButton, QStringLiteral("okButton"), ok->text());
    ok->setDefault(true);
    auto* cancel = new QPushButton(UiText("PO_GSTR_CANCEL"), this);
    SetControlId(cancel, kCancelButton, QStringLiteral("cancelButton"), cancel->text());
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    auto* device = new QLabel(deviceName, this);
    device->setObjectName(QStringLiteral("deviceName"));
    layout->addWidget(device);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

// Reads each list's current item data. Baud comes back as unsigned and the other settings as ints,
// which are cast back to their enums.
SerialPortConfig CSerialConfigDlg::Config() const {
    SerialPortConfig config;
    config.baudRate = baudRate_->currentData().toUInt();
    config.dataBits = dataBits_->currentData().toInt();
    config.parity = static_cast<Parity>(parity_->currentData().toInt());
    config.stopBits = static_cast<StopBits>(stopBits_->currentData().toInt());
    config.flowControl = static_cast<FlowControl>(flowControl_->currentData().toInt());
    return config;
}

}  // namespace kelvad
