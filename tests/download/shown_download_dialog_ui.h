#pragma once
// The Download dialog over the test link, shown so its pages are laid out and
// their buttons can be clicked, with a temporary folder for the files.

#include <QTemporaryDir>
#include <QTest>

#include "download/download_dlg.h"
#include "download/logo_tab_dlg.h"
#include "download/program_tab_dlg.h"
#include "tests/support/page_link_ui.h"

namespace kelvad::test {

struct ShownDownloadDialog {
    PageLink link;
    QTemporaryDir dir;
    CDownloadDlg dialog{link.Sender(), {link.State(), link.MainWindow()}, nullptr};

    ShownDownloadDialog() {
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog)) qFatal("the dialog did not show");
    }

    CProgramTabDlg* Program() { return dialog.findChild<CProgramTabDlg*>(); }
    CLogoTabDlg* Logo() { return dialog.findChild<CLogoTabDlg*>(); }
};

}  // namespace kelvad::test
