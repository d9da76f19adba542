// The printer IP dialog on its own: what it shows, what OK stores, and that
// every way of cancelling leaves the address alone.

#include "link/ethernet_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include "l10n/message_catalog.h"
#include "tests/support/window_shots_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/ip_address_edit_ui.h"

using namespace kelvad;

namespace {

IpAddressEdit* AddressControl(QWidget* dialog) {
    return FindControl<IpAddressEdit>(dialog, CEthernettDlg::kIpAddress);
}

QPushButton* Button(QWidget* dialog, int id) {
    return FindControl<QPushButton>(dialog, id);
}

}  // namespace

class EthernetDlgTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { BindMessageCatalog(catalogs_.path().toStdString()); }

    void showsItsTextsAndTheCurrentAddress_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("not configured") << "0.0.0.0"
                                        << "0.0.0.0";
        QTest::newRow("configured") << "192.168.1.100"
                                    << "192.168.1.100";
    }
    void showsItsTextsAndTheCurrentAddress() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        std::string address = stored.toStdString();
        QWidget owner;
        CEthernettDlg dialog(address, &owner);
        dialog.show();

        QCOMPARE(dialog.windowTitle(), QString("Ethernet"));
        QVERIFY(AddressControl(&dialog));
        QCOMPARE(AddressControl(&dialog)->Text(), shown);
        QCOMPARE(AddressControl(&dialog)->accessibleName(), QString("IP:"));
        QCOMPARE(dialog.findChild<QLabel*>()->text(), QString("IP:"));
        QCOMPARE(Button(&dialog, CEthernettDlg::kOkButton)->text(), QString("OK"));
        QCOMPARE(Button(&dialog, CEthernettDlg::kCancelButton)->text(), QString("Exit"));
        QVERIFY(Button(&dialog, CEthernettDlg::kOkButton)->isDefault());
        QVERIFY(test::SaveWindowShot(
            &dialog, QStringLiteral("printer-ip-dialog-%1").arg(QTest::currentDataTag()).replace(' ', '-')));
    }

    void okStoresTheFieldsAsRead_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("stored");
        QTest::newRow("full address") << QStringList{"192", "168", "1", "100"} << "192.168.1.100";
        QTest::newRow("empty control") << QStringList{"", "", "", ""} << "0.0.0.0";
        QTest::newRow("partly empty") << QStringList{"10", "", "7", ""} << "10.0.7.0";
        QTest::newRow("broadcast") << QStringList{"255", "255", "255", "255"} << "255.255.255.255";
        QTest::newRow("leading zeros") << QStringList{"010", "001", "0", "09"} << "10.1.0.9";
    }
    void okStoresTheFieldsAsRead() {
        QFETCH(QStringList, fields);
        QFETCH(QString, stored);
        std::string address = "172.16.0.1";
        CEthernettDlg dialog(address, nullptr);
        dialog.show();
        for (int i = 0; i < 4; ++i) {
            AddressControl(&dialog)->Field(i)->clear();
            QTest::keyClicks(AddressControl(&dialog)->Field(i), fields[i]);
        }
        QTest::mouseClick(Button(&dialog, CEthernettDlg::kOkButton), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(address), stored);
    }

    void enterConfirmsLikeOk() {
        std::string address = "0.0.0.0";
        CEthernettDlg dialog(address, nullptr);
        dialog.show();
        AddressControl(&dialog)->SetText("127.0.0.1");
        QTest::keyClick(AddressControl(&dialog)->Field(3), Qt::Key_Return);
        QCOMPARE(address, std::string("127.0.0.1"));
    }

    void cancellingKeepsTheAddress_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Exit button") << "button";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
    }
    void cancellingKeepsTheAddress() {
        QFETCH(QString, how);
        std::string address = "192.168.1.100";
        CEthernettDlg dialog(address, nullptr);
        dialog.show();
        AddressControl(&dialog)->SetText("10.0.0.1");
        if (how == "button") QTest::mouseClick(Button(&dialog, CEthernettDlg::kCancelButton), Qt::LeftButton);
        if (how == "escape") QTest::keyClick(AddressControl(&dialog)->Field(0), Qt::Key_Escape);
        if (how == "close") dialog.close();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(address, std::string("192.168.1.100"));
    }

private:
    QTemporaryDir catalogs_;
};

QTEST_MAIN(EthernetDlgTest)
#include "ethernet_dlg_test.moc"
