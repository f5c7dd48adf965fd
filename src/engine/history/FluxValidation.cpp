#include "engine/history/FluxValidation.h"

#include "definitions/CharacterInfo.h"
#include "definitions/ContentTypes.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "engine/history/MrFusion.h"
#include "fighter/CameraScript.h"
#include "fighter/ControlsScript.h"
#include "fighter/ProjectileMoveScript.h"
#include "host/Log.h"
#include "util/Fnv1a.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace Korvo3D::FluxValidation {

namespace {

// Fields of the configuration that the player may change during a match (the challenge played,
// audio). Everything else of it is authored and stays as it was.
constexpr std::array<std::string_view, 5> ConfigurationRunTimeFields = {"selectedChallenge", "music", "musicVolume",
                                                                        "soundfx", "soundfxVolume"};

bool IsRunTimeField(const RecordType& type, std::string_view key) {
    return &type == &RecordTypeOf<GlobalInfo>() &&
           std::find(ConfigurationRunTimeFields.begin(), ConfigurationRunTimeFields.end(), key) !=
               ConfigurationRunTimeFields.end();
}

// The largest record kept in the digest buffer at once; a larger one is taken in pieces.
constexpr std::size_t kRecordBytes = 1024;

// The plain values made of numbers only, each of one width and so without padding: they count by
// their bytes.
constexpr std::pair<ValueKind, std::size_t> NumericKinds[] = {
    {ValueKind::Int, sizeof(int)},
    {ValueKind::Int64, sizeof(std::int64_t)},
    {ValueKind::Float, sizeof(float)},
    {ValueKind::Double, sizeof(double)},
    {ValueKind::Fix64, sizeof(FPLibrary::Fix64)},
    {ValueKind::FPVector, sizeof(FPLibrary::FPVector)},
    {ValueKind::FPVector2, sizeof(FPLibrary::FPVector2)},
    {ValueKind::FPQuaternion, sizeof(FPLibrary::FPQuaternion)},
    {ValueKind::FPRect, sizeof(FPLibrary::FPRect)},
    {ValueKind::Vector2, sizeof(Vector2)},
    {ValueKind::Vector3, sizeof(Vector3)},
    {ValueKind::Quaternion, sizeof(Quaternion)},
    {ValueKind::Color, sizeof(Color)},
    {ValueKind::Rect, sizeof(Rect)},
};

// The size of a value of that kind when it is one of those; otherwise 0.
std::size_t NumericSize(ValueKind kind) {
    for (const auto& [numeric, size] : NumericKinds) {
        if (numeric == kind) {
            return size;
        }
    }
    return 0;
}

// The bytes a plain field of that kind takes in its record (a run-time field of the
// configuration: a number or a flag).
std::size_t FieldSize(ValueKind kind) {
    return kind == ValueKind::Bool ? sizeof(bool) : NumericSize(kind);
}

class RecordDigest {
public:
    void Record(const RecordType& type, const void* record) {
        if (!_seen.insert(record).second) {
            _hash.Number(1); // met before: its contents are already in
            return;
        }
        _hash.Number(0);
        for (const FieldInfo& field : type.fields) {
            if (!IsRunTimeField(type, field.key)) {
                Value(*field.type, field.access->Get(record));
            }
        }
        Bytes(type, record);
    }

    // A record held by another, or one the match plays with that no field lists (the move sets a
    // character loaded); null counts too.
    void Held(const RecordType& type, const void* record) {
        _hash.Byte(record != nullptr ? 1 : 0);
        if (record != nullptr) {
            Record(type, record);
        }
    }

    std::uint64_t value() const { return _hash.Value(); }

private:
    void Value(const ValueType& type, const void* value) {
        if (const std::size_t size = NumericSize(type.kind); size != 0) {
            _hash.Bytes(std::string_view(static_cast<const char*>(value), size));
            return;
        }
        switch (type.kind) {
        case ValueKind::Bool:
            _hash.Byte(*static_cast<const bool*>(value) ? 1 : 0);
            break;
        case ValueKind::String:
            _hash.Field(*static_cast<const std::string*>(value));
            break;
        case ValueKind::ResourceRef:
            _hash.Field(static_cast<const ResourceRef*>(value)->path);
            break;
        case ValueKind::Enum:
            _hash.Number(static_cast<std::uint64_t>(type.getEnum(value)));
            break;
        case ValueKind::Record:
            Held(type.record(), type.recordGet(value));
            break;
        case ValueKind::Asset:
            Asset(type.typeName, type.assetGet(value));
            break;
        case ValueKind::List: {
            const std::size_t size = type.listSize(value);
            _hash.Number(size);
            for (std::size_t i = 0; i < size; ++i) {
                Value(*type.element, type.listAt(const_cast<void*>(value), i));
            }
            break;
        }
        default: // the numbers, counted above
            break;
        }
    }

    // Every byte of the record itself besides its fields' values: a value kept in a record
    // beside its listed fields (a run-time value written into a definition during play) changes
    // them, and so does any write to a field. What a field holds elsewhere (a string's text, a
    // list's elements, a nested record) the walk of the fields takes; the bytes of the run-time
    // fields of the configuration are left out.
    void Bytes(const RecordType& type, const void* record) {
        const char* bytes = static_cast<const char*>(record);
        if (&type != &RecordTypeOf<GlobalInfo>()) {
            _hash.Bytes(std::string_view(bytes, type.size));
            return;
        }
        for (std::size_t start = 0; start < type.size; start += kRecordBytes) {
            const std::size_t count = std::min(kRecordBytes, type.size - start);
            std::copy(bytes + start, bytes + start + count, _buffer.begin());
            for (const FieldInfo& field : type.fields) {
                if (!IsRunTimeField(type, field.key)) {
                    continue;
                }
                const std::size_t begin =
                    static_cast<std::size_t>(static_cast<const char*>(field.access->Get(record)) - bytes);
                const std::size_t end = begin + FieldSize(field.type->kind);
                for (std::size_t i = std::max(begin, start); i < std::min(end, start + count); ++i) {
                    _buffer[i - start] = 0;
                }
            }
            _hash.Bytes(std::string_view(_buffer.data(), count));
        }
    }

    // An asset is walked as the kind of asset it is; one of a kind the pack does not hold counts by
    // which object it is.
    // The characters the configuration lists (the whole roster) count by which they are: the two
    // the match plays with are walked through the fighters' own copies of them.
    void Asset(std::string_view kindName, const void* asset) {
        const AssetKind* kind = asset != nullptr ? FindAssetKind(kindName) : nullptr;
        if (kind != nullptr && &kind->type() != &RecordTypeOf<CharacterInfo>()) {
            Held(kind->type(), asset);
        } else {
            _hash.Number(reinterpret_cast<std::uintptr_t>(asset));
        }
    }

    Fnv1a _hash;
    std::unordered_set<const void*> _seen;
    std::array<char, kRecordBytes> _buffer{};
};

// The match the digest was taken for, told apart by the objects it is played with.
struct MatchKey {
    const void* frameLoop = nullptr;
    const GlobalInfo* config = nullptr;
    const ControlsScript* fighters[2] = {};
    const CharacterInfo* characters[2] = {};

    friend bool operator==(const MatchKey&, const MatchKey&) = default;
};

struct Validation {
    int interval = DefaultDefinitionInterval;
    std::function<void(const std::string&)> failure;
    bool hasDigest = false;
    MatchKey match;
    std::uint64_t digest = 0;
    std::int64_t digestFrame = 0;
    std::int64_t framesSinceDigest = 0;
};

thread_local Validation validation;

#ifndef NDEBUG

MatchKey CurrentMatch() {
    MatchKey key;
    key.frameLoop = Korvo::fluxCapacitor.get();
    key.config = Korvo::config;
    for (int player = 1; player <= 2; ++player) {
        const ControlsScript* fighter = Korvo::GetControlsScript(player);
        key.fighters[player - 1] = fighter;
        key.characters[player - 1] = fighter != nullptr ? fighter->myInfo : nullptr;
    }
    return key;
}

void Fail(const std::string& fault) {
    if (validation.failure) {
        validation.failure(fault);
        return;
    }
    const std::string message = "Frame validation: " + fault;
    Log::Error(message);
    // The log may go nowhere (tests, the headless runner): the reason must be seen before stopping.
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
}

// An action still waiting whose object is gone would be dropped unrun when its count ends: the
// step it stands for is lost, and whatever left it behind is the fault.
template <class At> void CheckActions(const std::vector<DelayedAction>& actions, const char* list, const At& at) {
    for (const DelayedAction& entry : actions) {
        if (!entry.action.HasTarget()) {
            Fail(std::string("the ") + list + " delayed action " + DescribeDelayedAction(entry.id) + " with " +
                 std::to_string(entry.steps) + " steps to go is aimed at an object that is gone" + at());
        }
    }
}

void CheckHandles(std::int64_t frame) {
    // Only a fault pays for the text.
    const auto at = [frame] { return " after frame " + std::to_string(frame); };
    CheckActions(Korvo::delayedSynchronizedActions, "synchronized", at);
    CheckActions(Korvo::delayedLocalActions, "local", at);
    for (int player = 1; player <= 2; ++player) {
        const ControlsScript* fighter = Korvo::GetControlsScript(player);
        if (fighter == nullptr) {
            continue;
        }
        if (fighter->sceneObject().destroyed()) {
            Fail("the object of player " + std::to_string(player) + "'s fighter is destroyed" + at());
        }
        for (std::size_t i = 0; i < fighter->projectiles.size(); ++i) {
            const ProjectileMoveScript* projectile = fighter->projectiles[i];
            if (projectile == nullptr || projectile->sceneObject().destroyed()) {
                Fail("projectile " + std::to_string(i) + " of player " + std::to_string(player) +
                     " is kept with its object gone" + at());
            }
        }
    }
    for (std::size_t i = 0; i < Korvo::instantiatedObjects.size(); ++i) {
        const InstantiatedSceneObject& record = Korvo::instantiatedObjects[i];
        const SceneObject* object = record.sceneObject.Get();
        if (object != nullptr && record.mrFusion != nullptr && object->GetComponent<MrFusion>() != record.mrFusion) {
            Fail("the tracker of spawned object " + std::to_string(i) + " (" + object->name() +
                 ") is not a component of it" + at());
        }
    }
    // A spare is out of the match until a spawn takes it: hidden, and recorded nowhere.
    for (const SceneObjectHandle& spare : Korvo::spareObjects) {
        const SceneObject* object = spare.Get();
        if (object == nullptr) {
            continue;
        }
        const bool recorded =
            std::any_of(Korvo::instantiatedObjects.begin(), Korvo::instantiatedObjects.end(),
                        [object](const InstantiatedSceneObject& record) { return record.sceneObject.Get() == object; });
        if (object->activeSelf() || recorded) {
            Fail("the spare spawned object " + object->name() + " is " + (recorded ? "recorded" : "shown") + at());
        }
    }
    if (Korvo::cameraScript != nullptr && Korvo::cameraScript->sceneObject().destroyed()) {
        Fail("the camera controller's object is destroyed" + at());
    }
}

void CheckDefinitions(std::int64_t frame) {
    const MatchKey match = CurrentMatch();
    // A new match, or the same objects played again from an earlier frame (a match started anew).
    if (!validation.hasDigest || !(validation.match == match) ||
        (frame < validation.digestFrame && !Korvo::isResimulating)) {
        validation.hasDigest = true;
        validation.match = match;
        validation.digestFrame = frame;
        validation.digest = DefinitionsDigest();
        validation.framesSinceDigest = 0;
        return;
    }
    // Counted in frames played, not simulated again after a rollback: a change made while
    // simulating again is still found at the next digest, and a rollback costs no digests.
    if (Korvo::isResimulating || ++validation.framesSinceDigest < validation.interval) {
        return;
    }
    validation.framesSinceDigest = 0;
    if (DefinitionsDigest() != validation.digest) {
        Fail("an authored definition of the match changed during the frames up to frame " + std::to_string(frame) +
             " (the configuration or a fighter's character)");
    }
}

#endif

} // namespace

void SetDefinitionInterval(int frames) {
    validation.interval = std::max(frames, 1);
    validation.framesSinceDigest = 0;
}

void SetFailureHandler(std::function<void(const std::string&)> handler) {
    validation.failure = std::move(handler);
}

void Reset() {
    validation.hasDigest = false;
}

std::uint64_t DigestRecord(const RecordType& type, const void* record) {
    RecordDigest digest;
    digest.Record(type, record);
    return digest.value();
}

std::uint64_t DefinitionsDigest() {
    RecordDigest digest;
    if (Korvo::config != nullptr) {
        digest.Record(RecordTypeOf<GlobalInfo>(), Korvo::config);
    }
    for (int player = 1; player <= 2; ++player) {
        const ControlsScript* fighter = Korvo::GetControlsScript(player);
        if (fighter != nullptr && fighter->myInfo != nullptr) {
            digest.Record(RecordTypeOf<CharacterInfo>(), fighter->myInfo);
            // Loaded by path, they are in no field of the character.
            for (const auto& moveSet : fighter->myInfo->loadedMoves) {
                digest.Held(RecordTypeOf<MoveSetData>(), moveSet.get());
            }
        }
    }
    return digest.value();
}

#ifndef NDEBUG
void AfterFrame() {
    const std::int64_t frame = Korvo::currentFrame - 1;
    CheckHandles(frame);
    // Between matches the screens write the players' picks into the configuration; the
    // definitions are fixed from the first frame of a match on.
    if (Korvo::gameEngine == nullptr) {
        validation.hasDigest = false;
        return;
    }
    CheckDefinitions(frame);
}
#endif

} // namespace Korvo3D::FluxValidation
