/*
 * Keeps the table that resolves handles to live objects. The constructor takes a freed slot or
 * appends one and raises its generation; the destructor empties the slot and queues it for reuse.
 * Resolve compares generations to tell the present tenant from an earlier one.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {
// The object table: slot -> (object, generation). Slot 0 is never used so that a zeroed
// handle is null.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);
    return slots;
}
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
uint64_t nextInstanceId = 1;
}  // namespace

Object::Object() : instanceId_(nextInstanceId++) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    uint32_t slot;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    Slot& s = slots[slot];
    s.object = this;
    // A new slot starts at generation 1, and overflow skips 0 because that marks the null handle.
    if (++s.generation == 0) s.generation = 1;
    handle_ = {slot, s.generation};
}

Object::~Object() {
    auto& slots = Slots();
    Slot& s = slots[handle_.slot];
    // The generation stays until reuse, so meanwhile an old handle still matches and gets this
    // null.
    s.object = nullptr;
    FreeSlots().push_back(handle_.slot);
}

Object* Object::Resolve(Handle h) {
    if (h.generation == 0) return nullptr;
    const auto& slots = Slots();
    if (h.slot >= slots.size()) return nullptr;
    const Slot& s = slots[h.slot];
    return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace engine
