#include "util/Handle.h"

#include <cassert>
#include <vector>

namespace Korvo3D {

namespace {

struct Slot {
    Handled* object = nullptr;
    std::uint32_t generation = 1;
    std::uint32_t nextFree = 0; // while free: the next free slot's index + 1 (0: none)
};

// One per thread, as the hub is. The slots only grow: a slot given back is taken again by the
// next object, with the next generation.
struct Table {
    std::vector<Slot> slots;
    std::uint32_t firstFree = 0; // index + 1 (0: none)

    ~Table() { gone = true; }

    // Set once the thread's table is destroyed at thread exit: objects destroyed after it (other
    // thread-local objects) have nothing to give back.
    static thread_local bool gone;
};

thread_local bool Table::gone = false;
thread_local Table table;

} // namespace

Handled::Handled() {
    if (Table::gone) {
        return;
    }
    std::uint32_t index = 0;
    if (table.firstFree != 0) {
        index = table.firstFree - 1;
        table.firstFree = table.slots[index].nextFree;
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    Slot& slot = table.slots[index];
    slot.object = this;
    slot.nextFree = 0;
    _handle = Handle{index, slot.generation};
}

Handled::~Handled() {
    if (Table::gone || !_handle) {
        return;
    }
    Slot& slot = table.slots[_handle.index];
    assert(slot.object == this && "an object gives back only its own slot");
    slot.object = nullptr;
    // Generation 0 means no object: it is skipped when the count wraps.
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    slot.nextFree = table.firstFree;
    table.firstFree = _handle.index + 1;
}

Handled* Handled::Resolve(Handle handle) {
    if (!handle || Table::gone || handle.index >= table.slots.size()) {
        return nullptr;
    }
    const Slot& slot = table.slots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

} // namespace Korvo3D
