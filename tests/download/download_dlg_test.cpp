/*
 * Drives the download dialog through a shown fixture. It covers the firmware update on the Program
 * page, and the Logo page's list, conversion, download, preview and its accessible text. Files are
 * written into the fixture's temporary folder and picked through file choosers replaced by
 * lambdas. Each Click returns the bytes the test link sent, as spaced hex, and TakeBoxes returns
 * the messages shown since the last take. Selecting a list row starts background preview work, so
 * every selection is followed by WaitForProgressJobs before anything that depends on it.
 */
#include "download/download_dlg.h"

#include <sys/stat.h>

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "download/logo_image.h"
#include "download/logo_preview_ui.h"
#include "download/logo_tab_dlg.h"
#include "download/program_tab_dlg.h"
#include "tests/download/bmp_fixture.h"
#include "tests/download/shown_download_dialog_ui.h"
#include "tests/support/page_link_ui.h"
#include "tests/support/window_shots_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/message_box_ui.h"

namespace kelvad {

namespace {

// Joins times copies with single spaces: Repeat("A5", 3) is "A5 A5 A5", and zero times gives an
// empty string.
QString Repeat(const QString& hex, int times) {
    QStringList parts;
    for (int i = 0; i < times; ++i) parts << hex;
    return parts.join(' ');
}

// A dialog over the test link, with files written into a temporary folder.
struct Fixture : test::ShownDownloadDialog {
    QTreeWidget* List() { return FindControl<QTreeWidget>(Logo(), CLogoTabDlg::kLogoList); }

    // A file that cannot be written stops the run with qFatal, so no test goes on with a path that
    // is not there.
    QString Write(const QString& name, const PrinterCommand& bytes) {
        const QString path = dir.filePath(name);
        if (!test::WriteFile(path.toStdString(), bytes)) qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // size bytes of 0xA5, with bytes 4 to 7 replaced by field in little-endian order. For field
    // 259 (0x103) they become 03 01 00 00, which shows up in the expected command of the update
    // test.
    QString Firmware(const QString& name, std::uint32_t size, std::uint32_t field) {
        PrinterCommand bytes(size, 0xA5);
        for (int i = 0; i < 4; ++i) bytes[std::size_t(4 + i)] = std::uint8_t(field >> (8 * i));
        return Write(name, bytes);
    }
    // Returns the bytes the link sent for the click as text, and an empty string when nothing was
    // sent.
    QString Click(QWidget* page, int id) { return QString::fromStdString(link.Click(page, id)); }
    // Needs at least one message to have been shown, since back() of an empty list is not allowed.
    const ShownMessage& LastShown() { return MessageBox::Shown().back(); }
};

const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};

}  // namespace

class DownloadDlgTest : public QObject {
    Q_OBJECT
private slots:
    void OpensEmptyWithTheTwoPagesEveryTime();
    void UpdateSendsTheCheckedFileAsOneCommand();
    void UpdateRefusesABadFileAndReportsAFailedSend();
    void TheLogoListKeepsOrderDuplicatesAndItsLimit();
    void DownloadSendsTheHeadAndTheBlocksInListOrder();
    void AListWithAFileThatCannotBeConvertedSendsNothing();
    void SelectingARowPreviewsTheDots();
    void AScreenReaderHearsThePreviewsSizeOrWhyThereIsNone();
};

void DownloadDlgTest::OpensEmptyWithTheTwoPagesEveryTime() {
    QString firstPath;
    // Each pass builds a fresh Fixture. A file chosen and a logo added in the first pass must not
    // be there when the second pass checks the empty state.
    for (int opening = 0; opening < 2; ++opening) {
        Fixture f;
        QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Download"));
        auto* tabs = FindControl<QTabWidget>(&f.dialog, CDownloadDlg::kTabs);
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Program"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Logo"));
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(FindControl<QLineEdit>(f.Program(), CProgramTabDlg::kPathField)->text().isEmpty());
        QVERIFY(!FindControl<QPushButton>(f.Program(), CProgramTabDlg::kUpdateButton)->isEnabled());
        QCOMPARE(f.List()->topLevelItemCount(), 0);
        QCOMPARE(f.List()->headerItem()->text(0), QStringLiteral("Logo List"));
        QVERIFY(!FindControl<QPushButton>(f.Logo(), CLogoTabDlg::kDeleteButton)->isEnabled());
        QVERIFY(!FindControl<QPushButton>(f.Logo(), CLogoTabDlg::kDownloadButton)->isEnabled());
        // Something chosen in this opening does not survive into the next.
        f.Program()->SetFileChooser([&] { return f.Firmware("a.bin", 300, 300); });
        QVERIFY(test::ClickControl(f.Program(), CProgramTabDlg::kSelectButton));
        f.Logo()->AddLogoPath(f.Write("a.bmp", test::Bmp24(8, 8, kBlack)));
        QCOMPARE(f.List()->topLevelItemCount(), 1);

        if (opening == 0) {
            QVERIFY(test::SaveWindowShot(&f.dialog, "download-program"));
            auto* field = FindControl<QLineEdit>(f.Program(), CProgramTabDlg::kPathField);
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Return);  // Enter away from a button is OK
            // Enter in the path field closes the dialog as accepted.
            QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
        }
    }
}

void DownloadDlgTest::UpdateSendsTheCheckedFileAsOneCommand() {
    Fixture f;
    // 259 bytes with 259 in the length field. The expected command is 1F 75 and 00 00 01 03, which
    // matches 259, then the file whole: four A5, the field 03 01 00 00, and 251 more A5.
    const QString path = f.Firmware("fw.bin", 259, 259);
    QString chosen = path;
    f.Program()->SetFileChooser([&] { return chosen; });
    QVERIFY(test::ClickControl(f.Program(), CProgramTabDlg::kSelectButton));
    QCOMPARE(FindControl<QLineEdit>(f.Program(), CProgramTabDlg::kPathField)->text(), path);
    // Cancelling a later choice keeps the earlier one.
    chosen.clear();
    QVERIFY(test::ClickControl(f.Program(), CProgramTabDlg::kSelectButton));
    QCOMPARE(FindControl<QLineEdit>(f.Program(), CProgramTabDlg::kPathField)->text(), path);
    QVERIFY(FindControl<QPushButton>(f.Program(), CProgramTabDlg::kUpdateButton)->isEnabled());

    const QString sent = f.Click(f.Program(), CProgramTabDlg::kUpdateButton);
    QCOMPARE(sent, "1F 75 00 00 01 03 A5 A5 A5 A5 03 01 00 00 " + Repeat("A5", 251));
    QCOMPARE(f.link.TakeBoxes(), QStringList({"SUCCESS: Set success", "Set success: Update Firmware success"}));
    // The success message belongs to the Program page, while the invalid-firmware error in the
    // next test belongs to the main window.
    QCOMPARE(f.LastShown().owner, f.Program());
}

void DownloadDlgTest::UpdateRefusesABadFileAndReportsAFailedSend() {
    Fixture f;
    // One byte shorter than the accepted file, with the field to match, is refused as invalid and
    // nothing is sent.
    QString chosen = f.Firmware("short.bin", 258, 258);
    f.Program()->SetFileChooser([&] { return chosen; });
    QVERIFY(test::ClickControl(f.Program(), CProgramTabDlg::kSelectButton));
    QCOMPARE(f.Click(f.Program(), CProgramTabDlg::kUpdateButton), QString());
    QCOMPARE(f.link.TakeBoxes(), QStringList({"ERROR: Invalid Firmware"}));
    QCOMPARE(f.LastShown().owner, f.link.MainWindow());

    // A deleted file: no message, nothing sent.
    chosen = f.Firmware("gone.bin", 300, 300);
    QVERIFY(test::ClickControl(f.Program(), CProgramTabDlg::kSelectButton));
    // The file is removed after it was chosen, so the update finds it gone when it runs.
    QFile::remove(chosen);
    QCOMPARE(f.Click(f.Program(), CProgramTabDlg::kUpdateButton), QString());
    QVERIFY(f.link.TakeBoxes().isEmpty());

    // A printer that cannot be reached: the link's error, never a success box.
    test::RefusingPort refusing;
    // Points the link at a port that refuses connections, so the send itself fails.
    f.link.State().tcp.port = refusing.Port();
    chosen = f.Firmware("fw.bin", 300, 300);
    QVERIFY(test::ClickControl(f.Program(), CProgramTabDlg::kSelectButton));
    QVERIFY(test::ClickControl(f.Program(), CProgramTabDlg::kUpdateButton));
    const QStringList boxes = f.link.TakeBoxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("ERROR: "), qPrintable(boxes[0]));
}

// The paths are never written to disk; adding to the list does not open them. Of 70 chosen paths
// 64 are kept in the order chosen, and each of the 6 extras gives its own error message.
void DownloadDlgTest::TheLogoListKeepsOrderDuplicatesAndItsLimit() {
    Fixture f;
    QStringList chosen;
    for (int i = 0; i < 70; ++i) chosen << f.dir.filePath(QStringLiteral("logo%1.bmp").arg(i));
    f.Logo()->SetFileChooser([&] { return chosen; });
    QVERIFY(test::ClickControl(f.Logo(), CLogoTabDlg::kAddButton));
    QCOMPARE(f.List()->topLevelItemCount(), 64);
    QCOMPARE(f.List()->topLevelItem(63)->text(0), chosen[63]);
    QCOMPARE(f.link.TakeBoxes(), QStringList(6, "ERROR: Can't add log list any more"));

    // The same path again adds nothing; Delete needs a selected row.
    Fixture g;
    // The same path twice in one choice adds one row, so three paths give two rows.
    g.Logo()->SetFileChooser([&] { return QStringList{chosen[0], chosen[0], chosen[1]}; });
    QVERIFY(test::ClickControl(g.Logo(), CLogoTabDlg::kAddButton));
    QCOMPARE(g.List()->topLevelItemCount(), 2);
    QVERIFY(test::ClickControl(g.Logo(), CLogoTabDlg::kDeleteButton));
    QCOMPARE(g.link.TakeBoxes(), QStringList({"ERROR: Please select a logo!"}));
    // A path too long for a slot is refused with its reason.
    QVERIFY(!g.Logo()->AddLogoPath("/" + QString(259, 'x')));
    QCOMPARE(g.link.TakeBoxes(), QStringList({"ERROR: The logo's path is too long, at most 259 characters"}));

    auto* download = FindControl<QPushButton>(g.Logo(), CLogoTabDlg::kDownloadButton);
    // Row 1 is deleted first and then row 0. Download stays enabled while a row is left and is
    // disabled once the list is empty.
    for (int row : {1, 0}) {
        QVERIFY(download->isEnabled());
        g.List()->setCurrentItem(g.List()->topLevelItem(row));
        QVERIFY(test::WaitForProgressJobs());
        QVERIFY(test::ClickControl(g.Logo(), CLogoTabDlg::kDeleteButton));
    }
    QCOMPARE(g.List()->topLevelItemCount(), 0);
    QVERIFY(!download->isEnabled());
    QVERIFY(!FindControl<QPushButton>(g.Logo(), CLogoTabDlg::kDeleteButton)->isEnabled());
}

void DownloadDlgTest::DownloadSendsTheHeadAndTheBlocksInListOrder() {
    Fixture f;
    const QString black = f.Write("black.bmp", test::Bmp24(8, 8, kBlack));
    const QString white = f.Write("white.bmp", test::Bmp24(8, 8, kWhite));
    const QString tall = f.Write("tall.bmp", test::Bmp24(8, 9, kBlack));
    for (const auto& path : {black, white, tall}) QVERIFY(f.Logo()->AddLogoPath(path));
    // Deleting the white logo in row 1 leaves black and tall, in that order.
    f.List()->setCurrentItem(f.List()->topLevelItem(1));
    QVERIFY(test::WaitForProgressJobs());
    QVERIFY(test::ClickControl(f.Logo(), CLogoTabDlg::kDeleteButton));
    f.link.TakeBoxes();

    // 02 after 1C 71 matches the two logos left. Black 8 x 8 gives 01 00 01 00 and eight FF. Tall
    // 8 x 9 gives 01 00 02 00: nine rows need two bytes per column. So each of its eight columns
    // is FF for rows 0 to 7 and 80 for row 8 in the top bit.
    QCOMPARE(f.Click(f.Logo(), CLogoTabDlg::kDownloadButton),
             "1C 71 02 01 00 01 00 " + Repeat("FF", 8) + " 01 00 02 00 " + Repeat("FF 80", 8));
    QCOMPARE(f.link.TakeBoxes(), QStringList({"SUCCESS: Set success"}));
    QCOMPARE(f.LastShown().owner, f.Logo());
    // The list stays and can be sent again.
    QCOMPARE(f.List()->topLevelItemCount(), 2);
}

void DownloadDlgTest::AListWithAFileThatCannotBeConvertedSendsNothing() {
    Fixture f;
    const QString pipe = f.dir.filePath(QStringLiteral("pipe.bmp"));
    QCOMPARE(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    const QString sparse = f.dir.filePath(QStringLiteral("sparse.bmp"));
    QVERIFY(test::WriteSparseRle8(sparse.toStdString(), 524280, 480000, off_t{1} << 30));
    // Each reason is checked as the start of the detail. The byte counts match width / 8 × height
    // / 8 × 8 plus 4: 2040 x 1029 gives 255 × 129 × 8 + 4 = 263164. The sparse file's 524280 x
    // 480000 gives 65535 × 60000 × 8 + 4 = 31456800004.
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {f.Write("text.bmp", PrinterCommand{'h', 'e', 'l', 'l', 'o'}), "not a bitmap"},
        {pipe, "not a regular file"},
        {f.dir.path(), "not a regular file"},
        {f.Write("over.bmp", test::Bmp1(2040, 1029, kBlack, kWhite, [](int, int) { return 0; })),
         "2040 x 1029 pixels make a logo of 263164 bytes"},
        {sparse, "524280 x 480000 pixels make a logo of 31456800004 bytes"},
    };
    // Each case sits between a good black logo and a good white one, so a list of three fails as a
    // whole.
    QVERIFY(f.Logo()->AddLogoPath(f.Write("black.bmp", test::Bmp24(8, 8, kBlack))));
    for (const auto& c : cases) {
        QVERIFY(f.Logo()->AddLogoPath(c.path));
        QVERIFY(f.Logo()->AddLogoPath(f.Write("white.bmp", test::Bmp24(8, 8, kWhite))));
        // Every file is converted first: the printer gets nothing, not a head
        // that promises three logos and one of them.
        QCOMPARE(f.Click(f.Logo(), CLogoTabDlg::kDownloadButton), QString());
        QCOMPARE(f.link.TakeBoxes(), QStringList({"ERROR: Download logo fail"}));
        QVERIFY2(f.LastShown().detail.startsWith(c.path + ": " + c.reason), qPrintable(f.LastShown().detail));
        QCOMPARE(f.LastShown().owner, f.Logo());
        // Row 2 is removed before row 1 so the second index still points at the bad file. That
        // leaves only the black logo for the next case.
        QVERIFY(f.Logo()->RemoveLogoPath(2));
        QVERIFY(f.Logo()->RemoveLogoPath(1));
    }

    // A failed send is the link's message alone: no "Download logo fail", no success.
    test::RefusingPort refusing;
    f.link.State().tcp.port = refusing.Port();
    // The list now holds only the black logo, which converts, so the only failure left is the
    // send.
    QVERIFY(test::ClickControl(f.Logo(), CLogoTabDlg::kDownloadButton));
    const QStringList boxes = f.link.TakeBoxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("ERROR: ") && !boxes[0].contains("logo"), qPrintable(boxes[0]));
}

void DownloadDlgTest::SelectingARowPreviewsTheDots() {
    Fixture f;
    // A 12x5 diagonal: the block is 16x8 dots.
    const PrinterCommand file = test::Bmp24(12, 5, [](int x, int y) { return x == y * 2 ? kBlack : kWhite; });
    QVERIFY(f.Logo()->AddLogoPath(f.Write("diagonal.bmp", file)));
    QVERIFY(f.Logo()->AddLogoPath(f.Write("text.bmp", PrinterCommand{'h', 'i'})));
    f.List()->setCurrentItem(f.List()->topLevelItem(0));
    QVERIFY(test::WaitForProgressJobs());

    auto* preview = FindControl<QLabel>(f.Logo(), CLogoTabDlg::kPreview);
    QCOMPARE(FindControl<QLabel>(f.Logo(), CLogoTabDlg::kPreviewSize)->text(), QString::fromUtf8("16 × 8 dots"));
    const QImage shown = preview->pixmap().toImage();
    QCOMPARE(shown.size(), QSize(16, 8));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Dots outside the 12 x 5 picture are padding and must stay white.
            const bool dot = x < 12 && y < 5 && x == y * 2;
            QVERIFY2((qGray(shown.pixel(x, y)) == 0) == dot, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
    // The README's picture: a real logo with the page as it stands.
    const PrinterCommand picture = test::Bmp24(200, 64, [](int x, int y) {
        // level runs from 0 at x = 0 to 255 at x = 199.
        const int level = (x * 255) / 199;
        // The ring is where the squared distance from (40, 32) lies within 140 of 600.
        const bool ring = std::abs((x - 40) * (x - 40) + (y - 32) * (y - 32) - 600) < 140;
        return ring ? kBlack : Rgb{std::uint8_t(level), std::uint8_t(level), std::uint8_t(255 - level / 2)};
    });
    QVERIFY(f.Logo()->AddLogoPath(f.Write("gradient.bmp", picture)));
    f.List()->setCurrentItem(f.List()->topLevelItem(2));
    QVERIFY(test::WaitForProgressJobs());
    QVERIFY(!preview->pixmap().isNull());
    // The Logo tab is shown before the shot so the picture shows this page.
    QTabWidget* tabs = f.dialog.Tabs();
    tabs->setCurrentIndex(1);
    QVERIFY(test::SaveWindowShot(&f.dialog, "download-logo"));

    // A file that cannot be read shows why in place of the picture.
    f.List()->setCurrentItem(f.List()->topLevelItem(1));
    QVERIFY(test::WaitForProgressJobs());
    QVERIFY(preview->pixmap().isNull());
    QVERIFY(preview->text().contains("Download logo fail"));
}

void DownloadDlgTest::AScreenReaderHearsThePreviewsSizeOrWhyThereIsNone() {
    Fixture f;
    QVERIFY(f.Logo()->AddLogoPath(f.Write("square.bmp", test::Bmp24(12, 5, kBlack))));
    QVERIFY(f.Logo()->AddLogoPath(f.Write("text.bmp", PrinterCommand{'h', 'i'})));
    // The interfaces are queried once; the later reads after each selection show how the same
    // labels' accessible text changes.
    auto* preview = QAccessible::queryAccessibleInterface(FindControl<QLabel>(f.Logo(), CLogoTabDlg::kPreview));
    auto* size = QAccessible::queryAccessibleInterface(FindControl<QLabel>(f.Logo(), CLogoTabDlg::kPreviewSize));

    f.List()->setCurrentItem(f.List()->topLevelItem(0));
    QVERIFY(test::WaitForProgressJobs());
    QCOMPARE(size->text(QAccessible::Name), QString::fromUtf8("16 × 8 dots"));
    QCOMPARE(size->text(QAccessible::Description), QStringLiteral("Logo size"));
    QCOMPARE(preview->text(QAccessible::Name), QStringLiteral("Logo preview"));
    // A preview that converts has no description; the size label carries the size.
    QCOMPARE(preview->text(QAccessible::Description), QString());

    f.List()->setCurrentItem(f.List()->topLevelItem(1));
    QVERIFY(test::WaitForProgressJobs());
    QCOMPARE(preview->text(QAccessible::Name), QStringLiteral("Logo preview"));
    QVERIFY2(preview->text(QAccessible::Description).startsWith("Download logo fail: "),
             qPrintable(preview->text(QAccessible::Description)));
    // With no picture there is no size, so the size label's name is empty.
    QCOMPARE(size->text(QAccessible::Name), QString());

    f.List()->setCurrentItem(f.List()->topLevelItem(0));
    QVERIFY(test::WaitForProgressJobs());
    // Going back to a good row clears the failure description.
    QCOMPARE(preview->text(QAccessible::Description), QString());
}

}  // namespace kelvad

QTEST_MAIN(kelvad::DownloadDlgTest)
#include "download_dlg_test.moc"
