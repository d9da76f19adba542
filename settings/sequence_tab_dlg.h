#pragma once

#include "widgets/tab_page_ui.h"

class QLineEdit;

namespace kelvad {

// The sequence number page: a four-character code and a fixed number, sent
// together by one Set.
class COtherDlg : public TabPage {
    Q_OBJECT
public:
    COtherDlg(PrinterSender& sender, QWidget* parent);

private:
    void SendSequence();

    QLineEdit* code_;
    QLineEdit* number_;
};

}  // namespace kelvad
