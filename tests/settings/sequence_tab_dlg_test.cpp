/*
 * Drives the sequence settings page through a test::PageLink whose Printer() records what the page
 * sends. Each case builds the page on link.Sender(), fills or clicks its controls by id, then
 * checks the bytes received and the last message box. Bad input must show an error and open no
 * printer connection at all. The data-driven case pairs a typed code with the full command it
 * should produce.
 */
#include "settings/sequence_tab_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/support/page_link_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/message_box_ui.h"

using namespace kelvad;
using kelvad::test::ClickControl;
using kelvad::test::LastBox;

class SequenceTabTest : public QObject {
    Q_OBJECT
private slots:

    void showsTheFormWithItsDefaults() {
        test::PageLink link;
        COtherDlg page(link.Sender(), nullptr);
        page.show();
        QCOMPARE(FindControl<QLabel>(&page, 1159)->text(), QStringLiteral("Sequence Number:"));
        // Control 1161 is the editable code field and 1083 the number field, which starts disabled
        // at 0001.
        QCOMPARE(FindControl<QLineEdit>(&page, 1161)->text(), QStringLiteral("001A"));
        QVERIFY(FindControl<QLineEdit>(&page, 1161)->isEnabled());
        QCOMPARE(FindControl<QLineEdit>(&page, 1083)->text(), QStringLiteral("0001"));
        QVERIFY(!FindControl<QLineEdit>(&page, 1083)->isEnabled());
        QCOMPARE(FindControl<QPushButton>(&page, 1160)->text(), QStringLiteral("Set"));
        QVERIFY(test::SavePagePicture(&page, QStringLiteral("sequence_tab")));
    }

    void setSendsCodeAndNumber_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("bytes");
        // The rows show how the code is fitted to four ASCII characters: "7" goes out as 0007,
        // "12345" keeps only 1234, and an empty field sends 0000; the number 0001 gives the last
        // two bytes, 00 01.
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
        test::PageLink link;
        COtherDlg page(link.Sender(), nullptr);
        auto* field = FindControl<QLineEdit>(&page, 1161);
        // The field starts at 001A, so it is cleared first; otherwise the typed keys would be
        // added to the default.
        field->clear();
        QTest::keyClicks(field, code);
        QVERIFY(ClickControl(&page, 1160));
        QCOMPARE(QString::fromStdString(ToHex(link.Printer().WaitForBytes())), bytes);
        QCOMPARE(LastBox(), QStringLiteral("SUCCESS|Set success"));
    }

    void nonAsciiCodeIsRefused() {
        test::PageLink link;
        COtherDlg page(link.Sender(), nullptr);
        FindControl<QLineEdit>(&page, 1161)->setText(QStringLiteral("A\u00e9"));
        QVERIFY(ClickControl(&page, 1160));
        QCOMPARE(LastBox(), QStringLiteral("ERROR|The sequence code takes ASCII characters only"));
        // Unlike a link failure on the serial page, this refusal is owned by the page itself.
        QCOMPARE(MessageBox::Shown().back().owner, &page);
        // A connection count of zero shows the check runs before anything is sent.
        QCOMPARE(link.Printer().ConnectionCount(), std::size_t{0});
    }

    // The operator cannot edit the number; should it ever hold something else
    // (set by code or by an assistive tool), it is still checked before sending.
    void nonNumericNumberIsRefused() {
        test::PageLink link;
        COtherDlg page(link.Sender(), nullptr);
        // Written with setText because the field is disabled and would not take typed keys.
        FindControl<QLineEdit>(&page, 1083)->setText(QStringLiteral("00x1"));
        QVERIFY(ClickControl(&page, 1160));
        QCOMPARE(LastBox(), QStringLiteral("ERROR|Please input a number"));
        QCOMPARE(link.Printer().ConnectionCount(), std::size_t{0});
    }
};

QTEST_MAIN(SequenceTabTest)
#include "sequence_tab_dlg_test.moc"
