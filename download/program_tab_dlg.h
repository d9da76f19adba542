#pragma once

#include <QString>
#include <functional>

#include "download/download_dlg.h"
#include "widgets/tab_page_ui.h"

class QLineEdit;
class QPushButton;

namespace kelvad {

// The "Program" page: choose a firmware file, check it and send it as one
// firmware download command.
class CProgramTabDlg : public TabPage {
    Q_OBJECT
public:
    enum ControlId { kSelectLabel = 1149, kPathField = 1044, kSelectButton = 1069, kUpdateButton = 1070 };

    CProgramTabDlg(PrinterSender& sender, DownloadLink link, QWidget* parent);

    // Test seam: what "Select Firmware" asks for a file (empty: cancelled).
    void SetFileChooser(std::function<QString()> chooser) { chooseFile_ = std::move(chooser); }

private:
    void OnSelectFirmware();
    void OnUpdate();

    DownloadLink link_;
    QLineEdit* pathField_ = nullptr;
    QPushButton* updateButton_ = nullptr;
    QString firmwarePath_;
    std::function<QString()> chooseFile_;
};

}  // namespace kelvad
