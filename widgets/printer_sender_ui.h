#pragma once
// How a page reaches a printer. The main window's link is one implementation;
// pages never need to know which link or address is behind it.

#include <QObject>
#include <functional>
#include <utility>

#include "common/bytes.h"

namespace kelvad {

class PrinterSender {
public:
    // true when every byte was handed to the link; failures (and "Set success"
    // when notify is set and the link confirms) have been shown by then.
    using Done = std::function<void(bool sent)>;

    virtual ~PrinterSender() = default;

    // Starts the send and returns at once; the send takes its own copy of the command.
    void Send(const PrinterCommand& command, bool notify) { StartSend(command, notify, nullptr, {}); }
    // The same; `done` runs on the UI thread once the send has ended, unless
    // `receiver` is gone by then (null: whatever is gone).
    void Send(const PrinterCommand& command, bool notify, const QObject* receiver, Done done) {
        StartSend(command, notify, receiver, std::move(done));
    }

protected:
    virtual void StartSend(const PrinterCommand& command, bool notify, const QObject* receiver, Done done) = 0;
};

}  // namespace kelvad
