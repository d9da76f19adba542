// The command line's PNG preview read back by Qt: one pixel per dot, black
// where the printer prints.

#include "download/logo_preview_ui.h"

#include <QImage>
#include <QTest>

#include "download/logo_preview.h"
#include "tests/download/bmp_fixture.h"

namespace kelvad {

class LogoPreviewTest : public QObject {
    Q_OBJECT
private slots:
    void PngAndWindowPictureShowTheDots();
};

void LogoPreviewTest::PngAndWindowPictureShowTheDots() {
    // Many grey levels, so the dots vary over the whole block.
    const PrinterCommand file = test::Bmp24(2100, 260, [](int x, int y) {
        const std::uint8_t level = std::uint8_t((x + 3 * y) % 256);
        return Rgb{level, std::uint8_t(255 - level), std::uint8_t(x % 7 * 30)};
    });
    MemoryByteSource source(file);
    auto logo = ConvertLogo(source);
    QVERIFY(logo);
    PrinterCommand png;
    QVERIFY(WriteLogoPreviewPng(*logo, [&](ByteView bytes) {
        png.insert(png.end(), bytes.begin(), bytes.end());
        return true;
    }));
    const QImage fromPng = QImage::fromData(png.data(), int(png.size()), "PNG");
    QVERIFY(!fromPng.isNull());
    const QImage window = LogoPreviewImage(*logo);
    QCOMPARE(fromPng.size(), QSize(2104, 264));
    QCOMPARE(window.size(), fromPng.size());
    for (int y = 0; y < fromPng.height(); ++y) {
        for (int x = 0; x < fromPng.width(); ++x) {
            const bool dot = logo->Dot(std::uint32_t(x), std::uint32_t(y));
            if ((qGray(fromPng.pixel(x, y)) == 0) != dot || (qGray(window.pixel(x, y)) == 0) != dot) {
                QFAIL(qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
            }
        }
    }
}

}  // namespace kelvad

QTEST_MAIN(kelvad::LogoPreviewTest)
#include "logo_preview_ui_test.moc"
