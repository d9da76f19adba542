// A box with a detail stands wide enough to wrap the detail by words: Qt would
// size it by its short first line and break a path inside a narrow column.

#include "widgets/message_box_ui.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kelvad;

class MessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void aDetailWithAPathKeepsThePathWhole() {
        const QString path = QStringLiteral("/home/operator/printer-firmware/model-80/release-2026-12/update.bin");
        const QString detail = QStringLiteral("The file could not be read: ") + path;
        int detailWidth = 0;
        int pathWidth = 0;
        QStringList buttons;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
            QVERIFY(label);
            detailWidth = label->width();
            pathWidth = label->fontMetrics().horizontalAdvance(path);
            for (QAbstractButton* button : box->buttons()) buttons << button->text();
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::Ok));
            box->button(QMessageBox::Ok)->click();
        });
        QCOMPARE(MessageBox::Show(nullptr, QStringLiteral("ERROR"), QStringLiteral("Open com fail"), detail),
                 QMessageBox::Ok);
        QVERIFY2(detailWidth >= pathWidth, qPrintable(QStringLiteral("%1 < %2").arg(detailWidth).arg(pathWidth)));
        QCOMPARE(buttons.size(), 2);  // OK and Cancel, as every box of the program
    }
};

QTEST_MAIN(MessageBoxTest)
#include "message_box_ui_test.moc"
