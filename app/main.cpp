#include <QApplication>

#include "app/main_dlg.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kelvad::CMainDlg window;
    window.show();
    return app.exec();
}
