// The floor the window program's start is measured against
// (bench/startup_bench.sh): a bare QDialog with one QLabel, timed to its first
// expose as the window program is.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "app/startup_probe_ui.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kelvad::ExitAtFirstExposeWhenAsked(app);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("KelvadPrinterTool v1.1"), &dialog));
    dialog.show();
    return QApplication::exec();
}
