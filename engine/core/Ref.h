#pragma once

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <type_traits>

namespace engine {

// A non-owning, checked reference to a scene object or component. It reads as null once its
// object has been destroyed, so a reference kept in a field across frames can never dangle.
// Holds a slot and a generation, never a pointer.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(object ? static_cast<const Object*>(object)->handle() : Handle{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The object, or null once destroyed. Valid for the length of the current call only.
    T* get() const { return static_cast<T*>(Object::Resolve(handle_)); }
    T* operator->() const {
        T* p = get();
        HH_ASSERT(p != nullptr, "dereferenced a null or destroyed Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    Handle handle() const { return handle_; }
    void reset() { handle_ = {}; }

  private:
    Handle handle_;
};

}  // namespace engine
