#pragma once

// The members of spawned objects' behaviours that roll back with the frame. A behaviour that
// keeps simulated values of its own (a projectile's position, hits left, standstill) implements
// KorvoInterface and names those members to a RecordVarVisitor; the object's tracker (MrFusion)
// copies them into the frame's state when the frame is saved and back when it is loaded, so the
// state walk (digest, first difference, sync test) sees them like any other field.

#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "host/Component.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <variant>

namespace KorvoNetcode {

// A recorded reference to something the frame does not own (a renderer): kept and given back
// as it is, compared by identity, and counted by presence only in the digest.
struct RecordedReference {
    const void* object = nullptr;
    friend constexpr bool operator==(const RecordedReference&, const RecordedReference&) = default;
};

using RecordedValue = std::variant<bool, int, FPLibrary::Fix64, FPLibrary::FPVector, RecordedReference>;

// One recorded member as a frame keeps it. The name is the member's, a literal of the
// behaviour's code, so it outlives every state.
struct RecordedMember {
    std::string_view name;
    RecordedValue value;
};

// Walks the members a behaviour records, in the order it declares them. The same walk saves
// (the visitor reads each member) and loads (it writes each one back).
class RecordVarVisitor {
public:
    virtual ~RecordVarVisitor() = default;
    virtual void Member(std::string_view name, bool& value) = 0;
    virtual void Member(std::string_view name, int& value) = 0;
    virtual void Member(std::string_view name, FPLibrary::Fix64& value) = 0;
    virtual void Member(std::string_view name, FPLibrary::FPVector& value) = 0;
    virtual void Member(std::string_view name, RecordedReference& value) = 0;

    // A pointer member, recorded as a reference.
    template <class T> void Reference(std::string_view name, T*& pointer) {
        RecordedReference reference{pointer};
        Member(name, reference);
        pointer = static_cast<T*>(const_cast<void*>(reference.object));
    }
};

// Something whose members roll back with the frame: a component of a spawned object, found by
// the object's tracker.
class KorvoInterface {
public:
    virtual ~KorvoInterface() = default;
    virtual void RecordVars(RecordVarVisitor& visitor) = 0;
};

// A component of a spawned object that the simulation steps: the frame loop steps it through
// the object's tracker once per applied frame while the object is shown.
class KorvoBehaviour : public Korvo3D::Component {
public:
    virtual void KorvoFixedUpdate() {}
};

// The recorded members of one KorvoInterface in one frame. A fixed number of plain values, so a
// saved state that already holds one is refilled without allocating.
struct TrackableState {
    static constexpr std::size_t kMaxMembers = 8;

    KorvoInterface* korvoInterface = nullptr; // a component of the tracked object
    std::size_t count = 0;
    std::array<RecordedMember, kMaxMembers> members{};
};

} // namespace KorvoNetcode
