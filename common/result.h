#pragma once
// A value or the notice that explains why there is none. Used by the command
// builders (a refused entry) and by the other core functions that produce data.

#include <utility>
#include <variant>

#include "common/notice.h"

namespace kelvad {

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}           // NOLINT: implicit by design
    Result(Notice refusal) : state_(std::move(refusal)) {}  // NOLINT

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<T>(state_); }
    T& value() & { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }

    const Notice& notice() const { return std::get<Notice>(state_); }

private:
    std::variant<T, Notice> state_;
};

}  // namespace kelvad
