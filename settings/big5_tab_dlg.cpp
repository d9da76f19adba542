/*
 * Builds the emulation page from kEmulationRows: each row gets a framed label, list and Set button
 * whose form ids come from kRowControls at the same position, and each Set button sends only that
 * row's BuildEmulationCommand. ReadProfile checks every row and stores its position in
 * EmulationProfile::rows in the same order; ShowProfile writes those positions back.
 */
#include "settings/big5_tab_dlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "settings/emulation_command.h"
#include "widgets/page_controls_ui.h"

namespace kelvad {
namespace {

struct RowControls {
    int labelId;
    int listId;
    int setId;
    const char* objectName;
};

// The form's ids, in the order of kEmulationRows.
constexpr std::array<RowControls, 6> kRowControls{{
    {1151, 1107, 1102, "emulation"},
    {1152, 1108, 1103, "language"},
    {1153, 1109, 1104, "speed"},
    {1154, 1110, 1105, "barcodeWidth"},
    {1155, 1111, 1106, "paperWidth"},
    {1156, 1113, 1112, "autoReprint"},
}};

}  // namespace

CBig5TabDlg::CBig5TabDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(6);
    int labelWidth = 0;
    std::array<QLabel*, 6> labels{};
    // The same index reaches kRowControls, labels and lists_, all six long, so kEmulationRows must
    // not hold more rows than that.
    for (std::size_t i = 0; i < kEmulationRows.size(); ++i) {
        const EmulationRowInfo& info = kEmulationRows[i];
        const RowControls& ids = kRowControls[i];
        const QString name = QString::fromLatin1(ids.objectName);

        // Each row sits in a frame of its own, without a title.
        auto* frame = new QFrame(this);
        frame->setMaximumWidth(560);
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Sunken);
        labels[i] = NewPageLabel(frame, ids.labelId, name + QStringLiteral("Label"), UiText(info.labelId));
        lists_[i] = NewPageList(frame, ids.listId, name, labels[i], EntryTexts(info.entries), info.defaultIndex);
        // Every list gets the width of the sample text plus 48 pixels, whatever its own entries
        // are.
        lists_[i]->setMinimumWidth(lists_[i]->fontMetrics().horizontalAdvance(QStringLiteral("Chinese GB18030")) + 48);
        auto* set = NewSetButton(frame, ids.setId, name + QStringLiteral("Set"), labels[i]->text());
        // The widest label hint is collected so that, after the loop, every label gets that width
        // and the lists line up across the frames.
        labelWidth = std::max(labelWidth, labels[i]->sizeHint().width());

        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(8, 4, 8, 4);
        row->addWidget(labels[i]);
        row->addWidget(lists_[i]);
        row->addStretch();
        row->addWidget(set);
        outer->addWidget(frame);

        // The row kind and the list are captured by value rather than i, so each button keeps its
        // own row after the loop ends.
        const EmulationRow which = info.row;
        QComboBox* list = lists_[i];
        connect(set, &QPushButton::clicked, this,
                [this, which, list] { SendCommand(BuildEmulationCommand(which, list->currentIndex())); });
    }
    for (QLabel* label : labels) label->setMinimumWidth(labelWidth);
    outer->addStretch();
}

std::optional<Notice> CBig5TabDlg::ReadProfile(SettingsProfile& profile) const {
    EmulationProfile values;
    for (std::size_t i = 0; i < kEmulationRows.size(); ++i) {
        const int index = lists_[i]->currentIndex();
        // The first row that would not build a command stops the read; profile.emulation is
        // assigned only after every row passes.
        if (auto refusal = RefusalOf(BuildEmulationCommand(kEmulationRows[i].row, index))) return refusal;
        values.rows[i] = index;
    }
    profile.emulation = values;
    return std::nullopt;
}

void CBig5TabDlg::ShowProfile(const SettingsProfile& profile) {
    // Unlike the other pages there is no presence check: every stored row position is shown.
    for (std::size_t i = 0; i < kEmulationRows.size(); ++i) ShowChoice(lists_[i], profile.emulation.rows[i]);
}

}  // namespace kelvad
