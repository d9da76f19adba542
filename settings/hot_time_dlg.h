#pragma once

#include "widgets/tab_page_ui.h"

class QLineEdit;

namespace kelvad {

// The print head's heating time, 300 to 800 microseconds.
class CHotTimeDlg : public TabPage {
    Q_OBJECT
public:
    CHotTimeDlg(PrinterSender& sender, QWidget* parent);

private:
    void OnSet();

    QLineEdit* heatTime_;
};

}  // namespace kelvad
