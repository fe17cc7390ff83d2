/*
 * Gives each object a slot in a process-wide table, so that a slot number and generation kept
 * elsewhere can later be tested for life. Construction takes a slot, the last freed first, and
 * destruction returns it. The tables have no lock, so threads must not create or destroy objects
 * at the same time.
 */
#include "platform/engine/object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

std::vector<Slot>& Slots() {
    static std::vector<Slot> slots;
    return slots;
}

std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}

int nextInstanceId = 1;

}  // namespace

namespace detail {

std::uint32_t ObjectSlots::Acquire(Object* object) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (free.empty()) {
        slots.push_back({object, 1});
        return static_cast<std::uint32_t>(slots.size() - 1);
    }
    std::uint32_t slot = free.back();
    free.pop_back();
    slots[slot].object = object;
    return slot;
}

void ObjectSlots::Release(std::uint32_t slot) {
    Slot& s = Slots()[slot];
    s.object = nullptr;
    // A handle with generation 1 stops matching once this makes it 2, even after a new object
    // takes the slot.
    ++s.generation;
    FreeSlots().push_back(slot);
}

std::uint32_t ObjectSlots::Generation(std::uint32_t slot) { return Slots()[slot].generation; }

bool ObjectSlots::IsAlive(std::uint32_t slot, std::uint32_t generation) {
    const auto& slots = Slots();
    return slot < slots.size() && slots[slot].generation == generation && slots[slot].object != nullptr;
}

}  // namespace detail

// Slot has to be declared before generation in the class, since the generation is looked up by
// slot.
Object::Object()
    : slot(detail::ObjectSlots::Acquire(this)),
      generation(detail::ObjectSlots::Generation(slot)),
      instanceId(nextInstanceId++) {}

Object::~Object() { detail::ObjectSlots::Release(slot); }

}  // namespace engine
