#include "widgets/message_box_ui.h"

#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>
#include <QWidget>
#include <algorithm>

namespace kelvad {
namespace {

struct Recorder {
    bool recording = false;
    std::vector<ShownMessage> shown;
};

// Only the UI thread shows boxes, so the recorder needs no lock.
Recorder& TheRecorder() {
    static Recorder recorder;
    return recorder;
}

}  // namespace

QMessageBox::StandardButton MessageBox::Show(QWidget* owner, const QString& caption, const QString& text,
                                             const QString& detail) {
    Recorder& r = TheRecorder();
    if (r.recording) {
        r.shown.push_back(ShownMessage{caption, text, detail, owner});
        return QMessageBox::Ok;
    }
    QMessageBox box(caption == QLatin1String("SUCCESS") || caption == QLatin1String("Set success")
                        ? QMessageBox::Information
                        : QMessageBox::Warning,
                    caption, text, QMessageBox::Ok | QMessageBox::Cancel, owner);
    box.setDefaultButton(QMessageBox::Ok);
    if (!detail.isEmpty()) {
        box.setInformativeText(detail);
        // Qt sizes the box by its short first line and the longest piece it
        // cannot break, and a path breaks after every "/", so a detail with a
        // path would stand in a narrow column with the path across lines. A
        // column of some fifty characters, wider where a path needs it (the
        // screen permitting), keeps each path whole on its line.
        int widest = box.fontMetrics().averageCharWidth() * 50;
        for (const QString& piece : detail.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            widest = std::max(widest, box.fontMetrics().horizontalAdvance(piece));
        }
        const QScreen* screen = owner ? owner->screen() : box.screen();
        const int room = screen ? screen->availableGeometry().width() * 3 / 4 : 480;
        const int wanted = std::min(widest, room);
        auto* grid = qobject_cast<QGridLayout*>(box.layout());
        const int index =
            grid ? grid->indexOf(box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) : -1;
        if (index >= 0) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                          column, 1, columns);
        }
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton MessageBox::Show(QWidget* owner, const Notice& notice) {
    return Show(owner, QString::fromLatin1(CaptionText(notice.caption)), QString::fromStdString(notice.Text()),
                QString::fromStdString(notice.detail));
}

void MessageBox::StartRecording() {
    TheRecorder() = Recorder{};
    TheRecorder().recording = true;
}
void MessageBox::StopRecording() {
    TheRecorder() = Recorder{};
}
const std::vector<ShownMessage>& MessageBox::Shown() {
    return TheRecorder().shown;
}
void MessageBox::ClearShown() {
    TheRecorder().shown.clear();
}

}  // namespace kelvad
