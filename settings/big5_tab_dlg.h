#pragma once

#include <array>

#include "widgets/tab_page_ui.h"

class QComboBox;

namespace kelvad {

// The emulation page ("BIG5" tab): six stored settings, each row with its own
// list and Set button that sends that row's command alone.
class CBig5TabDlg : public TabPage {
    Q_OBJECT
public:
    CBig5TabDlg(PrinterSender& sender, QWidget* parent);

private:
    std::array<QComboBox*, 6> lists_{};
};

}  // namespace kelvad
