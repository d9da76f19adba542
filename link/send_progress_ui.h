#pragma once
// A send job run off the UI thread behind the progress dialog: bytes sent of
// the total, Cancel, the program's windows painting meanwhile. The caller
// shows what the outcome says, since pages differ in what they say.

#include <QString>

#include "common/notice.h"
#include "link/send_job.h"

class QWidget;

namespace kelvad {

Outcome RunSendJobWithProgress(QWidget* owner, const QString& text, const SendJob& job);

}  // namespace kelvad
