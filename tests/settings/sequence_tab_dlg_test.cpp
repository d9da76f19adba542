#include "settings/sequence_tab_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "tests/support/page_test_link_ui.h"

using namespace kelvad;
using kelvad::test::ClickControl;
using kelvad::test::LastBox;

class SequenceTabTest : public QObject {
    Q_OBJECT
private slots:
    void init() { MessageBox::StartRecording(); }
    void cleanup() { MessageBox::StopRecording(); }

    void showsTheFormWithItsDefaults() {
        test::PageTestLink link;
        COtherDlg page(link.sender, nullptr);
        page.show();
        QCOMPARE(FindControl<QLabel>(&page, 1159)->text(), QStringLiteral("Sequence Number:"));
        QCOMPARE(FindControl<QLineEdit>(&page, 1161)->text(), QStringLiteral("001A"));
        QVERIFY(FindControl<QLineEdit>(&page, 1161)->isEnabled());
        QCOMPARE(FindControl<QLineEdit>(&page, 1083)->text(), QStringLiteral("0001"));
        QVERIFY(!FindControl<QLineEdit>(&page, 1083)->isEnabled());
        QCOMPARE(FindControl<QPushButton>(&page, 1160)->text(), QStringLiteral("Set"));
        page.resize(page.sizeHint().expandedTo(QSize(560, 380)));
        QVERIFY(test::SavePicture(&page, QStringLiteral("sequence_tab")));
    }

    void setSendsCodeAndNumber_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("bytes");
        QTest::newRow("start values") << "001A"
                                      << "1F 77 30 30 31 41 00 01";
        QTest::newRow("one character") << "7"
                                       << "1F 77 30 30 30 37 00 01";
        QTest::newRow("five characters") << "12345"
                                         << "1F 77 31 32 33 34 00 01";
        QTest::newRow("empty") << ""
                               << "1F 77 30 30 30 30 00 01";
    }
    void setSendsCodeAndNumber() {
        QFETCH(QString, code);
        QFETCH(QString, bytes);
        test::PageTestLink link;
        COtherDlg page(link.sender, nullptr);
        auto* field = FindControl<QLineEdit>(&page, 1161);
        field->clear();
        QTest::keyClicks(field, code);
        QVERIFY(ClickControl(&page, 1160));
        QCOMPARE(QString::fromStdString(ToHex(link.printer.WaitForBytes())), bytes);
        QCOMPARE(LastBox(), QStringLiteral("SUCCESS|Set success"));
    }

    void nonAsciiCodeIsRefused() {
        test::PageTestLink link;
        COtherDlg page(link.sender, nullptr);
        FindControl<QLineEdit>(&page, 1161)->setText(QStringLiteral("A\u00e9"));
        QVERIFY(ClickControl(&page, 1160));
        QCOMPARE(LastBox(), QStringLiteral("ERROR|The sequence code takes ASCII characters only"));
        QCOMPARE(MessageBox::Shown().back().owner, &page);
        QCOMPARE(link.printer.ConnectionCount(), std::size_t{0});
    }

    // The operator cannot edit the number; should it ever hold something else
    // (set by code or by an assistive tool), it is still checked before sending.
    void nonNumericNumberIsRefused() {
        test::PageTestLink link;
        COtherDlg page(link.sender, nullptr);
        FindControl<QLineEdit>(&page, 1083)->setText(QStringLiteral("00x1"));
        QVERIFY(ClickControl(&page, 1160));
        QCOMPARE(LastBox(), QStringLiteral("ERROR|Please input a number"));
        QCOMPARE(link.printer.ConnectionCount(), std::size_t{0});
    }
};

QTEST_MAIN(SequenceTabTest)
#include "sequence_tab_dlg_test.moc"
