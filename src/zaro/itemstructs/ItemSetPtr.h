#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "qtils/Failure.h"

namespace kav {

/// Holds one reference to an object that counts its own with `Ref` and `UnRef`.
/// Copying the handle shares the object; it does not clone it.
template <class Counted>
class CountedPtr {
public:
    CountedPtr() = default;
    CountedPtr(std::nullptr_t) {}

    /// Takes over the one reference of a new object.
    template <class Derived>
    CountedPtr(std::unique_ptr<Derived> fresh) : mObject(fresh.release()) {}

    /// Takes one more reference to an object that another handle holds.
    explicit CountedPtr(Counted& held) : mObject(&held) { held.Ref(); }

    CountedPtr(const CountedPtr& other) : mObject(other.mObject) {
        if (mObject) mObject->Ref();
    }
    CountedPtr(CountedPtr&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}
    CountedPtr& operator=(CountedPtr other) noexcept {
        std::swap(mObject, other.mObject);
        return *this;
    }
    ~CountedPtr() {
        if (mObject) mObject->UnRef();
    }

    Counted* get() const { return mObject; }
    Counted& operator*() const { return *mObject; }
    Counted* operator->() const { return mObject; }
    explicit operator bool() const { return mObject != nullptr; }

    /// Identity, not equal content.
    bool operator==(const CountedPtr&) const = default;

    /// Destroys the object now, which only its last holder may do.
    void Delete() {
        if (mObject && mObject->IsShared()) {
            throw Failure("Deleting itemset with multiple references");
        }
        *this = nullptr;
    }

private:
    Counted* mObject = nullptr;
};

class ItemSet;
using ItemSetPtr = CountedPtr<ItemSet>;

}  // namespace kav
