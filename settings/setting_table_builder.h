#pragma once
// How the settings table is filled: a page's command names the optional of
// the profile that holds its values (its slot), a field names its member of
// those values. From these the builder makes the field's access, so the table
// itself is data.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/choice_list.h"
#include "settings/setting_fields.h"
#include "settings/settings_profile.h"

namespace kelvad {

template <class T>
std::optional<Notice> RefusalOf(const Result<T>& result) {
    if (result) return std::nullopt;
    return result.notice();
}

// Where a command's values live in a profile.
template <class V>
struct Slot {
    std::optional<V>& (*at)(SettingsProfile&);

    std::optional<V>& operator()(SettingsProfile& profile) const { return at(profile); }
    // Reading goes through the same function; nothing is changed through it.
    const std::optional<V>& operator()(const SettingsProfile& profile) const {
        return at(const_cast<SettingsProfile&>(profile));
    }
};

class TableBuilder {
public:
    void Section(std::string_view name) { section_ = name; }

    template <class V>
    void Command(std::string_view name, Slot<V> slot, std::type_identity_t<std::function<Result<PrinterCommand>(const V&)>> build,
                 bool keysTogether = false) {
        table_.commands.push_back({section_, name, keysTogether,
                                   [slot](const SettingsProfile& p) { return slot(p).has_value(); },
                                   [slot, build](const SettingsProfile& p) { return build(*slot(p)); }});
    }

    // A member of the command's values; its default is the page's (V{}).
    template <class V, class M>
    void Field(Slot<V> slot, M V::*member, SettingField field,
               std::type_identity_t<std::function<std::optional<Notice>(const M&)>> check = {}) {
        field.defaultValue = FieldValue(V{}.*member);
        field.get = [slot, member](const SettingsProfile& p) -> std::optional<FieldValue> {
            const auto& values = slot(p);
            if (!values) return std::nullopt;
            return FieldValue((*values).*member);
        };
        field.set = [slot, member](SettingsProfile& p, const FieldValue& value) {
            auto& values = slot(p);
            if (!values) values.emplace();
            (*values).*member = std::get<M>(value);
        };
        Add(std::move(field), std::move(check));
    }

    // A command whose values are the one field.
    template <class V>
    void Whole(Slot<V> slot, std::type_identity_t<V> defaultValue, SettingField field,
               std::type_identity_t<std::function<std::optional<Notice>(const V&)>> check = {}) {
        field.defaultValue = FieldValue(std::move(defaultValue));
        field.get = [slot](const SettingsProfile& p) -> std::optional<FieldValue> {
            const auto& value = slot(p);
            if (!value) return std::nullopt;
            return FieldValue(*value);
        };
        field.set = [slot](SettingsProfile& p, const FieldValue& value) { slot(p) = std::get<V>(value); };
        Add(std::move(field), std::move(check));
    }

    // A key or PIN, written only when the values chosen with it send it.
    template <class V>
    void Secret(Slot<V> slot, std::string V::*member, SettingField field, std::type_identity_t<bool (*)(const V&)> sent,
                std::function<std::optional<Notice>(const std::string&)> check) {
        field.sent = [slot, sent](const SettingsProfile& p) { return slot(p) && sent(*slot(p)); };
        Field(slot, member, std::move(field), std::move(check));
    }

    // The security radio buttons as a list; none chosen is index -1.
    void WifiSecurityField(Slot<WifiValues> slot, SettingField field);

    SettingsTable Take() { return std::move(table_); }

private:
    template <class M>
    void Add(SettingField field, std::function<std::optional<Notice>(const M&)> check) {
        if (check) {
            field.check = [check](const FieldValue& value) { return check(std::get<M>(value)); };
        }
        field.section = section_;
        field.command = table_.commands.size() - 1;
        table_.fields.push_back(std::move(field));
    }

    std::string_view section_;
    SettingsTable table_;
};

}  // namespace kelvad
