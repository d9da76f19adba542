// Downloads that go wrong half-way: a printer that resets the connection
// during a firmware image, and the operator pressing Cancel while a printer
// has stopped taking a firmware image or a list of logos. None may end in a
// success box.

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "download/download_dlg.h"
#include "download/logo_tab_dlg.h"
#include "download/program_tab_dlg.h"
#include "tests/download/bmp_fixture.h"
#include "tests/download/halting_printer.h"
#include "tests/download/shown_download_dialog_ui.h"
#include "tests/support/page_link_ui.h"
#include "tests/support/window_shots_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/message_box_ui.h"
#include "widgets/progress_dialog_ui.h"

namespace kelvad {

namespace {

constexpr std::size_t kHalfway = 1024 * 1024;
constexpr std::uint32_t kImageSize = 16 * 1024 * 1024;

struct Fixture : test::ShownDownloadDialog {
    // Chooses a valid firmware image of `size` bytes on the Program page.
    void ChooseFirmware(std::uint32_t size) {
        PrinterCommand bytes(size, 0x5A);
        for (int i = 0; i < 4; ++i) bytes[std::size_t(4 + i)] = std::uint8_t(size >> (8 * i));
        const QString path = dir.filePath(QStringLiteral("fw.bin"));
        if (!test::WriteFile(path.toStdString(), bytes)) qFatal("cannot write the firmware");
        Program()->SetFileChooser([path] { return path; });
        if (!test::ClickControl(Program(), CProgramTabDlg::kSelectButton)) qFatal("no Select Firmware");
    }
    // Puts a black 1-bit logo of 8000 x 8000 dots (8 MB of dots) in the list.
    void AddLargeLogo() {
        const PrinterCommand bmp = test::BmpFile(8000, 8000, 1, {Rgb{0, 0, 0}, Rgb{255, 255, 255}},
                                                 [](PrinterCommand& row, int) { row.assign(1000, 0x00); });
        const QString path = dir.filePath(QStringLiteral("large.bmp"));
        if (!test::WriteFile(path.toStdString(), bmp) || !Logo()->AddLogoPath(path)) qFatal("cannot add the logo");
        link.TakeBoxes();
    }
    void PointAt(const test::HaltingPrinter& printer) {
        link.State().tcp.port = printer.Port();
        // Long enough that only Cancel can end the stalled send in time.
        link.State().tcp.sendTimeoutMs = 10000;
    }
};

}  // namespace

class DownloadProgressDlgTest : public QObject {
    Q_OBJECT
private slots:
    void APrinterThatResetsHalfwayGivesTheLinksErrorAndNoSuccess();
    void CancelHalfwayStopsWithinASecondAndSaysCancelled_data();
    void CancelHalfwayStopsWithinASecondAndSaysCancelled();
};

void DownloadProgressDlgTest::APrinterThatResetsHalfwayGivesTheLinksErrorAndNoSuccess() {
    Fixture f;
    test::HaltingPrinter printer(kHalfway, test::HaltingPrinter::Halt::Reset);
    f.PointAt(printer);
    f.ChooseFirmware(kImageSize);
    QVERIFY(test::ClickControl(f.Program(), CProgramTabDlg::kUpdateButton));
    QCOMPARE(printer.Taken(), kHalfway);
    const QStringList boxes = f.link.TakeBoxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("ERROR: "), qPrintable(boxes[0]));
    QVERIFY2(!MessageBox::Shown().back().detail.isEmpty(), "the box says why");
    QCOMPARE(MessageBox::Shown().back().owner, f.link.MainWindow());
}

void DownloadProgressDlgTest::CancelHalfwayStopsWithinASecondAndSaysCancelled_data() {
    QTest::addColumn<bool>("logos");
    QTest::newRow("firmware") << false;
    QTest::newRow("logos") << true;
}

void DownloadProgressDlgTest::CancelHalfwayStopsWithinASecondAndSaysCancelled() {
    QFETCH(bool, logos);
    Fixture f;
    test::HaltingPrinter printer(kHalfway, test::HaltingPrinter::Halt::StopReading);
    f.PointAt(printer);
    QWidget* page = f.Program();
    int button = CProgramTabDlg::kUpdateButton;
    if (logos) {
        f.AddLargeLogo();
        page = f.Logo();
        button = CLogoTabDlg::kDownloadButton;
    } else {
        f.ChooseFirmware(kImageSize);
    }

    QElapsedTimer sinceCancel;
    bool halfway = false;
    std::uint64_t barShown = 0;
    int barTotal = 0;
    // The send's dialog, not the busy one that converting the logos may show.
    const auto sending = [](QWidget* modal) {
        return qobject_cast<ProgressDialog*>(modal) && modal->findChild<QPushButton*>(QStringLiteral("cancelButton"));
    };
    test::ModalWatch watch(
        [&](QWidget* progress) {
            // Halfway: the printer has taken its share and the bar shows it.
            auto* bar = progress->findChild<QProgressBar*>(QStringLiteral("progressBar"));
            halfway = QTest::qWaitFor([&] { return printer.Taken() == kHalfway && bar->value() > 0; }, 5000);
            barShown = std::uint64_t(bar->value());
            barTotal = bar->maximum();
            sinceCancel.start();
            QTest::mouseClick(progress->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
        },
        sending);
    QVERIFY(test::ClickControl(page, button));
    const qint64 stoppedAfterMs = sinceCancel.elapsed();
    QVERIFY(watch.Ran());
    QVERIFY(halfway);
    QVERIFY2(barShown > 0 && barShown < std::uint64_t(barTotal), qPrintable(QString::number(barShown)));
    QVERIFY2(stoppedAfterMs < 1500, qPrintable(QString::number(stoppedAfterMs)));
    QCOMPARE(f.link.TakeBoxes(), QStringList({"ERROR: Cancelled"}));
    QCOMPARE(MessageBox::Shown().back().owner, f.link.MainWindow());
    QVERIFY(!QApplication::activeModalWidget());
}

}  // namespace kelvad

QTEST_MAIN(kelvad::DownloadProgressDlgTest)
#include "download_progress_dlg_test.moc"
