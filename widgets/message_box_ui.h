#pragma once
// Every message box of the program goes through here, so tests can answer a
// box without a human and read what it said.

#include <QMessageBox>
#include <QString>
#include <vector>

#include "common/notice.h"

class QWidget;

namespace kelvad {

struct ShownMessage {
    QString caption;
    QString text;
    QString detail;
    QWidget* owner = nullptr;
};

class MessageBox {
public:
    // OK and Cancel, caption as given, text as given, owner as parent. Returns
    // the button pressed (the program never uses it).
    static QMessageBox::StandardButton Show(QWidget* owner, const QString& caption, const QString& text,
                                            const QString& detail = {});
    static QMessageBox::StandardButton Show(QWidget* owner, const Notice& notice);

    // Test seam: while recording, boxes are not shown; each is recorded and
    // answered with OK.
    static void StartRecording();
    static void StopRecording();
    static const std::vector<ShownMessage>& Shown();
    static void ClearShown();
};

}  // namespace kelvad
