#include "widgets/message_box_ui.h"

#include <QWidget>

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
    if (!detail.isEmpty()) box.setInformativeText(detail);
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
