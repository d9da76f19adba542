#pragma once

#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

#include "common/result.h"
#include "download/download_dlg.h"
#include "download/logo_image.h"
#include "download/logo_path_list.h"
#include "link/send_piece.h"
#include "widgets/progress_job_ui.h"
#include "widgets/tab_page_ui.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kelvad {

// The "Logo" page: up to 64 bitmaps, each previewed as the printer will
// print it, stored in the printer in list order with one "Download".
class CLogoTabDlg : public TabPage {
    Q_OBJECT
public:
    enum ControlId {
        kLogoList = 1101,
        kAddButton = 1072,
        kDeleteButton = 1073,
        kDownloadButton = 1074,
        kPreview = 1075,
        kPreviewSize = 1076,
    };

    CLogoTabDlg(PrinterSender& sender, DownloadLink link, QWidget* parent);

    bool AddLogoPath(const QString& path);
    bool RemoveLogoPath(int index);
    // Converts every logo, then sends them; returns before either has ended.
    void DownloadLogos();
    const LogoPathList& Paths() const { return paths_; }

    // Test seam: what "Add" asks for (full paths in the dialog's order; empty: cancelled).
    void SetFileChooser(std::function<QStringList()> chooser) { chooseFiles_ = std::move(chooser); }

private:
    void OnAdd();
    void OnDelete();
    void OnDownload();
    void SendLogos(Result<std::vector<SendPiece>> pieces);
    void ShowPreview();
    void ShowLogo(const Result<LogoImage>& logo);
    void UpdateButtons();

    DownloadLink link_;
    LogoPathList paths_;
    QTreeWidget* list_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* downloadButton_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* previewSize_ = nullptr;
    std::function<QStringList()> chooseFiles_;
    QPointer<ProgressJob> previewJob_;
    int previewCount_ = 0;  // which preview is the latest
};

}  // namespace kelvad
