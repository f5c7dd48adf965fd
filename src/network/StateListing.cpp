/*
 * Turns a simulated state into text and finds where two such texts part. FluxFields::Walk leads a
 * visitor through the state; the visitor picks a Text or Key overload by the type of the value and
 * appends a line under the current path. CompareListings works on the text alone, so a listing
 * from another process can be compared without its state. Equal values must therefore print alike
 * on both devices, which is why no address may get into a line.
 */
#include "network/StateListing.h"

#include "definitions/BasicMoves.h"
#include "definitions/CameraMovement.h"
#include "definitions/Hit.h"
#include "definitions/HitBox.h"
#include "definitions/MoveInfo.h"
#include "definitions/SerializedAnimationMap.h"
#include "engine/core/DelayedAction.h"
#include "engine/history/FluxStatesFields.h"

#include <bitset>
#include <concepts>
#include <map>
#include <type_traits>

namespace Korvo3D {

namespace {

// For a bool this plain overload wins over the template below, which would print 1 or 0.
std::string Text(bool value) {
    return value ? "true" : "false";
}
template <class T>
requires(std::integral<T> || std::is_enum_v<T>) std::string Text(T value) {
    // Enums print as their underlying number. Byte-sized integers come out as numbers too, not as
    // characters, because std::to_string promotes them.
    if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else {
        return std::to_string(value);
    }
}
// Readable, and exact: two values a bit apart must not print alike.
std::string Text(FPLibrary::Fix64 value) {
    return value.ToString() + " (raw " + std::to_string(value.RawValue()) + ")";
}
std::string Text(std::string_view value) {
    return "\"" + std::string(value) + "\"";
}
std::string Text(const std::string& value) {
    return Text(std::string_view(value));
}
template <std::size_t N> std::string Text(const std::bitset<N>& value) {
    return value.to_string();
}
std::string Text(const DelayedActionId& id) {
    return DescribeDelayedAction(id);
}
std::string Text(const KorvoNetcode::RecordedReference& reference) {
    // Shows presence only: the pointer itself would differ between processes.
    return reference.object != nullptr ? "(set)" : "(none)";
}

// A referent by the key the digest counts it by.
std::string Key(const MoveInfo& move) {
    return "move " + Text(move.moveName);
}
std::string Key(const BasicMoveInfo& move) {
    return "basic move " + Text(move.reference) + " " + Text(move.name);
}
std::string Key(const Hit& hit) {
    return "hit of frames " + Text(hit.activeFramesBegin) + "-" + Text(hit.activeFramesEnds) + ", strength " +
           Text(hit.hitStrength) + ", type " + Text(hit.hitType) + ", damage " + Text(hit._damageOnHit);
}
std::string Key(const HitBox& box) {
    return "hit box of body part " + Text(box.bodyPart);
}
std::string Key(const HurtBox& box) {
    return "hurt box of body part " + Text(box.bodyPart);
}
std::string Key(const BlockArea& area) {
    return "block area of body part " + Text(area.bodyPart);
}
std::string Key(const AnimationMap& map) {
    return "animation map of frame " + Text(map.frame);
}
std::string Key(const LegacyAnimationData& data) {
    return "clip " + Text(data.clipName);
}
std::string Key(const AnimatorAnimationData& data) {
    return "clip " + Text(data.clipName);
}
std::string Key(const ClipListState& state) {
    return "clip state " + Text(state.name);
}
std::string Key(const CameraMovement& movement) {
    return "camera movement at frame " + Text(movement.castingFrame) + ", type " + Text(movement.cinematicType);
}
// Taken by types without an overload above. Two different referents of such a type list alike, so
// a type whose objects must be told apart needs its own Key.
template <class T> std::string Key(const T&) {
    return "(set)";
}

class ListingVisitor : public FluxFields::FieldPath {
public:
    bool Done() const { return false; }
    template <class T> void Value(std::string_view name, const T& value) { Line(name, Text(value)); }
    template <class T> void Reference(std::string_view name, const T* referent) {
        Line(name, referent != nullptr ? Key(*referent) : "(none)");
    }
    template <class T> void Presentation(std::string_view, const T&) {}

    std::string listing;

private:
    void Line(std::string_view name, const std::string& value) {
        // Enter comes first so that path() includes this field's name; Leave removes it again, or
        // the next field would be listed beneath this one.
        Enter(name);
        listing += path();
        listing += " = ";
        listing += value;
        listing += '\n';
        Leave();
    }
};

// path -> value of each line, in order.
std::vector<std::pair<std::string_view, std::string_view>> Lines(std::string_view listing) {
    // The views point into the listing's text, which must outlive them.
    std::vector<std::pair<std::string_view, std::string_view>> lines;
    while (!listing.empty()) {
        // A last line without a newline still counts: the failed search is cut to the rest of the
        // text.
        const std::size_t end = std::min(listing.find('\n'), listing.size());
        const std::string_view line = listing.substr(0, end);
        listing.remove_prefix(std::min(listing.size(), end + 1));
        // Only the first separator splits, so a value may contain one: "a = b = c" gives path "a"
        // and value "b = c". A line without one, such as a cut-off end, keeps its text as the path
        // with an empty value.
        const std::size_t equals = line.find(" = ");
        if (equals == std::string_view::npos) {
            lines.emplace_back(line, std::string_view{});
        } else {
            lines.emplace_back(line.substr(0, equals), line.substr(equals + 3));
        }
    }
    return lines;
}

} // namespace

std::string StateListing(const FluxStates& state) {
    ListingVisitor visitor;
    FluxFields::Walk(visitor, state);
    // A member is not moved implicitly on return; without std::move the whole text would be
    // copied.
    return std::move(visitor.listing);
}

std::vector<ListingDifference> CompareListings(std::string_view here, std::string_view there, std::size_t limit) {
    const auto ours = Lines(here);
    const auto theirs = Lines(there);
    // Holds the other side's lines that are still unmatched. Each match is erased below, so what
    // remains exists only there.
    std::map<std::string_view, std::string_view> byPath(theirs.begin(), theirs.end());
    std::vector<ListingDifference> differences;
    auto add = [&](std::string_view path, std::string_view a, std::string_view b) {
        if (differences.size() < limit) {
            differences.push_back({std::string(path), std::string(a), std::string(b)});
        }
    };
    for (const auto& [path, value] : ours) {
        const auto found = byPath.find(path);
        if (found == byPath.end()) {
            add(path, value, "(absent)");
            continue;
        }
        if (found->second != value) {
            add(path, value, found->second);
        }
        byPath.erase(found);
    }
    // Goes through theirs, not byPath, to keep the listing's order instead of the map's sorted
    // one. For "a = 1, b = 2" here and "b = 3, c = 4" there, the result is a absent there, b as 2
    // and 3, then c absent here.
    for (const auto& [path, value] : theirs) {
        if (byPath.contains(path)) {
            add(path, "(absent)", value);
        }
    }
    return differences;
}

} // namespace Korvo3D
