/*
 * Gives tab pages shared helpers that turn a failed parse or command build into a message box
 * owned by the page, and pass good commands to the stored sender.
 */
#include "widgets/tab_page_ui.h"

#include <QLineEdit>

#include "common/number_field.h"
#include "widgets/message_box_ui.h"
#include "widgets/printer_sender_ui.h"

namespace kelvad {

// The sender is held by reference, so it must outlive the page.
TabPage::TabPage(PrinterSender& sender, QWidget* parent) : QWidget(parent), sender_(sender) {}

// Returns nullopt only after the error box has closed, so callers simply stop.
std::optional<std::int32_t> TabPage::ReadNumberField(QLineEdit* field) {
    auto number = ParseNumberField(field->text().toStdString());
    if (!number) {
        ShowPageError(number.notice());
        return std::nullopt;
    }
    return *number;
}

void TabPage::ShowPageError(const char* id) {
    ShowPageError(Notice::Error(id));
}

void TabPage::ShowPageError(const Notice& notice) {
    MessageBox::Show(this, notice);
}

// A refused command never reaches the sender.
void TabPage::SendCommand(const Result<PrinterCommand>& command) {
    if (!command) {
        ShowPageError(command.notice());
        return;
    }
    sender_.Send(*command, true);
}

}  // namespace kelvad
