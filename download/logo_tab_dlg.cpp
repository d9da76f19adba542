#include "download/logo_tab_dlg.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QTreeWidget>

#include "download/download_send.h"
#include "download/logo_preview_ui.h"
#include "l10n/text_ui.h"
#include "link/printer_link.h"
#include "link/send_progress_ui.h"
#include "widgets/message_box_ui.h"
#include "widgets/page_controls_ui.h"
#include "widgets/progress_job_ui.h"

namespace kelvad {

CLogoTabDlg::CLogoTabDlg(PrinterSender& sender, DownloadLink link, QWidget* parent)
    : TabPage(sender, parent), link_(link) {
    list_ = new QTreeWidget(this);
    SetControlId(list_, kLogoList, QStringLiteral("logoList"), UiText("PO_GSTR_LOGO_LIST"));
    list_->setColumnCount(1);
    list_->setHeaderLabels({UiText("PO_GSTR_LOGO_LIST")});
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setMouseTracking(true);  // the row under the pointer is selected (track select)
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* addButton = NewPageButton(this, kAddButton, QStringLiteral("addLogo"), UiText("PO_GSTR_ADD"));
    deleteButton_ = NewPageButton(this, kDeleteButton, QStringLiteral("deleteLogo"), UiText("PO_GSTR_DELETE"));
    downloadButton_ = NewPageButton(this, kDownloadButton, QStringLiteral("downloadLogos"), UiText("PO_GSTR_DOWNLOAD"));

    preview_ = new QLabel(this);
    SetControlId(preview_, kPreview, QStringLiteral("logoPreview"), UiText("PO_GSTR_LOGO_PREVIEW"));
    preview_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* previewArea = new QScrollArea(this);
    previewArea->setWidget(preview_);
    previewArea->setWidgetResizable(true);
    previewArea->setMinimumHeight(96);
    // The area is what the keyboard reaches; the arrow keys scroll it.
    previewArea->setObjectName(QStringLiteral("logoPreviewArea"));
    previewArea->setFocusPolicy(Qt::StrongFocus);
    previewArea->setAccessibleName(preview_->accessibleName());
    previewSize_ = new QLabel(this);
    // Read out as what it shows, the size; what that is comes as its description.
    SetControlId(previewSize_, kPreviewSize, QStringLiteral("logoPreviewSize"));
    previewSize_->setAccessibleDescription(UiText("PO_GSTR_LOGO_SIZE"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(list_, 0, 0, 4, 1);
    layout->addWidget(addButton, 1, 1);
    layout->addWidget(deleteButton_, 2, 1);
    layout->addWidget(downloadButton_, 3, 1);
    layout->addWidget(previewArea, 4, 0);
    // Below the picture, not beside the buttons: a longer size text must not
    // widen their column and move them.
    layout->addWidget(previewSize_, 5, 0);
    layout->setRowStretch(0, 1);
    layout->setRowStretch(4, 1);

    chooseFiles_ = [this] {
        return QFileDialog::getOpenFileNames(this, QString(), QString(), QStringLiteral("image files (*.bmp)"));
    };
    connect(addButton, &QPushButton::clicked, this, &CLogoTabDlg::OnAdd);
    connect(deleteButton_, &QPushButton::clicked, this, &CLogoTabDlg::OnDelete);
    connect(downloadButton_, &QPushButton::clicked, this, &CLogoTabDlg::OnDownload);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &CLogoTabDlg::ShowPreview);
    connect(list_, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem* item) { list_->setCurrentItem(item); });
    UpdateButtons();
}

bool CLogoTabDlg::AddLogoPath(const QString& path) {
    const std::string text = path.toStdString();
    const auto result = paths_.Add(text);
    if (auto notice = LogoPathList::NoticeFor(result, text)) {
        ShowPageError(*notice);
        return false;
    }
    if (result == LogoPathList::AddResult::Added) list_->addTopLevelItem(new QTreeWidgetItem(QStringList{path}));
    UpdateButtons();
    return true;
}

bool CLogoTabDlg::RemoveLogoPath(int index) {
    if (index < 0 || !paths_.Remove(static_cast<std::size_t>(index))) return false;
    delete list_->takeTopLevelItem(index);
    UpdateButtons();
    return true;
}

void CLogoTabDlg::OnAdd() {
    // Each file of a multiple choice is added on its own: a full list refuses
    // every further file with its own box.
    for (const QString& path : chooseFiles_()) AddLogoPath(path);
}

void CLogoTabDlg::OnDelete() {
    const auto selected = list_->selectedItems();
    if (selected.isEmpty()) {
        ShowPageError("PO_GSTR_SELECT_LOGO_ERR");
        return;
    }
    RemoveLogoPath(list_->indexOfTopLevelItem(selected.front()));
}

void CLogoTabDlg::OnDownload() {
    if (paths_.Empty()) {
        ShowPageError("PO_GSTR_SELECT_LOGO_ERR");
        return;
    }
    DownloadLogos();
}

void CLogoTabDlg::DownloadLogos() {
    using Pieces = Result<std::vector<SendPiece>>;
    // Every file is converted before the first byte goes out: a file that
    // cannot be converted leaves the printer untouched, not in the middle of
    // a download whose head promised more logos.
    StartProgressJob<Pieces>(
        this, UiText("PO_GSTR_CONVERTING_LOGOS"), ProgressJob::Form::Cancellable,
        [paths = paths_.Paths()](const TransferControl& control) { return BuildLogoDownload(paths, control); }, this,
        [this](Pieces pieces) { SendLogos(std::move(pieces)); });
}

void CLogoTabDlg::SendLogos(Result<std::vector<SendPiece>> pieces) {
    if (!pieces) {
        // "Cancelled" is told where a cancelled send tells it.
        if (pieces.notice().messageId == kCancelledMessageId) {
            MessageBox::Show(link_.mainWindow, pieces.notice());
        } else {
            ShowPageError(pieces.notice());
        }
        return;
    }
    StartSendJob(this, UiText("PO_GSTR_SENDING"), LogoSendJob(link_.state, std::move(pieces).value()), this,
                 [this](const Outcome& sent) {
                     if (!sent.ok()) {
                         // The link's own message (or "Cancelled") ends the download: no
                         // "Set success" after a send that failed.
                         if (sent.notice()) MessageBox::Show(link_.mainWindow, *sent.notice());
                         return;
                     }
                     MessageBox::Show(this, Notice::SetSuccess());
                 });
}

void CLogoTabDlg::ShowPreview() {
    // Only the latest choice is shown: a preview still being read for an
    // earlier row (the pointer moved on meanwhile) is given up.
    if (previewJob_) previewJob_->Cancel();
    const int preview = ++previewCount_;
    const auto selected = list_->selectedItems();
    preview_->clear();
    preview_->setAccessibleDescription({});
    previewSize_->clear();
    if (selected.isEmpty()) return;
    const QString name = selected.front()->text(0);
    previewJob_ = StartProgressJob<Result<LogoImage>>(
        this, name, ProgressJob::Form::Cancellable,
        [path = name.toStdString()](const TransferControl& control) { return LoadLogoImage(path, control); }, this,
        [this, preview](const Result<LogoImage>& logo) {
            if (preview == previewCount_) ShowLogo(logo);
        });
}

void CLogoTabDlg::ShowLogo(const Result<LogoImage>& logo) {
    if (!logo) {
        const Notice& notice = logo.notice();
        const QString reason =
            QString::fromStdString(notice.detail.empty() ? notice.Text() : notice.Text() + ": " + notice.detail);
        preview_->setText(reason);
        // The name stays "Logo preview"; the reason in its place is told with it.
        preview_->setAccessibleDescription(reason);
        return;
    }
    preview_->setPixmap(QPixmap::fromImage(LogoPreviewImage(*logo)));
    previewSize_->setText(UiText("PO_GSTR_LOGO_SIZE_DOTS").arg(logo->widthDots).arg(logo->heightDots));
}

void CLogoTabDlg::UpdateButtons() {
    deleteButton_->setEnabled(!paths_.Empty());
    downloadButton_->setEnabled(!paths_.Empty());
}

}  // namespace kelvad
