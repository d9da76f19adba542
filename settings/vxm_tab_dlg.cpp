/*
 * Builds the VXM settings page in three groups: the parameters, the device name with its PIN, and
 * the model name with its serial. Each group's Set button is linked to a handler. The handler
 * reads its group's widgets into the matching record from vxm_command.h, builds the command from
 * it and passes the Result to SendCommand. Only the parameter handler can stop before building,
 * and it shows that read failure with ShowPageError. ReadProfile runs the same readers and
 * builders only to check the values and stores them in the profile without sending anything, while
 * ShowProfile writes stored values back into the widgets.
 */
#include "settings/vxm_tab_dlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/number_field.h"
#include "link/link_sender_ui.h"
#include "settings/code_page_list_ui.h"
#include "settings/code_page_table.h"
#include "settings/vxm_command.h"
#include "widgets/page_controls_ui.h"

namespace kelvad {
namespace {

// A number field followed by its unit, as one grid cell.
QHBoxLayout* WithUnit(QWidget* parent, QLineEdit* field, const QString& unit, const char* unitName,
                      const char* descriptionId) {
    // The field gets stretch 1, so it takes the cell's spare width while the unit label keeps its
    // own size at the right.
    auto* cell = new QHBoxLayout;
    cell->addWidget(field, 1);
    auto* unitLabel = NewPageLabel(parent, 0, unitName, unit);
    // Each call makes its own unit label, so the two seconds cells each hold a separate "S" label,
    // with both labels sharing one object name.
    AttachUnit(field, unitLabel, descriptionId);
    cell->addWidget(unitLabel);
    return cell;
}

// Label, field, label, field, "Set" on one row of a group.
QPushButton* NameRow(QGroupBox* group, QLabel* firstLabel, QLineEdit* first, QLabel* secondLabel, QLineEdit* second,
                     int buttonId, const char* buttonName) {
    // The first label's text, as it stands at this moment, is what NewSetButton receives for this
    // button.
    auto* button = NewSetButton(group, buttonId, buttonName, firstLabel->text());
    // Constructing the layout with the group as parent installs it as the group's layout, so the
    // group must not have one already. The widgets added below are reparented into the group.
    auto* row = new QHBoxLayout(group);
    row->addWidget(firstLabel);
    row->addWidget(first, 1);
    row->addWidget(secondLabel);
    row->addWidget(second, 1);
    row->addWidget(button);
    return button;
}

}  // namespace

CVxmTabDlg::CVxmTabDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {
    // A default-constructed record supplies every starting choice and number, so the page opens
    // with the values VxmParameters declares, such as 200 mm for feed and page length.
    const VxmParameters defaults;

    auto* parameters = new QGroupBox(this);
    auto* baudRateLabel = NewPageLabel(parameters, 1127, "baudRateLabel", UiText("PO_GSTR_BAUD_RATE"));
    auto* codePageLabel = NewPageLabel(parameters, 1128, "codePageLabel", UiText("PO_GSTR_CODE_PAGE"));
    auto* densityLabel = NewPageLabel(parameters, 1129, "densityLabel", UiText("PO_GSTR_DENSITY"));
    auto* fontLabel = NewPageLabel(parameters, 1130, "fontLabel", UiText("PO_IDC_STATIC_VXM_FONT"));
    auto* lineEndLabel = NewPageLabel(parameters, 1131, "lineEndLabel", UiText("PO_GSTR_CHS"));
    auto* idleLabel = NewPageLabel(parameters, 1132, "idleTimeLabel", UiText("PO_IDC_STATIC_VXM_IDLE_TIME"));
    auto* offLabel = NewPageLabel(parameters, 1150, "offTimeLabel", UiText("PO_IDC_STATIC_VXM_OFF_TIME"));
    auto* feedLabel = NewPageLabel(parameters, 1133, "maxFeedLabel", UiText("PO_IDC_STATIC_VXM_MAX_FEED"));
    auto* lengthLabel = NewPageLabel(parameters, 1134, "pageLengthLabel", UiText("PO_IDC_STATIC_VXM_PAGE_LEN"));

    // The baud list shows BaudRateTexts from position kVxmBaudRateFirst on, so its index counts
    // from that entry. Index 0 shows position 1 of BaudRateTexts, and that shifted index is what
    // ReadParameters stores.
    baudRate_ = NewPageList(parameters, 1054, "baudRateList", baudRateLabel,
                            EntryTexts(std::span(BaudRateTexts).subspan(kVxmBaudRateFirst)), defaults.baudRateIndex);
    codePage_ = NewCodePageList(parameters, 1055, "codePageList", codePageLabel, defaults.codePageRow);
    density_ =
        NewPageList(parameters, 1056, "densityList", densityLabel, EntryTexts(kVxmDensityTexts), defaults.densityIndex);
    font_ = NewPageList(parameters, 1057, "fontList", fontLabel, EntryTexts(kVxmFontTexts), defaults.fontIndex);
    lineEnd_ =
        NewPageList(parameters, 1059, "lineEndList", lineEndLabel, EntryTexts(kVxmLineEndTexts), defaults.lineEndIndex);
    idleTime_ = NewPageField(parameters, 1060, "idleTimeField", idleLabel, QString::number(defaults.idleTime));
    offTime_ = NewPageField(parameters, 1061, "offTimeField", offLabel, QString::number(defaults.offTime));
    maxFeed_ = NewPageField(parameters, 1045, "maxFeedField", feedLabel, QString::number(defaults.maxFeed));
    pageLength_ = NewPageField(parameters, 1047, "pageLengthField", lengthLabel, QString::number(defaults.pageLength));
    auto* setParameters = NewSetButton(parameters, 1062, "setParametersButton", UiText("PO_GSTR_VXM_PARAMETERS"));
    // An expanding vertical policy lets the button fill both grid rows it spans, rows 2 and 3 of
    // column 6.
    setParameters->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    // Columns: label, control, label, control, label, control, then the tall "Set".
    auto* grid = new QGridLayout(parameters);
    grid->addWidget(baudRateLabel, 0, 0);
    grid->addWidget(baudRate_, 0, 1);
    grid->addWidget(codePageLabel, 0, 2);
    // The code page list spans columns 3 to 5, so it lines up with the row below, which uses all
    // three label-control pairs.
    grid->addWidget(codePage_, 0, 3, 1, 3);
    grid->addWidget(densityLabel, 1, 0);
    grid->addWidget(density_, 1, 1);
    grid->addWidget(fontLabel, 1, 2);
    grid->addWidget(font_, 1, 3);
    grid->addWidget(lineEndLabel, 1, 4);
    grid->addWidget(lineEnd_, 1, 5);
    grid->addWidget(idleLabel, 2, 0);
    grid->addLayout(WithUnit(parameters, idleTime_, QStringLiteral("S"), "secondsUnit", "PO_GSTR_UNIT_SECONDS"), 2, 1);
    grid->addWidget(offLabel, 2, 2);
    grid->addLayout(WithUnit(parameters, offTime_, QStringLiteral("S"), "secondsUnit", "PO_GSTR_UNIT_SECONDS"), 2, 3);
    grid->addWidget(feedLabel, 3, 0);
    grid->addLayout(WithUnit(parameters, maxFeed_, QStringLiteral("mm"), "millimetreUnit", "PO_GSTR_UNIT_MILLIMETRES"),
                    3, 1);
    grid->addWidget(lengthLabel, 3, 2);
    grid->addLayout(
        WithUnit(parameters, pageLength_, QStringLiteral("mm"), "millimetreUnit", "PO_GSTR_UNIT_MILLIMETRES"), 3, 3);
    grid->addWidget(setParameters, 2, 6, 2, 1);
    // Only the control columns (1, 3 and 5) stretch, so the labels keep their width and extra
    // space goes to the lists and fields.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);

    auto* nameGroup = new QGroupBox(this);
    auto* deviceLabel = NewPageLabel(nameGroup, 1135, "deviceNameLabel", UiText("PO_IDC_STATIC_VXM_DEV_NAME"));
    auto* pinLabel = NewPageLabel(nameGroup, 1136, "pinLabel", UiText("PO_IDC_STATIC_VXM_PIN"));
    deviceName_ = NewPageField(nameGroup, 1063, "deviceNameField", deviceLabel);
    pin_ = NewPageField(nameGroup, 1064, "pinField", pinLabel);
    auto* setDeviceName = NameRow(nameGroup, deviceLabel, deviceName_, pinLabel, pin_, 1066, "setDeviceNameButton");

    auto* modelGroup = new QGroupBox(this);
    auto* modelLabel = NewPageLabel(modelGroup, 1137, "modelNameLabel", UiText("PO_IDC_STATIC_VXM_MODEL_NAME"));
    // This label has no catalog id; its text stays as it is.
    auto* serialLabel = NewPageLabel(modelGroup, 1138, "serialLabel", QStringLiteral("Serial:"));
    modelName_ = NewPageField(modelGroup, 1049, "modelNameField", modelLabel);
    serial_ = NewPageField(modelGroup, 1052, "serialField", serialLabel);
    auto* setModelName = NameRow(modelGroup, modelLabel, modelName_, serialLabel, serial_, 1067, "setModelNameButton");

    auto* page = new QVBoxLayout(this);
    page->addWidget(parameters);
    page->addWidget(nameGroup);
    page->addWidget(modelGroup);
    // The stretch keeps the three groups at the top when the page is taller than they need.
    page->addStretch();

    connect(setParameters, &QPushButton::clicked, this, &CVxmTabDlg::OnSetParameters);
    connect(setDeviceName, &QPushButton::clicked, this, &CVxmTabDlg::OnSetDeviceName);
    connect(setModelName, &QPushButton::clicked, this, &CVxmTabDlg::OnSetModelName);
}

Result<VxmParameters> CVxmTabDlg::ReadParameters() const {
    VxmParameters values;
    // List choices are copied as positions with no check; only the four numbers below can cause a
    // refusal here.
    values.baudRateIndex = baudRate_->currentIndex();
    values.codePageRow = codePage_->currentIndex();
    values.densityIndex = density_->currentIndex();
    values.fontIndex = font_->currentIndex();
    values.lineEndIndex = lineEnd_->currentIndex();
    // Each field is read and range-checked before the next one, so the first
    // faulty field in page order is the one the operator hears about.
    const std::pair<QLineEdit*, std::int32_t*> fields[] = {
        {idleTime_, &values.idleTime},
        {offTime_, &values.offTime},
        {maxFeed_, &values.maxFeed},
        {pageLength_, &values.pageLength},
    };
    // Example: idle "30" and off "70000". Idle passes both checks and is stored. Off parses, but
    // CheckVxmNumber refuses it, and its notice returns at once, so feed and length are never
    // parsed and no record comes back.
    for (const auto& [field, target] : fields) {
        // Text goes through ParseNumberField before the range check, so text that does not parse
        // is refused with that parser's notice rather than with the range error.
        const auto number = ParseNumberField(field->text().toStdString());
        if (!number) return number.notice();
        const auto checked = CheckVxmNumber(*number);
        // The check's result is used only to refuse; the record keeps the parsed 32-bit value,
        // which the packet builder checks again.
        if (!checked) return checked.notice();
        *target = *number;
    }
    return values;
}

VxmDeviceName CVxmTabDlg::ReadDeviceName() const {
    // The texts are converted to UTF-8 with no trimming or checks; emptiness and zero bytes are
    // left to the builders.
    return {deviceName_->text().toStdString(), pin_->text().toStdString()};
}

VxmModelName CVxmTabDlg::ReadModelName() const {
    return {modelName_->text().toStdString(), serial_->text().toStdString()};
}

void CVxmTabDlg::OnSetParameters() {
    const auto values = ReadParameters();
    // A read failure ends here with the first refused field's notice, and no packet is built or
    // sent.
    if (!values) {
        ShowPageError(values.notice());
        return;
    }
    // The builder repeats the number checks; its Result, refusal included, goes to SendCommand.
    SendCommand(BuildVxmParameterCommand(*values));
}

void CVxmTabDlg::OnSetDeviceName() {
    // Nothing is checked here: an empty name or PIN, or one holding a zero byte, comes back from
    // the builder as a refusal, and that Result goes straight to SendCommand.
    SendCommand(BuildVxmDeviceNameCommand(ReadDeviceName()));
}

void CVxmTabDlg::OnSetModelName() {
    // Same path as the device name: the model and serial are checked only by
    // BuildVxmModelNameCommand.
    SendCommand(BuildVxmModelNameCommand(ReadModelName()));
}

std::optional<Notice> CVxmTabDlg::ReadProfile(SettingsProfile& profile) const {
    // The record is filled locally and written to profile.vxm only after every check has passed,
    // so a refusal leaves the profile's VXM part as it was.
    VxmProfile values;
    const auto parameters = ReadParameters();
    if (!parameters) return parameters.notice();
    // The packet is built and then dropped, which puts the stored parameters through every check
    // the Set button would apply.
    if (auto refusal = RefusalOf(BuildVxmParameterCommand(*parameters))) return refusal;
    values.parameters = *parameters;

    const VxmDeviceName device = ReadDeviceName();
    // A record with both fields empty is left out rather than refused. If only the PIN is filled,
    // the empty name still reaches the builder and is refused.
    if (!device.deviceName.empty() || !device.pin.empty()) {
        // Every other check of the Set button stands; a stand-in for a PIN
        // not typed yet lets them run.
        VxmDeviceName checked = device;
        // Only the copy gets the "-" PIN. A name "Printer" with an empty PIN is checked as
        // "Printer" and "-", and the profile keeps the empty PIN.
        if (checked.pin.empty()) checked.pin.push_back('-');
        if (auto refusal = RefusalOf(BuildVxmDeviceNameCommand(checked))) return refusal;
        // The saved record is the one that was read, not the checked copy.
        values.deviceName = device;
    }
    const VxmModelName model = ReadModelName();
    if (!model.modelName.empty() || !model.serial.empty()) {
        // Here no field is filled in before the check, so a model name with an empty serial, or
        // the reverse, is refused by the builder.
        if (auto refusal = RefusalOf(BuildVxmModelNameCommand(model))) return refusal;
        values.modelName = model;
    }
    profile.vxm = values;
    return std::nullopt;
}

void CVxmTabDlg::ShowProfile(const SettingsProfile& profile) {
    const VxmProfile& values = profile.vxm;
    // Each part is written only when the profile holds it, so a missing part leaves its widgets as
    // they are.
    if (values.parameters) {
        const VxmParameters& p = *values.parameters;
        ShowChoice(baudRate_, p.baudRateIndex);
        ShowChoice(codePage_, p.codePageRow);
        ShowChoice(density_, p.densityIndex);
        ShowChoice(font_, p.fontIndex);
        ShowChoice(lineEnd_, p.lineEndIndex);
        // Numbers are shown as plain decimals, in the same units ReadParameters reads them.
        idleTime_->setText(QString::number(p.idleTime));
        offTime_->setText(QString::number(p.offTime));
        maxFeed_->setText(QString::number(p.maxFeed));
        pageLength_->setText(QString::number(p.pageLength));
    }
    // The stored record may carry an empty PIN, since ReadProfile keeps it that way; the PIN is
    // not shown.
    if (values.deviceName) ShowText(deviceName_, values.deviceName->deviceName);
    if (values.modelName) {
        ShowText(modelName_, values.modelName->modelName);
        ShowText(serial_, values.modelName->serial);
    }
}

}  // namespace kelvad
