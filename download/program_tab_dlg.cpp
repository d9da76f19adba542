#include "download/program_tab_dlg.h"

#include <QFileDialog>
#include <QGridLayout>

#include "download/download_send.h"
#include "download/firmware_file.h"
#include "l10n/text_ui.h"
#include "link/printer_link.h"
#include "link/send_progress_ui.h"
#include "widgets/message_box_ui.h"
#include "widgets/page_controls_ui.h"
#include "widgets/read_only_field_ui.h"

namespace kelvad {

CProgramTabDlg::CProgramTabDlg(PrinterSender& sender, DownloadLink link, QWidget* parent)
    : TabPage(sender, parent), link_(link) {
    auto* label =
        NewPageLabel(this, kSelectLabel, QStringLiteral("selectFirmwareLabel"), UiText("PO_IDC_STATIC_PROGRAM_SELECT"));
    pathField_ = NewPageField(this, kPathField, QStringLiteral("firmwarePath"), label);
    MakeReadOnlyField(pathField_);
    pathField_->setMaxLength(32767);  // the path shown whole; the slot limit is the logo list's
    auto* selectButton =
        NewPageButton(this, kSelectButton, QStringLiteral("selectFirmware"), UiText("PO_IDC_BUTTON_PROGRAM_OPEN"));
    updateButton_ =
        NewPageButton(this, kUpdateButton, QStringLiteral("updateFirmware"), UiText("PO_IDC_BUTTON_PROGRAM_UPDATE"));
    updateButton_->setEnabled(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0, 1, 2);
    layout->addWidget(pathField_, 1, 0);
    layout->addWidget(selectButton, 1, 1);
    layout->addWidget(updateButton_, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);

    chooseFile_ = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Firmware (*.bin)"));
    };
    connect(selectButton, &QPushButton::clicked, this, &CProgramTabDlg::OnSelectFirmware);
    connect(updateButton_, &QPushButton::clicked, this, &CProgramTabDlg::OnUpdate);
}

void CProgramTabDlg::OnSelectFirmware() {
    const QString path = chooseFile_();
    if (path.isEmpty()) return;  // cancelled: an earlier choice stays
    firmwarePath_ = path;
    pathField_->setText(path);
    updateButton_->setEnabled(true);
}

void CProgramTabDlg::OnUpdate() {
    const FirmwareCheck check = CheckFirmwareFile(firmwarePath_.toStdString());
    if (check.notice) MessageBox::Show(link_.mainWindow, *check.notice);
    if (!check.file) return;
    // The job holds its own copy of the link: the worker never reads the main window's.
    const Result<SendJob> job = FirmwareSendJob(link_.state, *check.file);
    if (!job) {
        MessageBox::Show(link_.mainWindow, job.notice());
        return;
    }
    StartSendJob(this, UiText("PO_GSTR_SENDING"), *job, this, [this](const Outcome& outcome) {
        if (outcome.notice()) MessageBox::Show(link_.mainWindow, *outcome.notice());
        // Only a send that succeeded is followed by the success box: never one
        // that failed or was cancelled on the way.
        if (outcome.ok()) {
            MessageBox::Show(this, QString::fromUtf8(CaptionText(Caption::SetSuccess)),
                             UiText("PO_GSTR_UPDATE_FIRMWARE_SUCCESS"));
        }
    });
}

}  // namespace kelvad
