/*
 * Builds the black-mark page in three groups: enable and disable buttons, four distance rows, and
 * the two test actions. Each distance row ties a millimetre field to its Set button through
 * distances_, which is indexed by the BlackMarkDistance value, so ReadDistance, OnSetDistance,
 * ReadProfile and ShowProfile all find a field by the same enum. The fixed commands go straight to
 * the sender; distances first pass through field parsing and BuildBlackMarkDistanceCommand.
 */
#include "settings/black_mark_tab_dlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/number_field.h"
#include "link/link_sender_ui.h"
#include "widgets/page_controls_ui.h"

namespace kelvad {

CBlackMarkTabDlg::CBlackMarkTabDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {
    auto* modeGroup = new QGroupBox(this);
    const QString mode = UiText("PO_PRINTER_SET_DLG_BM");
    auto* enable = NewPageButton(modeGroup, 1042, "enableButton", UiText("PO_GSTR_ENABLE"), mode);
    auto* disable = NewPageButton(modeGroup, 1043, "disableButton", UiText("PO_GSTR_DISABLE"), mode);
    auto* modeRow = new QHBoxLayout(modeGroup);
    modeRow->addWidget(enable);
    modeRow->addWidget(disable);
    modeRow->addStretch();

    auto* distanceGroup = new QGroupBox(this);
    auto* grid = new QGridLayout(distanceGroup);
    struct Row {
        int labelId;
        const char* labelName;
        const char* textId;
        int fieldId;
        const char* fieldName;
        int buttonId;
        const char* buttonName;
        BlackMarkDistance distance;
    };
    // Row order only sets the grid lines; defaults and fields are looked up by each row's
    // distance, not by its position here.
    const Row rows[] = {
        {1123, "lengthLabel", "PO_IDC_STATIC_BM_LENGHT", 1078, "lengthField", 1045, "setLengthButton",
         BlackMarkDistance::Length},
        {1124, "widthLabel", "PO_IDC_STATIC_BM_WIDTH", 1046, "widthField", 1049, "setWidthButton",
         BlackMarkDistance::Width},
        {1125, "printAfterLabel", "PO_IDC_STATIC_BM_PRINT", 1047, "printAfterField", 1050, "setPrintAfterButton",
         BlackMarkDistance::PrintAfter},
        {1126, "cutAfterLabel", "PO_IDC_STATIC_BM_CUT", 1048, "cutAfterField", 1051, "setCutAfterButton",
         BlackMarkDistance::CutAfter},
    };
    int line = 0;
    for (const Row& row : rows) {
        auto* label = NewPageLabel(distanceGroup, row.labelId, row.labelName, UiText(row.textId));
        // Example: the Length row starts at kBlackMarkDefaultMillimetres[0], which is 300.
        const std::int32_t millimetres = kBlackMarkDefaultMillimetres[static_cast<std::size_t>(row.distance)];
        QLineEdit* field = NewPageField(distanceGroup, row.fieldId, row.fieldName, label, QString::number(millimetres));
        // Each row creates its own unit label, and all of them share one object name.
        auto* unit = NewPageLabel(distanceGroup, 0, "millimetreUnit", QStringLiteral("mm"));
        AttachUnit(field, unit, "PO_GSTR_UNIT_MILLIMETRES");
        auto* set = NewSetButton(distanceGroup, row.buttonId, row.buttonName, label->text());
        grid->addWidget(label, line, 0);
        grid->addWidget(field, line, 1);
        grid->addWidget(unit, line, 2);
        grid->addWidget(set, line, 3);
        const BlackMarkDistance distance = row.distance;
        distances_[static_cast<std::size_t>(distance)] = field;
        // The distance is captured by value, so each Set button keeps its own row.
        connect(set, &QPushButton::clicked, this, [this, distance] { OnSetDistance(distance); });
        ++line;
    }
    grid->setColumnStretch(1, 1);

    auto* testGroup = new QGroupBox(this);
    auto* nextMark = NewPageButton(testGroup, 1052, "nextBlackMarkButton", UiText("PO_IDC_BUTTON_BLACK_NEXT_MARK"));
    auto* nextCut = NewPageButton(testGroup, 1053, "nextCutButton", UiText("PO_IDC_BUTTON_BLACK_NEXT_CUT"));
    auto* testRow = new QHBoxLayout(testGroup);
    testRow->addWidget(nextMark);
    testRow->addWidget(nextCut);
    testRow->addStretch();

    auto* page = new QVBoxLayout(this);
    page->addWidget(modeGroup);
    page->addWidget(distanceGroup);
    page->addWidget(testGroup);
    page->addStretch();

    // The mode and test commands are plain PrinterCommands, not Results, so they are sent directly
    // rather than through SendCommand.
    connect(enable, &QPushButton::clicked, this, [this] { Sender().Send(BuildBlackMarkModeCommand(true), true); });
    connect(disable, &QPushButton::clicked, this, [this] { Sender().Send(BuildBlackMarkModeCommand(false), true); });
    connect(nextMark, &QPushButton::clicked, this, [this] { Sender().Send(BuildNextBlackMarkCommand(), true); });
    connect(nextCut, &QPushButton::clicked, this, [this] { Sender().Send(BuildNextCutCommand(), true); });
}

Result<BlackMarkDistanceValue> CBlackMarkTabDlg::ReadDistance(BlackMarkDistance distance) const {
    // A field that does not parse as a number returns the parser's notice; the 0..8191 mm range is
    // checked later, in BuildBlackMarkDistanceCommand.
    const auto millimetres = ParseNumberField(distances_[static_cast<std::size_t>(distance)]->text().toStdString());
    if (!millimetres) return millimetres.notice();
    return BlackMarkDistanceValue{distance, *millimetres};
}

// Only the pressed row's field is read; the others may hold anything.
void CBlackMarkTabDlg::OnSetDistance(BlackMarkDistance distance) {
    const auto value = ReadDistance(distance);
    // A parse failure is shown on the page and nothing is sent; a number out of range reaches
    // SendCommand as the builder's refusal.
    if (!value) {
        ShowPageError(value.notice());
        return;
    }
    SendCommand(BuildBlackMarkDistanceCommand(*value));
}

std::optional<Notice> CBlackMarkTabDlg::ReadProfile(SettingsProfile& profile) const {
    // Working on a copy means a failure part-way leaves profile.blackMark unchanged, since the
    // copy is written back only after all four rows pass.
    BlackMarkProfile values = profile.blackMark;
    const std::pair<BlackMarkDistance, std::optional<std::int32_t>*> rows[] = {
        {BlackMarkDistance::Length, &values.lengthMm},
        {BlackMarkDistance::Width, &values.widthMm},
        {BlackMarkDistance::PrintAfter, &values.printAfterMm},
        {BlackMarkDistance::CutAfter, &values.cutAfterMm},
    };
    // Rows are checked in order, so the first bad field, whether it does not parse or lies outside
    // 0..8191 mm, is the one reported.
    for (const auto& [distance, target] : rows) {
        const auto value = ReadDistance(distance);
        if (!value) return value.notice();
        if (auto refusal = RefusalOf(BuildBlackMarkDistanceCommand(*value))) return refusal;
        *target = value->millimetres;
    }
    profile.blackMark = values;
    return std::nullopt;
}

void CBlackMarkTabDlg::ShowProfile(const SettingsProfile& profile) {
    const BlackMarkProfile& values = profile.blackMark;
    const std::pair<BlackMarkDistance, std::optional<std::int32_t>> rows[] = {
        {BlackMarkDistance::Length, values.lengthMm},
        {BlackMarkDistance::Width, values.widthMm},
        {BlackMarkDistance::PrintAfter, values.printAfterMm},
        {BlackMarkDistance::CutAfter, values.cutAfterMm},
    };
    for (const auto& [distance, millimetres] : rows) {
        // An unset distance leaves its field holding whatever it showed; only stored values
        // replace the text.
        if (millimetres) distances_[static_cast<std::size_t>(distance)]->setText(QString::number(*millimetres));
    }
}

}  // namespace kelvad
