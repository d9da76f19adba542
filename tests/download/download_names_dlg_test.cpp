// The Download dialog as assistive technology and the keyboard meet it: both
// pages named, the logo preview named and scrolled by the arrow keys, and the
// logo page's buttons standing still whatever size the preview reports.

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "download/download_dlg.h"
#include "download/logo_tab_dlg.h"
#include "tests/download/bmp_fixture.h"
#include "tests/support/page_link_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/message_box_ui.h"

using namespace kelvad;

// init and cleanup put MessageBox recording around every test, so boxes are recorded rather than
// shown.
class DownloadNamesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { MessageBox::StartRecording(); }
    void cleanup() { MessageBox::StopRecording(); }

    // Each page's accessible name must equal its tab label. The count check comes first, so a
    // missing page fails before the loop.
    void bothPagesAreNamedByTheirTabs() {
        test::PageLink link;
        CDownloadDlg dialog(link.Sender(), {link.State(), link.MainWindow()}, nullptr);
        QTabWidget* tabs = dialog.Tabs();
        QCOMPARE(tabs->count(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(QAccessible::queryAccessibleInterface(tabs->widget(i))->text(QAccessible::Name), tabs->tabText(i));
        }
    }

    // The path field on the first page, found by control id 1044, must report itself read-only and
    // not editable. Its text interface must still give the whole path that was set.
    void firmwarePathIsReadOnlyToo() {
        test::PageLink link;
        CDownloadDlg dialog(link.Sender(), {link.State(), link.MainWindow()}, nullptr);
        auto* path = FindControl<QLineEdit>(dialog.Tabs()->widget(0), 1044);
        path->setText(QStringLiteral("/tmp/update.bin"));
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(path);
        QVERIFY(field->state().readOnly);
        QVERIFY(!field->state().editable);
        QCOMPARE(field->textInterface()->text(0, field->textInterface()->characterCount()),
                 QStringLiteral("/tmp/update.bin"));
    }

    // Two pictures are used: 8 by 8 dots and 2000 by 600. Only the wide one can need scroll bars
    // in the preview.
    void previewIsNamedAndScrolledByArrowKeys() {
        QTemporaryDir folder;
        const QString wide = folder.filePath(QStringLiteral("wide.bmp"));
        const QString small = folder.filePath(QStringLiteral("small.bmp"));
        QVERIFY(test::WriteFile(wide.toStdString(), test::Bmp24(2000, 600, Rgb{0, 0, 0})));
        QVERIFY(test::WriteFile(small.toStdString(), test::Bmp24(8, 8, Rgb{0, 0, 0})));

        test::PageLink link;
        CDownloadDlg dialog(link.Sender(), {link.State(), link.MainWindow()}, nullptr);
        auto* logo = dialog.findChild<CLogoTabDlg*>();
        dialog.Tabs()->setCurrentWidget(logo);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The small picture is added first, so it is row 0 and the wide one is row 1.
        QVERIFY(logo->AddLogoPath(small));
        QVERIFY(logo->AddLogoPath(wide));
        auto* list = FindControl<QTreeWidget>(logo, CLogoTabDlg::kLogoList);
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Logo List"));

        auto* add = FindControl<QPushButton>(logo, CLogoTabDlg::kAddButton);
        list->setCurrentItem(list->topLevelItem(0));
        // The preview loads through progress jobs, so the Add button's geometry is read only once
        // they have finished.
        QVERIFY(test::WaitForProgressJobs());
        const QRect buttonWithSmall = add->geometry();
        list->setCurrentItem(list->topLevelItem(1));
        QVERIFY(test::WaitForProgressJobs());
        // The size label confirms that the wide picture is the one now in the preview.
        QCOMPARE(FindControl<QLabel>(logo, CLogoTabDlg::kPreviewSize)->text(), QString::fromUtf8("2000 × 600 dots"));
        // Moving from the 8 by 8 preview to the 2000 by 600 one must leave the Add button where it
        // was. The picture's size must not reshape the page.
        QCOMPARE(add->geometry(), buttonWithSmall);

        auto* area = logo->findChild<QScrollArea*>(QStringLiteral("logoPreviewArea"));
        QVERIFY(area);
        QCOMPARE(QAccessible::queryAccessibleInterface(area)->text(QAccessible::Name), QStringLiteral("Logo preview"));
        // The preview must accept Tab focus, so keyboard users can reach it to scroll.
        QVERIFY(area->focusPolicy() & Qt::TabFocus);
        area->setFocus(Qt::TabFocusReason);
        // The scroll range is set only after layout, so QTRY polls until the horizontal bar has
        // room to move.
        QTRY_VERIFY(area->horizontalScrollBar()->maximum() > 0);
        // Right moves the horizontal bar off 0, and Down moves the vertical bar. Up must then
        // bring the vertical bar back to 0, so one Up undoes one Down.
        QTest::keyClick(area, Qt::Key_Right);
        QVERIFY(area->horizontalScrollBar()->value() > 0);
        QTest::keyClick(area, Qt::Key_Down);
        QVERIFY(area->verticalScrollBar()->value() > 0);
        QTest::keyClick(area, Qt::Key_Up);
        QCOMPARE(area->verticalScrollBar()->value(), 0);
    }
};

QTEST_MAIN(DownloadNamesTest)
#include "download_names_dlg_test.moc"
