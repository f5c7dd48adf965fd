#include "definitions/ContentChecks.h"

#include "definitions/ContentText.h"
#include "definitions/Hit.h"
#include "definitions/MoveInfo.h"
#include "definitions/RecordWalk.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>

namespace Korvo3D {

namespace {

// The frame-number fields of a move and of the records inside it, with their smallest value:
// a move lasts at least one frame, and a link starts its move at frame 1 or later.
struct FrameField {
    std::string_view key;
    int minimum;
};
constexpr FrameField kFrameFields[] = {
    {"totalFrames", 1},         {"startUpFrames", 0},        {"activeFrames", 0},       {"recoveryFrames", 0},
    {"frameWindowRotation", 0}, {"activeFramesBegin", 0},    {"activeFramesBegins", 0}, {"activeFramesEnds", 0},
    {"castingFrame", 0},        {"nextMoveStartupFrame", 1},
};

// Frame numbers in range, so that the playback's sums of them stay in range too.
void CheckFrameNumbers(const ContentPack::Entry& entry, FileChecks& checks) {
    WalkRecords(entry.kind->type(), entry.object.get(),
                [&](const RecordType& type, const void* record, const std::string& path) {
                    for (const FrameField& frame : kFrameFields) {
                        const int index = type.FindField(frame.key);
                        if (index < 0 || type.fields[static_cast<std::size_t>(index)].type->kind != ValueKind::Int) {
                            continue;
                        }
                        const int value =
                            *static_cast<const int*>(type.fields[static_cast<std::size_t>(index)].access->Get(record));
                        if (value < frame.minimum || value > kMaxMoveFrame) {
                            checks.Error(path + ContentText::PointerStep(frame.key),
                                         std::to_string(value) + " is out of range; frame numbers run from " +
                                             std::to_string(frame.minimum) + " to " + std::to_string(kMaxMoveFrame));
                        }
                    }
                });
}

bool InFrameRange(int value, int minimum) {
    return value >= minimum && value <= kMaxMoveFrame;
}

// The phases fit the move: the move ends once its frame reaches totalFrames, so its last frame
// is totalFrames - 1.
void CheckPhases(const MoveInfo& move, FileChecks& checks) {
    if (!InFrameRange(move.totalFrames, 1)) {
        return; // reported with the frame numbers
    }
    const int last = move.totalFrames - 1;
    // Frame 0 is start-up: the active frames are startUpFrames + 1 to startUpFrames + activeFrames.
    if (InFrameRange(move.startUpFrames, 0) && InFrameRange(move.activeFrames, 0) &&
        move.startUpFrames + move.activeFrames > last) {
        checks.Error("/activeFrames",
                     std::to_string(move.startUpFrames) + " start-up and " + std::to_string(move.activeFrames) +
                         " active frames run past the move's last frame (" + std::to_string(last) + ")");
    }
    for (std::size_t i = 0; i < move.hits.size(); ++i) {
        const Hit* hit = move.hits[i].get();
        if (hit == nullptr || !InFrameRange(hit->activeFramesBegin, 0) || !InFrameRange(hit->activeFramesEnds, 0)) {
            continue;
        }
        const std::string path = "/hits/" + std::to_string(i) + "/activeFramesEnds";
        if (hit->activeFramesEnds < hit->activeFramesBegin) {
            checks.Error(path, "frame " + std::to_string(hit->activeFramesEnds) + " is before activeFramesBegin (" +
                                   std::to_string(hit->activeFramesBegin) + "); the hit is never live");
        } else if (hit->activeFramesEnds > last) {
            checks.Error(path, "frames " + std::to_string(hit->activeFramesBegin) + " to " +
                                   std::to_string(hit->activeFramesEnds) + " reach past the move's last frame (" +
                                   std::to_string(last) + ")");
        }
    }
}

// Entries of lists of records inside the move: the playback walks them without looking for
// holes.
void CheckEmptyEntries(const ContentPack::Entry& entry, FileChecks& checks) {
    WalkRecords(entry.kind->type(), entry.object.get(),
                [&](const RecordType& type, const void* record, const std::string& path) {
                    for (const FieldInfo& field : type.fields) {
                        if (field.type->kind != ValueKind::List || field.type->element->kind != ValueKind::Record) {
                            continue;
                        }
                        const ValueType& list = *field.type;
                        auto* value = const_cast<void*>(field.access->Get(record));
                        for (std::size_t i = 0, n = list.listSize(value); i < n; ++i) {
                            if (list.element->recordGet(list.listAt(value, i)) == nullptr) {
                                checks.Error(path + ContentText::PointerStep(field.key) + "/" + std::to_string(i),
                                             "empty entry");
                            }
                        }
                    }
                });
}

void CheckInputsAndConditions(const MoveInfo& move, FileChecks& checks) {
    constexpr const char* kRecognition = "move recognition reads it";
    checks.Present(move.defaultInputs, "/defaultInputs", kRecognition);
    checks.Present(move.altInputs, "/altInputs", kRecognition);
    checks.Present(move.selfConditions, "/selfConditions", kRecognition);
    checks.Present(move.opponentConditions, "/opponentConditions", kRecognition);
}

} // namespace

// A move a frame link offers is started without its input when it needs none; one executed on
// the release of no button at all cannot be told apart from that.
void CheckLinkedMoves(const ContentPack& pack, ContentReport& report) {
    const std::vector<MoveInfo*> moves = pack.All<MoveInfo>();
    std::map<const MoveInfo*, const MoveInfo*> linkedFrom; // each linked move, with the first move offering it
    for (const MoveInfo* move : moves) {
        for (const auto& link : move->frameLinks) {
            if (link == nullptr) {
                continue;
            }
            for (const MoveInfo* next : link->linkableMoves) {
                if (next != nullptr) {
                    linkedFrom.try_emplace(next, move);
                }
            }
        }
    }
    for (const MoveInfo* next : moves) {
        const auto from = linkedFrom.find(next);
        const MoveInputs* inputs = next->defaultInputs.get();
        if (from == linkedFrom.end() || inputs == nullptr || !inputs->buttonExecution.empty() ||
            !inputs->onReleaseExecution || inputs->requireButtonPress) {
            continue;
        }
        report.Error(pack.FileLabel(*pack.EntryOf(next)), "/defaultInputs/buttonExecution",
                     "empty, with onReleaseExecution set and requireButtonPress off: a frame link of \"" +
                         pack.EntryOf(from->second)->id +
                         "\" offers this move, which has no button to release; name its buttons or clear "
                         "onReleaseExecution");
    }
}

void CheckMove(const ContentPack::Entry& entry, FileChecks& checks) {
    const auto& move = *static_cast<const MoveInfo*>(entry.object.get());
    CheckFrameNumbers(entry, checks);
    CheckPhases(move, checks);
    CheckInputsAndConditions(move, checks);
    CheckEmptyEntries(entry, checks);
}

} // namespace Korvo3D
