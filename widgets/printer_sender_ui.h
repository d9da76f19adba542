#pragma once
// How a page reaches a printer. The main window's link is one implementation;
// pages never need to know which link or address is behind it.

#include "common/bytes.h"

namespace kelvad {

class PrinterSender {
public:
    virtual ~PrinterSender() = default;
    // true when every byte was handed to the link; failures (and "Set success"
    // when notify is set and the link confirms) have been shown already.
    virtual bool Send(const PrinterCommand& command, bool notify) = 0;
};

}  // namespace kelvad
