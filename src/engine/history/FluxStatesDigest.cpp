#include "engine/history/FluxStatesDigest.h"

#include "definitions/BasicMoves.h"
#include "definitions/CameraMovement.h"
#include "definitions/Hit.h"
#include "definitions/HitBox.h"
#include "definitions/MoveInfo.h"
#include "definitions/SerializedAnimationMap.h"
#include "engine/history/FluxStatesFields.h"
#include "util/Fnv1a.h"

#include <bitset>
#include <concepts>
#include <string_view>
#include <type_traits>

namespace Korvo3D {

namespace {

// ---- Simulated values ----

void Hash(Fnv1a& h, bool value) {
    h.Byte(value ? 1 : 0);
}
template <class T>
requires(std::integral<T> || std::is_enum_v<T>) void Hash(Fnv1a& h, T value) {
    if constexpr (std::is_enum_v<T>) {
        h.Number(static_cast<std::uint64_t>(static_cast<std::underlying_type_t<T>>(value)));
    } else {
        h.Number(static_cast<std::uint64_t>(value));
    }
}
void Hash(Fnv1a& h, FPLibrary::Fix64 value) {
    h.Number(static_cast<std::uint64_t>(value.RawValue()));
}
void Hash(Fnv1a& h, std::string_view value) {
    h.Field(value);
}
void Hash(Fnv1a& h, const std::string& value) {
    h.Field(value);
}
template <std::size_t N> void Hash(Fnv1a& h, const std::bitset<N>& value) {
    static_assert(N <= 64, "wider flag sets need more words");
    h.Number(value.to_ullong());
}
void Hash(Fnv1a& h, const DelayedActionId& id) {
    Hash(h, id.kind);
    Hash(h, id.player);
}
// So is a tracked behaviour's reference to something outside the frame.
void Hash(Fnv1a& h, const KorvoNetcode::RecordedReference& reference) {
    Hash(h, reference.object != nullptr);
}

// ---- What identifies a referent across processes ----

void HashKey(Fnv1a& h, const MoveInfo& move) {
    h.Field(move.moveName);
}
void HashKey(Fnv1a& h, const BasicMoveInfo& move) {
    Hash(h, move.reference);
    h.Field(move.name);
}
// A hit has no name: its active frames, strength, kind, damage and hurt boxes tell it from the
// other hits a fighter can be struck by.
void HashKey(Fnv1a& h, const Hit& hit) {
    Hash(h, hit.activeFramesBegin);
    Hash(h, hit.activeFramesEnds);
    Hash(h, hit.hitStrength);
    Hash(h, hit.hitType);
    Hash(h, hit._damageOnHit);
    Hash(h, hit.hurtBoxes.size());
    for (const auto& hurtBox : hit.hurtBoxes) {
        Hash(h, hurtBox != nullptr ? hurtBox->bodyPart : BodyPart::none);
    }
}
void HashKey(Fnv1a& h, const HitBox& box) {
    Hash(h, box.bodyPart);
}
void HashKey(Fnv1a& h, const HurtBox& box) {
    Hash(h, box.bodyPart);
}
void HashKey(Fnv1a& h, const BlockArea& area) {
    Hash(h, area.bodyPart);
}
void HashKey(Fnv1a& h, const AnimationMap& map) {
    Hash(h, map.frame);
}
void HashKey(Fnv1a& h, const LegacyAnimationData& data) {
    h.Field(data.clipName);
}
void HashKey(Fnv1a& h, const AnimatorAnimationData& data) {
    h.Field(data.clipName);
}
void HashKey(Fnv1a& h, const ClipListState& state) {
    h.Field(state.name);
}
// A move's cinematic: when it starts and what kind it is.
void HashKey(Fnv1a& h, const CameraMovement& movement) {
    Hash(h, movement.castingFrame);
    Hash(h, movement.cinematicType);
}
// Presence is all that is stable of these.
void HashKey(Fnv1a&, const AnimatorOverrideController&) {}

class DigestVisitor {
public:
    bool Done() const { return false; }
    void Enter(std::string_view) {}
    void EnterIndex(std::size_t) {}
    void Leave() {}
    template <class T> void Value(std::string_view, const T& value) { Hash(_hash, value); }
    template <class T> void Reference(std::string_view, const T* referent) {
        Hash(_hash, referent != nullptr);
        if (referent != nullptr) {
            HashKey(_hash, *referent);
        }
    }
    template <class T> void Presentation(std::string_view, const T&) {}

    std::uint64_t value() const { return _hash.Value(); }

private:
    Fnv1a _hash;
};

// Keeps the path of the field being walked and stops at the first one that differs.
class DifferenceVisitor : public FluxFields::FieldPath {
public:
    bool Done() const { return !_found.empty(); }
    template <class T> void Value(std::string_view name, const T& a, const T& b) { Compare(name, a == b); }
    // Two different delayed actions are named, since their path says only where they are.
    void Value(std::string_view name, const DelayedActionId& a, const DelayedActionId& b) {
        if (a == b) {
            return;
        }
        Enter(name);
        _found = path() + " (" + DescribeDelayedAction(a) + " against " + DescribeDelayedAction(b) + ")";
        Leave();
    }
    template <class T> void Reference(std::string_view name, const T* a, const T* b) { Compare(name, a == b); }
    template <class T> void Presentation(std::string_view name, const T& a, const T& b) { Compare(name, a == b); }

    const std::string& found() const { return _found; }

private:
    void Compare(std::string_view name, bool equal) {
        if (equal) {
            return;
        }
        Enter(name);
        _found = path();
        Leave();
    }

    std::string _found;
};

} // namespace

std::uint64_t FluxStatesDigest(const FluxStates& state) {
    DigestVisitor visitor;
    FluxFields::Walk(visitor, state);
    return visitor.value();
}

std::string FirstDifference(const FluxStates& a, const FluxStates& b) {
    DifferenceVisitor visitor;
    FluxFields::Walk(visitor, a, b);
    return visitor.found();
}

} // namespace Korvo3D
