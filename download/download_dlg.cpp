#include "download/download_dlg.h"

#include <QFontMetrics>
#include <QTabWidget>

#include "download/logo_tab_dlg.h"
#include "download/program_tab_dlg.h"
#include "widgets/controls_ui.h"

namespace kelvad {

namespace {

// The form's size in dialog units (a quarter of the average character width,
// an eighth of the character height), as pixels of the dialog's font.
QSize FormSize(const QWidget* dialog, int widthUnits, int heightUnits) {
    const QFontMetrics metrics(dialog->font());
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double averageWidth = metrics.horizontalAdvance(alphabet) / 52.0;
    return {static_cast<int>(widthUnits * averageWidth / 4 + 0.5), heightUnits * metrics.height() / 8};
}

}  // namespace

CDownloadDlg::CDownloadDlg(PrinterSender& sender, DownloadLink link, QWidget* owner)
    : TabFrame("PO_DOWNLOAD_DLG_CAPTION", owner) {
    SetControlId(Tabs(), kTabs, QStringLiteral("tabs"), windowTitle());
    AddPage("PO_DOWNLOAD_DLG_PROGRAM", new CProgramTabDlg(sender, link, this));
    AddPage("PO_DOWNLOAD_DLG_LOGO", new CLogoTabDlg(sender, link, this));
    resize(FormSize(this, 453, 168).expandedTo(sizeHint()));
    SetEnterIsOk(true);
}

}  // namespace kelvad
