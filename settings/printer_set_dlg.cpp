#include "settings/printer_set_dlg.h"

#include "discovery/udp_search_tab_dlg.h"
#include "settings/barcode_2d_dlg.h"
#include "settings/base_tab_dlg.h"
#include "settings/big5_tab_dlg.h"
#include "settings/black_mark_tab_dlg.h"
#include "settings/hot_time_dlg.h"
#include "settings/net_tab_dlg.h"
#include "settings/sequence_tab_dlg.h"
#include "settings/serial_tab_dlg.h"
#include "settings/vxm_tab_dlg.h"
#include "settings/wifi_tab_dlg.h"

namespace kelvad {

// Adds the Set Printer dialog's pages in tab order, each titled by a text id and parented to the
// frame. Every page shares the one sender, so each page's Set goes over the same link. Only the
// search page also receives `search`.
CPrinterSetDlg::CPrinterSetDlg(PrinterSender& sender, QWidget* owner, const SearchContext* search)
    : TabFrame("PO_PRINTER_SET_DLG_CAPTION", owner) {
    AddPage("PO_PRINTER_SET_DLG_BASE", new CBaseTabDlg(sender, this));
    AddPage("PO_PRINTER_SET_DLG_EHTERNET", new CNetTabDlg(sender, this));
    AddPage("PO_PRINTER_SET_DLG_WIFI", new CWifiTabDlg(sender, this));
    AddPage("PO_PRINTER_SET_DLG_BM", new CBlackMarkTabDlg(sender, this));
    AddPage("PO_PRINTER_SET_DLG_VXM", new CVxmTabDlg(sender, this));
    AddPage("PO_PRINTER_SET_DLG_HEART_TIME", new CHotTimeDlg(sender, this));
    AddPage("PO_PRINTER_SET_DLG_2D_BAR", new C2DBARDlg(sender, this));
    AddPage("PO_PRINTER_SET_DLG_SERIAL", new CSerialDlg(sender, this));
    // The search page is the only one given the search context; a null context reaches it
    // unchanged.
    AddPage("PO_PRINTER_SET_DLG_SERIAL_PRINTER", new CUDPSearchTabDlg(sender, this, search));
    AddPage("PO_PRINTER_SET_DLG_BIG5", new CBig5TabDlg(sender, this));
    AddPage("PO_PRINTER_SET_DLG_OTHER", new COtherDlg(sender, this), "Sequence Number");
}

}  // namespace kelvad
