#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A handle names one registered object: the slot it occupies in the object table and the
// generation of that slot. A slot is reused after its object dies, with the generation bumped,
// so an old handle never reaches the new tenant.
struct Handle {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 is the null handle

    bool operator==(const Handle&) const = default;
};

// Base of everything a Ref<T> can point at: game objects and components. Registers itself in
// the object table for its whole lifetime.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }
    // Unique for the whole run, never reused: stable ordering key for deterministic passes.
    uint64_t instanceId() const { return instanceId_; }

    // Looks a handle up; null when the object it named has been destroyed.
    static Object* Resolve(Handle h);

  private:
    Handle handle_;
    uint64_t instanceId_;
};

}  // namespace engine
