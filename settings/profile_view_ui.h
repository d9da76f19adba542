#pragma once
// A settings page's side of a settings profile: what the page's Set buttons
// would send, read into a profile, and a profile's values shown in the page.

#include <QComboBox>
#include <QLineEdit>
#include <optional>

#include "common/notice.h"
#include "common/result.h"
#include "settings/settings_profile.h"

namespace kelvad {

class ProfileView {
public:
    // Puts the values that the page's Set buttons would send into `profile`,
    // read as those buttons read them. A value that a Set button would refuse
    // is refused with that button's notice and nothing of the page is put in;
    // a command whose text fields are all still empty (no SSID, no name) is
    // left out. Keys and PINs are read too: whether they reach a file is the
    // writer's choice.
    virtual std::optional<Notice> ReadProfile(SettingsProfile& profile) const = 0;

    // Shows the profile's values of this page; fields the profile does not
    // name keep what they hold. Keys and PINs are never put into a field.
    virtual void ShowProfile(const SettingsProfile& profile) = 0;

protected:
    ~ProfileView() = default;
};

// The refusal of a command that a Set button would build, if any.
inline std::optional<Notice> RefusalOf(const Result<PrinterCommand>& command) {
    if (command) return std::nullopt;
    return command.notice();
}

// Selects a list's entry when the profile names one within the list.
inline void ShowChoice(QComboBox* list, std::optional<int> index) {
    if (index && *index >= 0 && *index < list->count()) list->setCurrentIndex(*index);
}

inline void ShowText(QLineEdit* field, const std::string& text) {
    field->setText(QString::fromStdString(text));
}

}  // namespace kelvad
