#pragma once

#include <type_traits>
#include <utility>

namespace kav {

/// Gives a setting another value for the length of a scope.
template <class Value>
class ScopedValue {
public:
    ScopedValue(Value& setting, std::type_identity_t<Value> value)
        : mSetting(setting), mSaved(std::exchange(setting, std::move(value))) {}
    ~ScopedValue() { mSetting = std::move(mSaved); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    Value& mSetting;
    Value mSaved;
};

}  // namespace kav
