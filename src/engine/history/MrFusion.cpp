/*
 * Finds the interfaces and behaviours of a scene object and its children once, then steps the
 * behaviours and copies the interfaces' recorded members out to a saved state and back. Saving and
 * loading both run each interface's RecordVars with a visitor, whose function decides whether the
 * members are read or overwritten. Members are matched by position and then checked by name and
 * type, so RecordVars has to visit them in the same order both times.
 */
#include "engine/history/MrFusion.h"

#include "host/Log.h"
#include "host/SceneObject.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Korvo3D {

using KorvoNetcode::KorvoBehaviour;
using KorvoNetcode::KorvoInterface;
using KorvoNetcode::RecordedMember;
using KorvoNetcode::RecordedReference;
using KorvoNetcode::RecordedValue;
using KorvoNetcode::TrackableState;

namespace {

// Parents come before their children, and a destroyed child is left out with its whole subtree.
// One vector is passed down the recursion, so GetComponents has to append to it.
template <class T> void CollectFrom(const SceneObject& object, std::vector<T*>& into) {
    object.GetComponents(into);
    for (const SceneObject* child : object.children()) {
        if (!child->destroyed()) {
            CollectFrom(*child, into);
        }
    }
}

// Hands every member, whatever its kind, to one function.
template <class Each> class EachMember final : public KorvoNetcode::RecordVarVisitor {
public:
    explicit EachMember(Each each) : _each(std::move(each)) {}

    void Member(std::string_view name, bool& value) override { _each(name, value); }
    void Member(std::string_view name, int& value) override { _each(name, value); }
    void Member(std::string_view name, FPLibrary::Fix64& value) override { _each(name, value); }
    void Member(std::string_view name, FPLibrary::FPVector& value) override { _each(name, value); }
    void Member(std::string_view name, RecordedReference& value) override { _each(name, value); }

private:
    Each _each;
};

// Copies a member into the next slot of the entry.
template <class T> void Keep(TrackableState& into, std::string_view name, const T& value) {
    if (into.count >= into.members.size()) {
        Log::Error("A tracked behaviour records more than " + std::to_string(into.members.size()) + " members; '" +
                   std::string(name) + "' does not roll back.");
        return;
    }
    into.members[into.count++] = RecordedMember{name, RecordedValue(value)};
}

// Writes a member back from the slot it was saved in (the index-th).
template <class T> void Restore(const TrackableState& from, std::size_t index, std::string_view name, T& value) {
    // get_if gives null when the slot holds another type, so a wrong position, name or type all
    // end in the same null.
    const T* saved =
        index < from.count && from.members[index].name == name ? std::get_if<T>(&from.members[index].value) : nullptr;
    if (saved == nullptr) {
        Log::Error("The saved frame holds no value for the tracked member '" + std::string(name) + "'.");
        return;
    }
    value = *saved;
}

} // namespace

void MrFusion::Collect() {
    if (_collected) {
        return;
    }
    // The lists are not built again after this, so components added later are neither stepped nor
    // saved.
    _collected = true;
    CollectFrom(sceneObject(), _korvoInterfaces);
    CollectFrom(sceneObject(), _korvoBehaviours);
}

const std::vector<KorvoInterface*>& MrFusion::korvoInterfaces() {
    Collect();
    return _korvoInterfaces;
}

const std::vector<KorvoBehaviour*>& MrFusion::korvoBehaviours() {
    Collect();
    return _korvoBehaviours;
}

void MrFusion::UpdateBehaviours() {
    for (KorvoBehaviour* behaviour : korvoBehaviours()) {
        behaviour->KorvoFixedUpdate();
    }
}

void MrFusion::SaveState(std::vector<TrackableState>& into) {
    const auto& interfaces = korvoInterfaces();
    into.resize(interfaces.size());
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        TrackableState& entry = into[i];
        entry.korvoInterface = interfaces[i];
        // A reused entry still has its old members. Resetting the count makes Keep overwrite from
        // slot 0, and stops Restore from reading leftovers beyond the new ones.
        entry.count = 0;
        EachMember visitor([&entry](std::string_view name, const auto& value) { Keep(entry, name, value); });
        interfaces[i]->RecordVars(visitor);
    }
}

void MrFusion::LoadState(const std::vector<TrackableState>& from) {
    const auto& interfaces = korvoInterfaces();
    for (const TrackableState& entry : from) {
        // Only through an interface of this object: a saved pointer is never followed blindly.
        if (std::find(interfaces.begin(), interfaces.end(), entry.korvoInterface) == interfaces.end()) {
            continue;
        }
        // The index advances even when a member does not match: if the second of three is renamed,
        // slot 1 is reported and the third member still reads slot 2.
        std::size_t index = 0;
        EachMember visitor(
            [&entry, &index](std::string_view name, auto& value) { Restore(entry, index++, name, value); });
        entry.korvoInterface->RecordVars(visitor);
    }
}

} // namespace Korvo3D
