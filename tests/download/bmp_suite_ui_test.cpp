// The BMP reader over the BMP Suite: every good file gives the pixels Qt's own
// reader gives, every bad one is refused with a reason, the questionable ones
// either decode whole or are refused.

#include <QDir>
#include <QImage>
#include <QTest>
#include <vector>

#include "download/bmp_reader.h"
#include "download/logo_image.h"
#include "tests/support/prerequisite.h"

namespace kelvad {

namespace {

// Records what the reader hands out so the tests can compare it. Begin fills every pixel with {1,
// 2, 3} and sets every row count to zero, so a row the reader never delivers keeps that colour and
// a count of 0, and a row delivered twice counts 2.
class Collect : public BmpRowSink {
public:
    std::optional<Notice> Begin(const BmpInfo& info) override {
        info_ = info;
        began_ = true;
        // The sizes are multiplied as std::size_t, not int, so a large width times height cannot
        // overflow before the buffer is sized.
        pixels_.assign(std::size_t(info.width) * std::size_t(info.height), Rgb{1, 2, 3});
        rowsSeen_.assign(std::size_t(info.height), 0);
        return std::nullopt;
    }
    // On a failed check QVERIFY returns from Row at once, so a row with a bad y or width fails the
    // test without the copy below writing outside the buffers.
    void Row(std::int32_t y, std::span<const Rgb> row) override {
        QVERIFY(y >= 0 && y < info_.height);
        QCOMPARE(row.size(), std::size_t(info_.width));
        ++rowsSeen_[std::size_t(y)];
        // Row y starts at y * width in the row-major buffer, the same layout the tests read back
        // with y * width + x.
        std::copy(row.begin(), row.end(), pixels_.begin() + std::ptrdiff_t(y) * info_.width);
    }

    BmpInfo info_;
    bool began_ = false;
    std::vector<Rgb> pixels_;
    std::vector<int> rowsSeen_;
};

// The refusal, if any, and whatever the sink collected before it, which is all that is left of a
// refused file.
struct Read {
    std::optional<Notice> refusal;
    Collect image;
};

// A file that cannot be opened is reported like a refused one. Opening and decoding are given the
// same message id, so every refusal carries it, whichever step refused.
Read ReadFile(const QString& path) {
    Read read;
    auto source = FileByteSource::Open(path.toStdString(), "PO_GSTR_DOWNLOAD_LOGO_ERR");
    if (!source) {
        read.refusal = source.notice();
        return read;
    }
    read.refusal = ReadBmp(source.value(), read.image, "PO_GSTR_DOWNLOAD_LOGO_ERR");
    return read;
}

// Only regular files matching *.bmp, sorted by name so the order of the run is stable. A missing
// folder gives an empty list, which the callers' count checks catch.
QStringList SuiteFiles(const char* folder) {
    QDir dir(QStringLiteral(KELVAD_BMPSUITE_DIR) + '/' + folder);
    QStringList files;
    for (const auto& name : dir.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name)) {
        files << dir.filePath(name);
    }
    return files;
}

// Qt 6 widens a 5- or 6-bit channel by shifting (31 becomes 248, so white is
// not white); the reader repeats the bits (31 becomes 255), as most decoders
// do. For those files the channel's own bits are compared: the top bits of
// the reader's value must be Qt's.
struct NarrowChannels {
    const char* file;
    int red, green, blue;
};
constexpr NarrowChannels kNarrowChannels[] = {
    {"rgb16.bmp", 5, 5, 5},
    {"rgb16bfdef.bmp", 5, 5, 5},
    {"rgb16-565.bmp", 5, 6, 5},
    {"rgb16-565pal.bmp", 5, 6, 5},
};

// Clears the low 8 - bits bits. With 5 bits the reader's 255 becomes 255 >> 3 = 31, then 31 << 3 =
// 248, which is Qt's value. With 8 bits the shift is 0 and the value is unchanged.
std::uint8_t AsQtWidens(std::uint8_t value, int bits) {
    return static_cast<std::uint8_t>(value >> (8 - bits) << (8 - bits));
}

// Only the folder of good files is looked for; the other folders are assumed to come with it.
bool SuitePresent() {
    return QDir(QStringLiteral(KELVAD_BMPSUITE_DIR) + "/g").exists();
}

}  // namespace

class BmpSuiteTest : public QObject {
    Q_OBJECT
private slots:
    void GoodFilesDecodeToTheSamePixelsAsQt();
    void BadFilesAreRefusedWithAReason();
    void QuestionableFilesDecodeWholeOrAreRefused();
    void EveryGoodFileDithersItsOwnPixels();
};

void BmpSuiteTest::GoodFilesDecodeToTheSamePixelsAsQt() {
    KELVAD_QREQUIRE(SuitePresent(), "the BMP Suite is not at KELVAD_BMPSUITE_DIR");
    const QStringList files = SuiteFiles("g");
    // A lower bound on the count, so an empty or partly copied folder cannot pass by comparing
    // nothing.
    QVERIFY(files.size() >= 27);
    for (const auto& path : files) {
        Read read = ReadFile(path);
        QVERIFY2(!read.refusal, qPrintable(path + ": " + QString::fromStdString(read.refusal->detail)));
        QImage reference(path);
        QVERIFY2(!reference.isNull(), qPrintable(path));
        QCOMPARE(read.image.info_.width, reference.width());
        QCOMPARE(read.image.info_.height, reference.height());
        // Eight bits per channel by default, which leaves every file not in the table compared
        // exactly.
        NarrowChannels bits{"", 8, 8, 8};
        for (const auto& narrow : kNarrowChannels) {
            if (QFileInfo(path).fileName() == QLatin1String(narrow.file)) bits = narrow;
        }
        for (int y = 0; y < reference.height(); ++y) {
            // Exactly one delivery per row: a missed row or one delivered twice fails even if the
            // pixels happen to match.
            QVERIFY2(read.image.rowsSeen_[std::size_t(y)] == 1, qPrintable(path));
            for (int x = 0; x < reference.width(); ++x) {
                const QRgb expected = reference.pixel(x, y);
                Rgb got = read.image.pixels_[std::size_t(y) * std::size_t(reference.width()) + std::size_t(x)];
                got = Rgb{AsQtWidens(got.r, bits.red), AsQtWidens(got.g, bits.green), AsQtWidens(got.b, bits.blue)};
                if (got !=
                    Rgb{std::uint8_t(qRed(expected)), std::uint8_t(qGreen(expected)), std::uint8_t(qBlue(expected))}) {
                    QFAIL(qPrintable(QStringLiteral("%1 at %2,%3: %4 %5 %6, Qt %7 %8 %9")
                                         .arg(path)
                                         .arg(x)
                                         .arg(y)
                                         .arg(got.r)
                                         .arg(got.g)
                                         .arg(got.b)
                                         .arg(qRed(expected))
                                         .arg(qGreen(expected))
                                         .arg(qBlue(expected))));
                }
            }
        }
    }
}

// The BMP Suite's bad files must all be refused, and each refusal must carry the shared message id
// and a detail that is not empty.
void BmpSuiteTest::BadFilesAreRefusedWithAReason() {
    KELVAD_QREQUIRE(SuitePresent(), "the BMP Suite is not at KELVAD_BMPSUITE_DIR");
    const QStringList files = SuiteFiles("b");
    QVERIFY(files.size() >= 20);
    for (const auto& path : files) {
        Read read = ReadFile(path);
        QVERIFY2(read.refusal, qPrintable(path + " was accepted"));
        QCOMPARE(read.refusal->messageId, std::string("PO_GSTR_DOWNLOAD_LOGO_ERR"));
        QVERIFY2(!read.refusal->detail.empty(), qPrintable(path));
        // The reasons are logged so the run shows why each file was refused.
        qInfo("%s: %s", qPrintable(QFileInfo(path).fileName()), read.refusal->detail.c_str());
    }
    // The 3000000 x 2000000 claim is refused from the header, before anything
    // is allocated for its pixels.
    Read big = ReadFile(QStringLiteral(KELVAD_BMPSUITE_DIR) + "/b/reallybig.bmp");
    QVERIFY(big.refusal);
    // Begin was never called, so the sink never sized its pixel buffer for the claimed image.
    QVERIFY(!big.image.began_);
}

// A questionable file passes either way. It may be refused with a reason, or it may decode, and
// then every row must come exactly once.
void BmpSuiteTest::QuestionableFilesDecodeWholeOrAreRefused() {
    KELVAD_QREQUIRE(SuitePresent(), "the BMP Suite is not at KELVAD_BMPSUITE_DIR");
    const QStringList files = SuiteFiles("q");
    QVERIFY(!files.isEmpty());
    for (const auto& path : files) {
        Read read = ReadFile(path);
        const QString name = QFileInfo(path).fileName();
        if (read.refusal) {
            QVERIFY2(!read.refusal->detail.empty(), qPrintable(path));
            qInfo("%s: refused: %s", qPrintable(name), read.refusal->detail.c_str());
            continue;
        }
        for (int seen : read.image.rowsSeen_) QVERIFY2(seen == 1, qPrintable(path));
        qInfo("%s: decoded %dx%d", qPrintable(name), read.image.info_.width, read.image.info_.height);
    }
}

// The logo conversion takes the rows of most forms without the reader's
// colour conversion (colour-table indices, widened bit fields, stored blue,
// green, red): its dots must be those of the pixels the reader hands out.
void BmpSuiteTest::EveryGoodFileDithersItsOwnPixels() {
    KELVAD_QREQUIRE(SuitePresent(), "the BMP Suite is not at KELVAD_BMPSUITE_DIR");
    // The same table the logo conversion uses, so this test checks how the conversion uses it, not
    // the table's entries.
    const auto& thresholds = DitherThresholds();
    for (const auto& path : SuiteFiles("g") + SuiteFiles("q")) {
        Read read = ReadFile(path);
        if (read.refusal) continue;
        // The logo is loaded from the file again, on its own path, and is not built from the
        // pixels collected above.
        auto logo = LoadLogoImage(path.toStdString());
        QVERIFY2(logo, qPrintable(path));
        const BmpInfo& info = read.image.info_;
        for (int y = 0; y < info.height; ++y) {
            for (int x = 0; x < info.width; ++x) {
                const Rgb pixel = read.image.pixels_[std::size_t(y) * std::size_t(info.width) + std::size_t(x)];
                // For a black-and-white file the red channel is taken as the grey level, without
                // going through GreyLevel.
                const int grey = info.blackAndWhite ? pixel.r : GreyLevel(pixel);
                // The table is indexed with x selecting the group of 16 and y the entry within it.
                // A dot is printed where the threshold is at or above the grey, so grey 0 (black)
                // prints a dot at every position.
                const bool dot = thresholds[std::size_t(x % 16 * 16 + y % 16)] >= grey;
                if (logo->Dot(std::uint32_t(x), std::uint32_t(y)) != dot) {
                    QFAIL(qPrintable(QStringLiteral("%1 at %2,%3").arg(path).arg(x).arg(y)));
                }
            }
        }
    }
}

}  // namespace kelvad

QTEST_MAIN(kelvad::BmpSuiteTest)
#include "bmp_suite_ui_test.moc"
