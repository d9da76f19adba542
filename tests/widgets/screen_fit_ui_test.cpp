// The tabbed dialogs at twice the scale on a 1280 x 900 screen (640 x 450
// device-independent pixels): each fits the screen, its tabs scroll, and every
// page's controls can still be scrolled into view.

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

#include "app/printer_set_dlg.h"
#include "download/download_dlg.h"
#include "tests/support/page_link_ui.h"
#include "widgets/controls_ui.h"

using namespace kelvad;

namespace {

void ExpectOnScreen(QWidget* dialog) {
    const QRect screen = dialog->screen()->availableGeometry();
    QVERIFY2(screen.contains(dialog->frameGeometry()),
             qPrintable(QStringLiteral("%1 x %2 at %3,%4 on a screen of %5 x %6")
                            .arg(dialog->frameGeometry().width())
                            .arg(dialog->frameGeometry().height())
                            .arg(dialog->frameGeometry().x())
                            .arg(dialog->frameGeometry().y())
                            .arg(screen.width())
                            .arg(screen.height())));
}

// Shows every control of every page in turn, as scrolling or Tab would.
void ExpectEveryControlReachable(QTabWidget* tabs, const QList<int>& ids) {
    for (int id : ids) {
        QWidget* control = nullptr;
        int tab = 0;
        for (; tab < tabs->count() && !control; ++tab) control = FindControl<QWidget>(tabs->widget(tab), id);
        QVERIFY2(control, qPrintable(QString::number(id)));
        tabs->setCurrentIndex(tab - 1);
        QApplication::processEvents();
        auto* area = tabs->currentWidget()->findChild<QScrollArea*>();
        QVERIFY(area);
        area->ensureWidgetVisible(control);
        QApplication::processEvents();
        const QRect shown = QRect(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
        QVERIFY2(area->viewport()->rect().intersects(shown), qPrintable(QString::number(id)));
        const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
        QVERIFY2(control->screen()->geometry().intersects(onScreen), qPrintable(QString::number(id)));
    }
}

}  // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT
private slots:
    void screenIsTheSmallOne() {
        QCOMPARE(QApplication::primaryScreen()->size(), QSize(640, 450));
        QCOMPARE(QApplication::primaryScreen()->devicePixelRatio(), 2.0);
    }

    void setPrinterFitsTheScreen() {
        test::PageLink link;
        CPrinterSetDlg dialog(link.Sender(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ExpectOnScreen(&dialog);
        QTabWidget* tabs = dialog.Tabs();
        QVERIFY(tabs->usesScrollButtons());
        // The row of tabs is wider than the dialog: the last tab is reached.
        tabs->setCurrentIndex(10);
        QTabBar* bar = tabs->tabBar();
        QVERIFY(bar->rect().intersects(bar->tabRect(10)));
        // The last Set of the VXM page, the Set of the Base page, the profile buttons.
        ExpectEveryControlReachable(tabs, {1024, 1025, 1067, 1062, 1030, 1037, 1112, 1160});
        auto* save = dialog.findChild<QPushButton*>(QStringLiteral("saveProfileButton"));
        QVERIFY(dialog.rect().contains(QRect(save->mapTo(&dialog, QPoint(0, 0)), save->size())));
    }

    void downloadFitsTheScreen() {
        test::PageLink link;
        CDownloadDlg dialog(link.Sender(), {link.State(), link.MainWindow()}, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ExpectOnScreen(&dialog);
        // "Select Firmware", "Update" and the logo page's buttons.
        ExpectEveryControlReachable(dialog.Tabs(), {1069, 1070, 1072, 1073, 1074});
    }
};

int main(int argc, char** argv) {
    // A 1280 x 900 screen at twice the scale, set before Qt starts.
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1280, "height": 900, "logicalDpi": 96}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    ScreenFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "screen_fit_ui_test.moc"
