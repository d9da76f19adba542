// The Set Printer dialog as assistive technology reads it, and in German:
// lists named by their labels, units told with their fields, read-only fields
// told as such, every page named, every text through the catalog while the
// bytes sent stay the same.

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "app/printer_set_dlg.h"
#include "settings/base_tab_dlg.h"
#include "settings/net_tab_dlg.h"
#include "tests/l10n/catalog_environment.h"
#include "tests/support/page_link_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/message_box_ui.h"

using namespace kelvad;

namespace {

// Qt's accessibility interface for the widget, the object a screen reader queries.
QAccessibleInterface* Accessible(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

// The Name text is what a screen reader announces for the control.
QString NameOf(QWidget* widget) {
    return Accessible(widget)->text(QAccessible::Name);
}

}  // namespace

class PageNamesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { MessageBox::StartRecording(); }
    void cleanup() { MessageBox::StopRecording(); }

    // Named by the label beside them, not by the entry they show, and labelled
    // by it once (not also by the group around them).
    void everyListIsNamedByItsLabel() {
        test::PageLink link;
        CPrinterSetDlg dialog(link.Sender(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Every list in the whole dialog is checked, across all pages, not only the visible one.
        // At least 20 must exist.
        const auto lists = dialog.findChildren<QComboBox*>();
        QVERIFY(lists.size() >= 20);
        for (QComboBox* list : lists) {
            const QString name = NameOf(list);
            // The name must come from somewhere other than the shown entry, so a name equal to the
            // current text fails.
            QVERIFY2(!name.isEmpty() && name != list->currentText(), qPrintable(list->objectName() + ": " + name));
            // The shown entry is reported as the Value, separately from the Name.
            QCOMPARE(Accessible(list)->text(QAccessible::Value), list->currentText());
            const auto labels = Accessible(list)->relations(QAccessible::Label);
            // Exactly one Label relation. A second one, for example from an enclosing group, makes
            // this fail.
            QCOMPARE(labels.size(), 1);
            auto* label = qobject_cast<QLabel*>(labels.front().first->object());
            // The label must be a QLabel whose buddy is this list, which ties the two for keyboard
            // and screen reader alike.
            QVERIFY2(label && label->buddy() == list, qPrintable(list->objectName()));
        }
        QTabWidget* tabs = dialog.Tabs();
        QCOMPARE(NameOf(FindControl<QComboBox>(tabs->widget(0), 1013)), QStringLiteral("Code Page:"));
        // The Wi-Fi page has two lists labelled "Type:" and two keys.
        QCOMPARE(NameOf(FindControl<QComboBox>(tabs->widget(2), 1038)), QStringLiteral("WPA Type:"));
        QCOMPARE(NameOf(FindControl<QComboBox>(tabs->widget(2), 1039)), QStringLiteral("WEP Type:"));
        QCOMPARE(NameOf(FindControl<QLineEdit>(tabs->widget(2), 1041)), QStringLiteral("PSK Key:"));
        QCOMPARE(NameOf(FindControl<QLineEdit>(tabs->widget(2), 1042)), QStringLiteral("WEP Key:"));
    }

    void unitsAreToldWithTheirFields() {
        test::PageLink link;
        CPrinterSetDlg dialog(link.Sender(), nullptr);
        // The dialog is never shown here. The descriptions must already be set when the pages are
        // built.
        QTabWidget* tabs = dialog.Tabs();
        const struct {
            int tab;
            int field;
            const char* description;
        } fields[] = {
            {3, 1078, "in millimetres (mm)"},  {3, 1048, "in millimetres (mm)"}, {4, 1060, "in seconds (S)"},
            {4, 1061, "in seconds (S)"},       {4, 1045, "in millimetres (mm)"}, {4, 1047, "in millimetres (mm)"},
            {5, 1081, "in microseconds (us)"},
        };
        for (const auto& f : fields) {
            auto* field = FindControl<QLineEdit>(tabs->widget(f.tab), f.field);
            // The unit is given as the Description, while the Name stays non-empty and separate.
            QCOMPARE(Accessible(field)->text(QAccessible::Description), QString::fromUtf8(f.description));
            QVERIFY(!NameOf(field).isEmpty());
        }
    }

    void portFieldIsReadOnlyToo() {
        test::PageLink link;
        CNetTabDlg page(link.Sender(), nullptr);
        page.show();
        // 1076 is the port field. Its accessible state must report read-only and not editable,
        // while the MAC field 1031 beside it stays editable.
        auto* port = FindControl<QLineEdit>(&page, 1076);
        const QAccessible::State state = Accessible(port)->state();
        QVERIFY(state.readOnly);
        QVERIFY(!state.editable);
        QVERIFY(Accessible(FindControl<QLineEdit>(&page, 1031))->state().editable);
    }

    void everyPageIsNamedByItsTab() {
        test::PageLink link;
        CPrinterSetDlg dialog(link.Sender(), nullptr);
        QTabWidget* tabs = dialog.Tabs();
        // Eleven pages, each page widget's accessible name matching its tab caption exactly.
        QCOMPARE(tabs->count(), 11);
        for (int i = 0; i < tabs->count(); ++i) QCOMPARE(NameOf(tabs->widget(i)), tabs->tabText(i));
    }

    // German texts on the pages; the printer gets the same bytes.
    void germanPagesSendTheSameBytes() {
        test::LocaleEnvironment environment;
        // German texts are selected through LANGUAGE, with LC_ALL set to C.UTF-8, before any page
        // is built, so the pages load their texts in German.
        environment.BindUnder({{"LANGUAGE", "de"}, {"LC_ALL", "C.UTF-8"}});
        test::PageLink link;
        CBaseTabDlg base(link.Sender(), nullptr);
        auto* parity = FindControl<QComboBox>(&base, 1016);
        QCOMPARE(parity->itemText(0), QStringLiteral("Keine"));
        QCOMPARE(FindControl<QComboBox>(&base, 1014)->itemText(0), QStringLiteral("Schrift A"));
        QCOMPARE(FindControl<QComboBox>(&base, 1017)->itemText(0), QStringLiteral("Normal"));
        parity->setCurrentIndex(2);
        // Parity is changed to its third entry before sending. The bytes must be the same whatever
        // language labels the entries.
        QCOMPARE(link.Click(&base, 1024), std::string("1F 73 02 00 00 00 00 00 FF 02 00 1F 72 00 1F 74 00"));

        CNetTabDlg net(link.Sender(), nullptr);
        // The labels are found by object name because their texts change with the language.
        QCOMPARE(net.findChild<QLabel*>(QStringLiteral("subnetMaskLabel"))->text(), QStringLiteral("Subnetzmaske:"));
        QCOMPARE(net.findChild<QLabel*>(QStringLiteral("gatewayLabel"))->text(), QStringLiteral("Gateway:"));
        auto* duplex = FindControl<QComboBox>(&net, 1027);
        QCOMPARE(duplex->currentText(), QStringLiteral("100 Mbit/s Vollduplex"));
        // The expected text comes from the catalog by its id rather than from a literal, so it
        // holds in any language.
        QCOMPARE(FindControl<QComboBox>(&net, 1157)->currentText(),
                 QString::fromStdString(LoadText("PO_GSTR_DISABLE")));
        // The default duplex entry sends the bytes of the table's row 0 (100 Mbps full duplex),
        // and entry 4 sends the Auto Detect bytes.
        QCOMPARE(link.Click(&net, 1030), std::string("1F 70 01 01 01"));
        duplex->setCurrentIndex(4);
        QCOMPARE(link.Click(&net, 1030), std::string("1F 70 00 00 00"));
        environment.BindUnder({{"LANGUAGE", ""}});
    }
};

QTEST_MAIN(PageNamesTest)
#include "page_names_dlg_test.moc"
