/*
 * Builds the Printer Info dialog from a copy of the found printer's record: six MAC byte fields,
 * three pre-filled address edits and a duplex list, in a grid of fixed size. OK parses the MAC
 * fields and packs every value into one network-parameters command. It hands that command to the
 * send-progress machinery as a found-printer job. The completion callback shows any failure and
 * then accepts the dialog whatever the outcome; Exit rejects without sending anything.
 */
#include "discovery/param_set_dlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "discovery/found_printer_job.h"
#include "l10n/text_ui.h"
#include "link/send_progress_ui.h"
#include "settings/network_parameter_command.h"
#include "widgets/controls_ui.h"
#include "widgets/ip_address_edit_ui.h"
#include "widgets/message_box_ui.h"
#include "widgets/number_parts_ui.h"
#include "widgets/page_controls_ui.h"

namespace kelvad {
namespace {

// Creates one address edit, fills it with the found value, gives it its control id and object
// name, and attaches its label.
IpAddressEdit* NewAddress(QWidget* parent, int id, const QString& objectName, QLabel* label, std::string_view text) {
    auto* field = new IpAddressEdit(parent);
    // A string_view need not end in a zero, so the length is passed explicitly.
    field->SetText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    SetControlId(field, id, objectName);
    // Names each of the four parts too: they are what the keyboard reaches.
    field->SetLabel(label);
    return field;
}

}  // namespace

CParamSetDlg::CParamSetDlg(const DiscoveredPrinter& printer, const TcpSettings& tcp, QWidget* owner)
    : QDialog(owner), printer_(printer), tcp_(tcp) {
    setWindowTitle(UiText("PO_GSTR_PARAM_SET_DLG_CAPTION"));

    auto* macLabel = NewPageLabel(this, 1106, "macLabel", QStringLiteral("MAC:"));
    auto* ipLabel = NewPageLabel(this, 1114, "ipLabel", QStringLiteral("IP:"));
    auto* maskLabel = NewPageLabel(this, 1107, "subnetMaskLabel", UiText("PO_GSTR_SUB_MASK"));
    auto* gatewayLabel = NewPageLabel(this, 1108, "gatewayLabel", UiText("PO_GSTR_GATEWAY"));
    auto* duplexLabel = NewPageLabel(this, 1109, "duplexLabel", QStringLiteral("Duplex Mode:"));

    auto* macRow = new QHBoxLayout;
    macRow->setSpacing(4);
    // OnOk reads these same six texts back through ParseMacFields, so whatever is shown here must
    // parse as one 0-255 byte per field.
    const MacBytes mac = printer_.MacAddress();
    for (int i = 0; i < 6; ++i) {
        mac_[i] = NewPageField(this, kMacFirst + i, QStringLiteral("mac%1").arg(i + 1), nullptr,
                               QString::number(mac[static_cast<std::size_t>(i)]));
        mac_[i]->setAccessibleName(QStringLiteral("MAC byte %1").arg(i + 1));
        // The width fits four digit characters plus 12 pixels, enough for "255" with margin.
        mac_[i]->setFixedWidth(mac_[i]->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        mac_[i]->setAlignment(Qt::AlignCenter);
        macRow->addWidget(mac_[i]);
    }
    macLabel->setBuddy(mac_[0]);
    ChainNumberParts(QList<QLineEdit*>(mac_.begin(), mac_.end()));

    ip_ = NewAddress(this, kIpAddress, QStringLiteral("ipAddress"), ipLabel, printer_.Ip());
    subnetMask_ = NewAddress(this, kSubnetMask, QStringLiteral("subnetMask"), maskLabel, printer_.SubnetMask());
    gateway_ = NewAddress(this, kGateway, QStringLiteral("gateway"), gatewayLabel, printer_.Gateway());
    // The printer does not report its duplex mode.
    duplex_ = NewPageList(this, kDuplexList, QStringLiteral("duplex"), duplexLabel, EntryTexts(kDuplexEntries),
                          kDuplexAutoDetectIndex);

    auto* ok = new QPushButton(UiText("PO_GSTR_PARAM_SET_OK"), this);
    SetControlId(ok, kOkButton, QStringLiteral("okButton"), ok->text());
    // With OK as the default button, Enter in any field runs OnOk.
    ok->setDefault(true);
    auto* exit = new QPushButton(UiText("PO_GSTR_CANCEL"), this);
    SetControlId(exit, kExitButton, QStringLiteral("exitButton"), exit->text());
    // Exit does not become the default when it gets focus, so Enter never cancels the dialog.
    exit->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->addWidget(macLabel, 0, 0);
    grid->addLayout(macRow, 0, 1);
    grid->addWidget(ipLabel, 1, 0);
    grid->addWidget(ip_, 1, 1, Qt::AlignLeft);
    grid->addWidget(maskLabel, 2, 0);
    grid->addWidget(subnetMask_, 2, 1, Qt::AlignLeft);
    grid->addWidget(gatewayLabel, 3, 0);
    grid->addWidget(gateway_, 3, 1, Qt::AlignLeft);
    grid->addWidget(duplexLabel, 4, 0);
    grid->addWidget(duplex_, 4, 1, Qt::AlignLeft);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &CParamSetDlg::OnOk);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void CParamSetDlg::OnOk() {
    // A MAC byte that is not 0-255 is refused here, as on the Ethernet page,
    // instead of going out as some other byte; the dialog stays open.
    std::array<std::string, 6> fields;
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = mac_[i]->text().toStdString();
    // An invalid field returns here, before any command is built or sent.
    const Result<MacBytes> mac = ParseMacFields(fields);
    if (!mac) {
        MessageBox::Show(this, mac.notice());
        return;
    }

    NetworkParameters parameters;
    // The duplex value sent is the list position, so the order of kDuplexEntries is what the
    // printer receives.
    parameters.duplexIndex = duplex_->currentIndex();
    parameters.mac = *mac;
    // The address edits are read as entered; only the destination of the send uses the address the
    // printer was found under.
    parameters.ip = ip_->Octets();
    parameters.subnetMask = subnetMask_->Octets();
    parameters.gateway = gateway_->Octets();
    const PrinterCommand command = NetworkParametersCommand(parameters);

    // To the address the printer was found under, not the one just entered.
    const SendJob job = FoundPrinterJob(std::string(printer_.Ip()), command, tcp_);
    StartSendJob(this, UiText("PO_GSTR_SENDING"), job, this, [this](const Outcome& outcome) {
        // FoundPrinterOutcome returns a cancel unchanged and not ok, so a cancelled send also
        // shows its notice before the dialog is accepted.
        const Outcome sent = FoundPrinterOutcome(outcome);
        if (!sent.ok()) MessageBox::Show(this, sent.failure());
        accept();  // a failed send ends the dialog too; the search is repeated all the same
    });
}

}  // namespace kelvad
