#pragma once

#include <cstdint>

namespace Korvo3D {

class Handled;

// A generational id of a Handled object: the index of its slot in the thread's table and the
// generation the slot had when the object took it. Once the object is gone the slot's generation
// moves on, so a stale handle resolves to nothing and is never followed to freed memory. A plain
// value of two integers: saving it with the game state copies it and allocates nothing.
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0: refers to nothing

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

// The base of an object that records kept beyond its life may refer to (the targets of delayed
// actions, which a snapshot may bring back after their fighter or frame loop is gone). Each
// object takes a slot of its thread's table when made and gives it back when destroyed; a copy
// is a new object with a handle of its own.
class Handled {
public:
    Handled();
    Handled(const Handled&) : Handled() {}
    Handled& operator=(const Handled&) { return *this; }
    ~Handled();

    Handle handle() const { return _handle; }

    // The live object of the handle on this thread, or null when it is gone (or never was).
    static Handled* Resolve(Handle handle);

private:
    Handle _handle;
};

} // namespace Korvo3D
