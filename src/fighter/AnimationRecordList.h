#pragma once

#include "animation/AnimationClip.h"
#include "fixedmath/Fix64.h"
#include "host/WrapMode.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

// The clip-record list both playback controls keep: lookups by name and by clip identity, and
// removal that keeps removed records alive (in `retired`) for as long as the control lives,
// since the current record or a snapshot may still point at them.
class AnimationRecordList {
public:
    template <class Record> using List = std::vector<std::unique_ptr<Record>>;

    template <class Record> static Record* FindByName(const List<Record>& records, std::string_view name) {
        const auto found =
            std::find_if(records.begin(), records.end(), [&](const auto& record) { return record->clipName == name; });
        return found != records.end() ? found->get() : nullptr;
    }

    template <class Record> static Record* FindByClip(const List<Record>& records, const AnimationClip* clip) {
        if (clip == nullptr) {
            return nullptr;
        }
        const auto found = std::find_if(records.begin(), records.end(),
                                        [&](const auto& record) { return record->clip.get() == clip; });
        return found != records.end() ? found->get() : nullptr;
    }

    // Moves the record (when it is in the list) from `records` to `retired`.
    template <class Record> static void Remove(List<Record>& records, List<Record>& retired, const Record* record) {
        const auto found =
            std::find_if(records.begin(), records.end(), [&](const auto& entry) { return entry.get() == record; });
        if (record != nullptr && found != records.end()) {
            retired.push_back(std::move(*found));
            records.erase(found);
        }
    }

    template <class Record> static void RemoveAll(List<Record>& records, List<Record>& retired) {
        for (auto& record : records) {
            retired.push_back(std::move(record));
        }
        records.clear();
    }

    // Gives a record another clip under its name. A record that plays keeps its speed (and so
    // its pace through the new clip); another takes the new speed at once.
    template <class Record>
    static void Reassign(Record& record, const AnimationClip& clip, FPLibrary::Fix64 speed, WrapMode wrapMode,
                         bool playing) {
        record.clip = CopyClip(clip, record.clipName, wrapMode);
        record.originalSpeed = speed;
        record.length = clip.length;
        record.wrapMode = wrapMode;
        if (!playing) {
            record.speed = speed;
            record.normalizedSpeed = FPLibrary::Fix64::One;
        }
    }

    // The private copy of a clip a record holds, under the record's name and wrap mode.
    static std::shared_ptr<AnimationClip> CopyClip(const AnimationClip& clip, std::string_view name,
                                                   WrapMode wrapMode) {
        auto copy = std::make_shared<AnimationClip>(clip);
        copy->name = std::string(name);
        copy->wrapMode = wrapMode;
        return copy;
    }
};

} // namespace Korvo3D
