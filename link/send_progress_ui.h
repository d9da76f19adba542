#pragma once
// A send job run off the UI thread behind the progress dialog: bytes sent of
// the total, Cancel, the program's windows painting meanwhile. The caller
// shows what the outcome says, since pages differ in what they say.

#include <QString>
#include <functional>

#include "common/notice.h"
#include "link/send_job.h"

class QObject;
class QWidget;

namespace kelvad {

class ProgressJob;

// Starts `job` and returns at once; `done(outcome)` runs on the UI thread once
// the send has ended, unless `receiver` is gone by then.
ProgressJob* StartSendJob(QWidget* owner, const QString& text, SendJob job, const QObject* receiver,
                          std::function<void(Outcome)> done);

}  // namespace kelvad
