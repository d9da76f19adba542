// Downloads that go wrong half-way: a printer that resets the connection
// during a firmware image, and the operator pressing Cancel while a printer
// has stopped taking a firmware image or a list of logos, or while the logos
// are being converted. None may end in a success box.

#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "download/download_dlg.h"
#include "download/logo_tab_dlg.h"
#include "download/program_tab_dlg.h"
#include "l10n/text_ui.h"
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

// What a progress dialog says it is doing ("" for another window).
QString ProgressText(QWidget* modal) {
    auto* text =
        qobject_cast<ProgressDialog*>(modal) ? modal->findChild<QLabel*>(QStringLiteral("progressText")) : nullptr;
    return text ? text->text() : QString();
}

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
    // Puts `count` names of one picture in the list (hard links: the list
    // takes each path once).
    void AddLogos(const PrinterCommand& bmp, int count) {
        const std::string first = dir.filePath(QStringLiteral("logo-0.bmp")).toStdString();
        if (!test::WriteFile(first, bmp)) qFatal("cannot write the logo");
        for (int i = 0; i < count; ++i) {
            const std::string path = dir.filePath(QStringLiteral("logo-%1.bmp").arg(i)).toStdString();
            if (i > 0 && ::link(first.c_str(), path.c_str()) != 0) qFatal("cannot link the logo");
            if (!Logo()->AddLogoPath(QString::fromStdString(path))) qFatal("cannot add the logo");
        }
        link.TakeBoxes();
    }
    // 64 black logos of 2040 x 1024 dots (nearly as large as a printer
    // stores): 16 MiB in all, far more than the sockets' buffers take.
    void AddLargeLogos() {
        AddLogos(test::BmpFile(2040, 1024, 1, {Rgb{0, 0, 0}, Rgb{255, 255, 255}},
                               [](PrinterCommand& row, int) { row.assign(255, 0x00); }),
                 64);
    }
    void PointAt(const test::HaltingPrinter& printer) {
        link.State().tcp.port = printer.Port();
        // Far longer than any wait of the test: only Cancel can end the
        // stalled send, and its outcome says so.
        link.State().tcp.sendTimeoutMs = 120000;
    }
};

}  // namespace

class DownloadProgressDlgTest : public QObject {
    Q_OBJECT
private slots:
    void APrinterThatResetsHalfwayGivesTheLinksErrorAndNoSuccess();
    void CancelHalfwayStopsTheSendAndSaysCancelled_data();
    void CancelHalfwayStopsTheSendAndSaysCancelled();
    void CancelWhileConvertingTheLogosSendsNothing();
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

void DownloadProgressDlgTest::CancelHalfwayStopsTheSendAndSaysCancelled_data() {
    QTest::addColumn<bool>("logos");
    QTest::newRow("firmware") << false;
    QTest::newRow("logos") << true;
}

void DownloadProgressDlgTest::CancelHalfwayStopsTheSendAndSaysCancelled() {
    QFETCH(bool, logos);
    Fixture f;
    test::HaltingPrinter printer(kHalfway, test::HaltingPrinter::Halt::StopReading);
    f.PointAt(printer);
    QWidget* page = f.Program();
    int button = CProgramTabDlg::kUpdateButton;
    if (logos) {
        f.AddLargeLogos();
        page = f.Logo();
        button = CLogoTabDlg::kDownloadButton;
    } else {
        f.ChooseFirmware(kImageSize);
    }

    bool halfway = false;
    std::uint64_t barShown = 0;
    int barTotal = 0;
    // The send's dialog, not the one that converting the logos may show.
    test::ModalWatch watch(
        [&](QWidget* progress) {
            // Halfway: the printer has taken its share and the bar shows it.
            // However loaded the machine, nothing else can end the send.
            auto* bar = progress->findChild<QProgressBar*>(QStringLiteral("progressBar"));
            halfway = QTest::qWaitFor([&] { return printer.Taken() == kHalfway && bar->value() > 0; }, 100000);
            barShown = std::uint64_t(bar->value());
            barTotal = bar->maximum();
            QTest::mouseClick(progress->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
        },
        [](QWidget* modal) { return ProgressText(modal) == UiText("PO_GSTR_SENDING"); });
    QVERIFY(test::ClickControl(page, button));
    QVERIFY(watch.Ran());
    QVERIFY(halfway);
    QVERIFY2(barShown > 0 && barShown < std::uint64_t(barTotal), qPrintable(QString::number(barShown)));
    QCOMPARE(f.link.TakeBoxes(), QStringList({"ERROR: Cancelled"}));
    QCOMPARE(MessageBox::Shown().back().owner, f.link.MainWindow());
    QVERIFY(!QApplication::activeModalWidget());
}

void DownloadProgressDlgTest::CancelWhileConvertingTheLogosSendsNothing() {
    Fixture f;
    test::HaltingPrinter printer(kHalfway, test::HaltingPrinter::Halt::StopReading);
    f.PointAt(printer);
    // 64 pictures that each take long to read (32 MiB of skips that move
    // nowhere): the conversion is still under way when Cancel is pressed.
    f.AddLogos(test::SpinningRle8(32 << 20), 64);
    test::ModalWatch watch(
        [](QWidget* progress) {
            QTest::mouseClick(progress->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
        },
        [](QWidget* modal) { return ProgressText(modal) == UiText("PO_GSTR_CONVERTING_LOGOS"); });
    QVERIFY(test::ClickControl(f.Logo(), CLogoTabDlg::kDownloadButton));
    QVERIFY(watch.Ran());
    QCOMPARE(f.link.TakeBoxes(), QStringList({"ERROR: Cancelled"}));
    QCOMPARE(MessageBox::Shown().back().owner, f.link.MainWindow());
    QCOMPARE(printer.Taken(), std::size_t{0});
    QVERIFY(!QApplication::activeModalWidget());
}

}  // namespace kelvad

QTEST_MAIN(kelvad::DownloadProgressDlgTest)
#include "download_progress_dlg_test.moc"
