/*
 * Works out which clips a content pack's characters play, bakes each one against its character's
 * skeleton into a file under bakes/, and loads those files into the records that play them. Plan
 * walks the pack with a Planner and yields one BakeJob per bake file, with the slots it fills.
 * Bake and Attach both start from that plan and compute each job afresh through BakeNow and an
 * InputFiles cache. Bake writes the result, while Attach fills the slots only when the stored file
 * agrees with it. Faults go into a ContentReport and the next job still runs.
 */
#include "animation/ContentBakes.h"

#include "animation/AnimationFormat.h"
#include "definitions/BasicMoves.h"
#include "definitions/CharacterInfo.h"
#include "definitions/ContentPack.h"
#include "definitions/ContentText.h"
#include "definitions/MoveInfo.h"
#include "definitions/RecordType.h"
#include "definitions/RecordWalk.h"
#include "definitions/StanceInfo.h"
#include "definitions/WholeFile.h"
#include "util/PathSegments.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace Korvo3D {

namespace fs = std::filesystem;
using FPLibrary::Fix64;
using FPLibrary::FPVector;

namespace {

// Top folders inside a pack. Skeleton and clip paths must lie under the first two, and what is
// left of them without folder and extension names the bake under the third.
constexpr std::string_view kSkeletons = "skeletons";
constexpr std::string_view kClips = "animation";
constexpr std::string_view kBakes = "bakes";
constexpr std::string_view kExtension = ".json";
// The hub's simulation steps per second: basic moves have no fps of their own and are played
// one map frame per step.
constexpr int kSimulationRate = 60;

// The rest of "<folder>/<rest>.json" without the extension, or empty when the path is not such
// a file (absolute, climbing out, or elsewhere).
std::string Below(const std::string& path, std::string_view folder) {
    const std::string prefix = std::string(folder) + "/";
    // The length test refuses a path with nothing between folder and extension: "skeletons/.json"
    // has 15 characters, just the 10 of the prefix and the 5 of the extension.
    // "skeletons/hero.json" has 19 and leaves the 4 of "hero".
    if (!path.starts_with(prefix) || !path.ends_with(kExtension) || path.size() <= prefix.size() + kExtension.size()) {
        return {};
    }
    const std::string rest = path.substr(prefix.size(), path.size() - prefix.size() - kExtension.size());
    // The rest becomes part of a bake path that gets written to disk, so a segment that climbs out
    // would put the bake outside bakes/.
    if (!HasOnlyPlainSegments(rest)) {
        return {};
    }
    return rest;
}

// Turns error texts into report entries. The label is put before each file name, so a caller whose
// texts already carry it, as Attach does for ReadBake, passes an empty one.
void AddErrors(const std::vector<std::string>& errors, const std::string& label, ContentReport& report) {
    for (const std::string& error : errors) {
        ContentMessage message = ContentMessage::FromText(error);
        message.file = label.empty() ? message.file : label + "/" + message.file;
        report.errors.push_back(std::move(message));
    }
}

// Collects the jobs of a pack: the skeleton of each character and the clips its move sets play.
class Planner {
public:
    // Keeps references only, so the pack and the report must outlive the planner. The slots it
    // hands out point into the pack's records as well.
    Planner(ContentPack& pack, ContentReport& report) : pack_(pack), report_(report) {}

    // Plans the character's own basic moves, then its move sets, then its stances, all on the one
    // skeleton its avatar names. Without a usable avatar nothing is planned; that is an error when
    // the character uses animation maps or when the path given is not a skeleton file.
    void Character(const ContentPack::Entry& entry, CharacterInfo& character) {
        const std::string file = pack_.FileLabel(entry);
        if (character.avatar.empty()) {
            if (character.useAnimationMaps) {
                report_.Error(file, "/avatar",
                              "missing; a character that uses animation maps names its skeleton file here");
            }
            return;
        }
        if (Below(character.avatar.path, kSkeletons).empty()) {
            report_.Error(file, "/avatar",
                          "\"" + character.avatar.path + "\" is not a skeleton file (skeletons/<name>.json)");
            return;
        }
        const std::string& skeleton = character.avatar.path;
        BasicMoves(skeleton, file, RecordTypeOf<CharacterInfo>(), &character);
        for (const auto& set : character.moves) {
            if (set) {
                Moves(skeleton, *set);
            }
        }
        for (const std::string& id : character.stanceResourcePath) {
            // An id that leads to no stance is passed over here without a report.
            if (const ContentPack::Entry* stance = pack_.EntryById(id); stance != nullptr) {
                if (auto* info = pack_.Find<StanceInfo>(id)) {
                    BasicMoves(skeleton, pack_.FileLabel(*stance), RecordTypeOf<StanceInfo>(), info);
                    Moves(skeleton, *info);
                }
            }
        }
    }

    // Moves the jobs out, so it is to be called once, after the last Character. The map sorts them
    // by bake path, which fixes the order of later writes and reports.
    std::vector<BakeJob> Jobs() {
        std::vector<BakeJob> jobs;
        for (auto& [path, job] : jobs_) {
            jobs.push_back(std::move(job));
        }
        return jobs;
    }

private:
    // A template because a character's move set and a stance are different types that share these
    // three member names.
    template <class MoveSet> void Moves(const std::string& skeleton, const MoveSet& set) {
        Move(skeleton, set.cinematicIntro);
        Move(skeleton, set.cinematicOutro);
        for (MoveInfo* move : set.attackMoves) {
            Move(skeleton, move);
        }
    }

    void Move(const std::string& skeleton, MoveInfo* move) {
        const ContentPack::Entry* entry = move != nullptr ? pack_.EntryOf(move) : nullptr;
        // Claim comes last because it marks the record: a move without an entry or a clip stays
        // unclaimed and cannot raise the error about two skeletons.
        if (entry == nullptr || move->animationClip.empty() || !Claim(move, skeleton, pack_.FileLabel(*entry))) {
            return;
        }
        // Whether the speed is baked in is read from the move's present map. Attach replaces that
        // map only by one with the same bakeSpeed, so planning the pack again leads to the same
        // bake path.
        const BakeSettings settings{move->animMap && move->animMap->bakeSpeed, move->_animationSpeed};
        Slot(skeleton, move->animationClip.path, settings, move->fps,
             {&move->animMap, pack_.FileLabel(*entry), "/animationClip"});
    }

    void BasicMoves(const std::string& skeleton, const std::string& file, const RecordType& type, void* record) {
        WalkRecords(type, record, [&](const RecordType& nestedType, const void* nested, const std::string& path) {
            // Types are told apart by address, which relies on RecordTypeOf giving the same object
            // for a type every time.
            if (&nestedType != &RecordTypeOf<BasicMoveInfo>()) {
                return;
            }
            // The walk hands out const pointers, but the record came in as non-const, so casting
            // back is allowed. The slots need it to fill the maps.
            auto& basic = *static_cast<BasicMoveInfo*>(const_cast<void*>(nested));
            const ResourceRef* clips[] = {&basic.clip1, &basic.clip2, &basic.clip3,
                                          &basic.clip4, &basic.clip5, &basic.clip6};
            if (basic.animMap.size() != std::size(clips) || !Claim(&basic, skeleton, file + path)) {
                return; // the validator reports a wrong number of slots
            }
            for (std::size_t n = 0; n < std::size(clips); ++n) {
                if (!clips[n]->empty()) {
                    // Maps count from 0 and clip fields from 1: n = 2 takes clip3, fills
                    // animMap[2] and is reported under "/clip3". The slot keeps the element's
                    // address, so animMap must not be resized while the jobs are in use.
                    Slot(skeleton, clips[n]->path, {}, kSimulationRate,
                         {&basic.animMap[n], file, path + "/clip" + std::to_string(n + 1)});
                }
            }
        });
    }

    // A record's maps fit one skeleton: a move or stance shared by characters of different
    // skeletons cannot be baked for both.
    bool Claim(const void* record, const std::string& skeleton, const std::string& where) {
        // True only on the first visit. A record met again with the same skeleton is already
        // planned, so it is skipped quietly and its slots are not added twice. With another
        // skeleton the first claim stands and the second is an error.
        const auto [it, added] = claimed_.emplace(record, skeleton);
        if (!added && it->second != skeleton) {
            report_.Error(where, ContentText::kRoot,
                          "played by characters of two skeletons (\"" + it->second + "\" and \"" + skeleton +
                              "\"); its baked maps fit one: give each skeleton its own copy");
        }
        return added;
    }

    void Slot(const std::string& skeleton, const std::string& clip, const BakeSettings& settings, int frameRate,
              BakeSlot slot) {
        // Moves that play the same clip on the same skeleton with the same settings get the same
        // path here, and so become several slots of one job.
        const std::string bake = ContentBakes::BakePath(skeleton, clip, settings);
        if (bake.empty()) {
            report_.Error(slot.file, slot.path,
                          "\"" + clip + "\" is not a clip file (animation/<name>.json); its bake has nowhere to go");
            return;
        }
        // A new path gets an empty job, and having no slots is what marks it as new. Whichever
        // branch follows, the job ends with at least one slot, so later code can call
        // slots.front() without a check.
        BakeJob& job = jobs_[bake];
        if (job.slots.empty()) {
            job = {skeleton, clip, bake, settings, frameRate, {}};
        } else if (job.frameRate != frameRate) {
            // The first slot sets the rate. If a move at 30 frames per second comes first, a basic
            // move at 60 on the same bake is refused and gets no slot.
            report_.Error(slot.file, slot.path,
                          "counts " + std::to_string(frameRate) + " frames per second, but " + job.slots.front().file +
                              " plays the same clip at " + std::to_string(job.frameRate) + "; one bake serves both");
            return;
        }
        job.slots.push_back(std::move(slot));
    }

    ContentPack& pack_;
    ContentReport& report_;
    std::map<std::string, BakeJob> jobs_;
    // The skeleton that first claimed each record, keyed by the record's address.
    std::map<const void*, std::string> claimed_;
};

// The skeleton and clip files of the jobs, each read, parsed and checked once, so that a fault
// in one is reported once however many bakes it serves.
class InputFiles {
public:
    InputFiles(const fs::path& directory, std::string label) : directory_(directory), label_(std::move(label)) {}

    // Reads through the cache. The entry is made before the file is read and stays empty on
    // failure, so a second request returns null without a second error. Map nodes do not move, so
    // pointers handed out earlier stay valid while other files are added.
    const std::string* Bytes(const std::string& relative, ContentReport& report) {
        auto [it, added] = files_.try_emplace(relative);
        if (added) {
            it->second = WholeFile::Read(directory_ / relative);
            if (!it->second) {
                report.Error(Label(relative), ContentText::kRoot, "cannot read the file");
            }
        }
        return it->second ? &*it->second : nullptr;
    }

    // Null when the file cannot be read or is no sound skeleton (reported the first time).
    const Skeleton* SkeletonAt(const std::string& relative, ContentReport& report) {
        // A skeleton without regions would bake to frames with no hit boxes, so it is refused
        // here, before any job uses it.
        return Parsed(skeletons_, relative, report, &AnimationFormat::ReadSkeleton, [&](const Skeleton& skeleton) {
            if (skeleton.regions.empty()) {
                report.Error(Label(relative), "/regions",
                             "no regions; a fighter is struck and pushed through the regions of its skeleton");
                return false;
            }
            return true;
        });
    }

    // Null when the file cannot be read or is no sound clip (reported the first time).
    const AnimationClip* ClipAt(const std::string& relative, ContentReport& report) {
        // Keys in either place are enough: a clip may move only the root or only the bones.
        return Parsed(clips_, relative, report, &AnimationFormat::ReadClip, [&](const AnimationClip& clip) {
            if (clip.rootMotion.empty() && clip.tracks.empty()) {
                report.Error(Label(relative), "/keys", "no keys; a clip poses the skeleton through its keys");
                return false;
            }
            return true;
        });
    }

    std::string Label(const std::string& relative) const { return label_.empty() ? relative : label_ + "/" + relative; }
    const std::string& PackLabel() const { return label_; }

private:
    // Read under the pack-relative path, so that what is baked from them names no directory.
    template <class T, class Read, class Sound>
    const T* Parsed(std::map<std::string, std::optional<T>>& parsed, const std::string& relative, ContentReport& report,
                    Read read, Sound sound) {
        // The same scheme as Bytes: the entry stays empty whether reading, parsing or the
        // soundness test failed. Later calls then return null, and the report has the reason from
        // the first one.
        auto [it, added] = parsed.try_emplace(relative);
        if (added) {
            if (const std::string* bytes = Bytes(relative, report)) {
                auto result = read(*bytes, relative);
                if (!result.ok()) {
                    AddErrors(result.errors, label_, report);
                } else if (sound(*result.value)) {
                    it->second = std::move(*result.value);
                }
            }
        }
        return it->second ? &*it->second : nullptr;
    }

    fs::path directory_;
    std::string label_;
    // The raw bytes are kept beside the parsed forms because InputHash works on them. Attach reads
    // the bake files through this map too.
    std::map<std::string, std::optional<std::string>> files_;
    std::map<std::string, std::optional<Skeleton>> skeletons_;
    std::map<std::string, std::optional<AnimationClip>> clips_;
};

// What the job's clip and skeleton bake to now, stamped with the hash of their bytes; none when
// an input is broken (already reported).
std::optional<BakedClip> BakeNow(const BakeJob& job, InputFiles& files, ContentReport& report) {
    // Both inputs are fetched before either is tested, so a job whose skeleton and clip are both
    // broken reports both in one run.
    const Skeleton* skeleton = files.SkeletonAt(job.skeleton, report);
    const AnimationClip* clip = files.ClipAt(job.clip, report);
    if (skeleton == nullptr || clip == nullptr) {
        return std::nullopt;
    }
    auto bake = AnimationBaker::Bake(*skeleton, *clip, job.settings);
    if (!bake.ok()) {
        AddErrors(bake.errors, files.PackLabel(), report);
        return std::nullopt;
    }
    // Bytes cannot return null here: both files were parsed, so both were read, and these calls
    // only look them up. Attach compares this stamp with the one stored in the bake file.
    bake.value->inputHash =
        AnimationBaker::InputHash(*files.Bytes(job.skeleton, report), *files.Bytes(job.clip, report), job.settings);
    return std::move(*bake.value);
}

// The clip decides the baked rate and the record that plays it decides the job's. One second of a
// clip baked at 60 takes about 60 frames, which a move counting 30 per second would stretch to two
// seconds.
bool CheckFrameRate(const BakeJob& job, int bakedRate, ContentReport& report) {
    if (bakedRate == job.frameRate) {
        return true;
    }
    // The first slot can speak for the others, since Slot admits only those with the job's rate.
    const BakeSlot& slot = job.slots.front();
    report.Error(slot.file, slot.path,
                 "the clip \"" + job.clip + "\" is baked at " + std::to_string(bakedRate) +
                     " frames per second, but its frames are played at " + std::to_string(job.frameRate) +
                     "; set the clip's frameRate to " + std::to_string(job.frameRate));
    return false;
}

// Where a bake's body first differs from what its inputs bake to, and how; an empty path when
// it does not.
struct BakeDifference {
    std::string path;
    std::string what;
};

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// For messages only; the comparisons below are made on the fixed-point values themselves.
std::string Decimal(Fix64 value) {
    return ContentText::ShortestDouble(value.AsDouble());
}

std::string Decimals(const FPVector& v) {
    return "(" + Decimal(v.x) + ", " + Decimal(v.y) + ", " + Decimal(v.z) + ")";
}

// A value the enum table does not list comes out as its number, so the message still says
// something.
std::string BodyPartName(BodyPart part) {
    for (const EnumValue& value : ValueTypeOf<BodyPart>().enumValues) {
        if (value.value == static_cast<std::int64_t>(part)) {
            return std::string(value.name);
        }
    }
    return std::to_string(static_cast<int>(part));
}

BakeDifference FirstFrameDifference(const AnimationMap& file, const AnimationMap& now, const std::string& at) {
    // Sizes first: the loop below runs over the regions wanted and indexes the file's list with
    // the same number.
    if (file.hitBoxMaps.size() != now.hitBoxMaps.size()) {
        return {at + "/hitBoxMaps", std::to_string(file.hitBoxMaps.size()) + " regions, but the skeleton has " +
                                        std::to_string(now.hitBoxMaps.size())};
    }
    for (std::size_t j = 0; j < now.hitBoxMaps.size(); ++j) {
        const std::string region = at + "/hitBoxMaps/" + std::to_string(j);
        const HitBoxMap* stored = file.hitBoxMaps[j].get();
        const HitBoxMap& wanted = *now.hitBoxMaps[j];
        // A null entry is reported as a wrong body part, which also keeps the lines below from
        // reading through it.
        if (stored == nullptr || stored->bodyPart != wanted.bodyPart) {
            return {region + "/bodyPart", "region " + std::to_string(j) + " of the skeleton is " +
                                              BodyPartName(wanted.bodyPart) + ", in skeleton order"};
        }
        // An exact comparison without tolerance, as both sides are fixed-point results that should
        // repeat bit for bit.
        if (stored->mappedPosition != wanted.mappedPosition) {
            return {region + "/mappedPosition", Decimals(stored->mappedPosition) +
                                                    ", but the clip puts the region at " +
                                                    Decimals(wanted.mappedPosition)};
        }
    }
    if (file.deltaDisplacement != now.deltaDisplacement) {
        return {at + "/deltaDisplacement", Decimals(file.deltaDisplacement) + ", but the clip moves the root by " +
                                               Decimals(now.deltaDisplacement)};
    }
    return {};
}

// Gives only the first difference, header fields before frames, because a wrong length, speed or
// rate would tend to show again in many frames and hide its cause.
BakeDifference FirstDifference(const BakedClip& file, const BakedClip& now) {
    if (file.skeleton != now.skeleton) {
        return {"/skeleton", Quoted(file.skeleton) + ", but the skeleton is named " + Quoted(now.skeleton)};
    }
    if (file.map.clip.path != now.map.clip.path) {
        return {"/clip", Quoted(file.map.clip.path) + ", but this is the bake of " + Quoted(now.map.clip.path)};
    }
    if (file.map.length != now.map.length) {
        return {"/length", Decimal(file.map.length) + " seconds, but the clip lasts " + Decimal(now.map.length)};
    }
    if (file.speed != now.speed) {
        return {"/speed", Decimal(file.speed) + ", but the clip is played at " + Decimal(now.speed)};
    }
    if (file.frameRate != now.frameRate) {
        return {"/frameRate", std::to_string(file.frameRate) + " frames per second, but the clip has " +
                                  std::to_string(now.frameRate)};
    }
    const auto& frames = file.map.animationMaps;
    const auto& wanted = now.map.animationMaps;
    // Past this test both lists are equally long, so frames[i] below is in range. When 31 frames
    // are wanted, the message says "frames 0 to 30".
    if (frames.size() != wanted.size()) {
        return {"/animationMaps", std::to_string(frames.size()) + " frames, but the clip gives " +
                                      std::to_string(wanted.size()) + " (frames 0 to " +
                                      std::to_string(wanted.size() - 1) + ")"};
    }
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const std::string at = "/animationMaps/" + std::to_string(i);
        if (frames[i] == nullptr) {
            return {at, "missing"};
        }
        if (BakeDifference difference = FirstFrameDifference(*frames[i], *wanted[i], at); !difference.path.empty()) {
            return difference;
        }
    }
    return {};
}

// The bake files under bakes/, pack-relative.
std::set<std::string> BakeFiles(const fs::path& directory) {
    std::set<std::string> files;
    std::error_code ec;
    const fs::path root = directory / kBakes;
    // A pack that has never been baked has no such folder and simply gives an empty set.
    if (!fs::is_directory(root, ec)) {
        return files;
    }
    // The error_code forms make a folder that cannot be read end the walk with what was found so
    // far, instead of throwing.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->path().extension() == kExtension && it->is_regular_file(typeError)) {
            // The generic form has forward slashes on every platform, as BakePath writes them.
            // With backslashes Unused would take bakes in use for unused ones.
            files.insert(it->path().lexically_relative(directory).generic_string());
        }
    }
    return files;
}

// What is on disk minus what is planned. A job that failed to bake is still in the list, so its
// file does not count as unused.
std::set<std::string> Unused(const fs::path& directory, const std::vector<BakeJob>& jobs) {
    std::set<std::string> unused = BakeFiles(directory);
    for (const BakeJob& job : jobs) {
        unused.erase(job.bake);
    }
    return unused;
}

// False when the file already holds the text (or, with the reason, when it cannot be written).
bool WriteIfChanged(const fs::path& path, const std::string& text, std::string& error) {
    // An equal file is left alone, which keeps its modification time. The error is not touched
    // then, and that is how Bake tells "unchanged" from "failed", so it has to come in empty.
    if (const auto existing = WholeFile::Read(path); existing && *existing == text) {
        return false;
    }
    return WholeFile::Write(path, text, error);
}

} // namespace

std::string ContentBakes::BakePath(const std::string& skeletonPath, const std::string& clipPath,
                                   const BakeSettings& settings) {
    const std::string skeleton = Below(skeletonPath, kSkeletons);
    const std::string clip = Below(clipPath, kClips);
    if (skeleton.empty() || clip.empty()) {
        return {};
    }
    // A baked-in speed is part of the name, so one clip can have a bake for each speed.
    // "skeletons/hero.json" and "animation/jab.json" give "bakes/hero/jab.json" without one; with
    // one, "@speed" and the raw fixed-point integer follow "jab".
    const std::string speed = settings.bakeSpeed ? "@speed" + std::to_string(settings.speed.RawValue()) : "";
    return std::string(kBakes) + "/" + skeleton + "/" + clip + speed + std::string(kExtension);
}

std::vector<BakeJob> ContentBakes::Plan(ContentPack& pack, ContentReport& report) {
    Planner planner(pack, report);
    for (const ContentPack::Entry& entry : pack.Entries()) {
        // Only characters start any work. Moves and stances are reached through them, so one that
        // no character uses gets no bake. The name test must come before the cast, which checks
        // nothing itself.
        if (entry.kind->name == TypeName<CharacterInfo>()) {
            planner.Character(entry, *static_cast<CharacterInfo*>(entry.object.get()));
        }
    }
    return planner.Jobs();
}

// Computes each planned bake and writes the files whose text changed. A job with a broken input or
// a wrong frame rate is skipped, and the files already written stay.
ContentReport ContentBakes::Bake(ContentPack& pack, const fs::path& directory, BakeCounts* counts) {
    ContentReport report;
    const std::vector<BakeJob> jobs = Plan(pack, report);
    InputFiles files(directory, pack.Label());
    BakeCounts done;
    for (const BakeJob& job : jobs) {
        const std::optional<BakedClip> bake = BakeNow(job, files, report);
        if (!bake || !CheckFrameRate(job, bake->frameRate, report)) {
            continue;
        }
        std::string error;
        if (WriteIfChanged(directory / job.bake, AnimationFormat::WriteBake(*bake), error)) {
            ++done.written;
        } else if (!error.empty()) {
            report.Error(files.Label(job.bake), ContentText::kRoot, "cannot write the file: " + error);
        }
        ++done.bakes;
        done.frames += static_cast<int>(bake->map.animationMaps.size());
    }
    // An error may have kept a slot out of the plan, and its bake would then look unused. Nothing
    // is removed unless the whole run was free of errors.
    if (report.Ok()) {
        // The folder belongs to the tool: a bake no clip needs any more would only mislead.
        for (const std::string& unused : Unused(directory, jobs)) {
            std::error_code ec;
            // A file that cannot be removed is no error here; it stays on disk, and Attach warns
            // about it.
            fs::remove(directory / unused, ec);
        }
    }
    if (counts != nullptr) {
        *counts = done;
    }
    return report;
}

// Fills the records' maps from the stored bakes without writing to disk. Each job passes its
// checks in order, from the inputs through the stamp and the rate to the body, and the first
// failure leaves its slots as they were.
ContentReport ContentBakes::Attach(ContentPack& pack, const fs::path& directory, BakeCounts* counts) {
    ContentReport report;
    const std::vector<BakeJob> jobs = Plan(pack, report);
    InputFiles files(directory, pack.Label());
    const std::string rebake = "; bake the pack again (korvo-content bake " + directory.generic_string() + ")";
    BakeCounts done;
    for (const BakeJob& job : jobs) {
        const BakeSlot& first = job.slots.front();
        // The inputs first: a broken skeleton or clip is one fault, whatever the bakes of it.
        const std::optional<BakedClip> now = BakeNow(job, files, report);
        if (!now) {
            continue;
        }
        std::error_code ec;
        // Tested before reading, so that a missing bake is reported at the record that plays the
        // clip, with the command to run, and not as a file that cannot be read.
        if (!fs::is_regular_file(directory / job.bake, ec)) {
            report.Error(first.file, first.path,
                         "the clip \"" + job.clip + "\" has no bake (" + files.Label(job.bake) + ")" + rebake);
            continue;
        }
        const std::string* text = files.Bytes(job.bake, report);
        if (text == nullptr) {
            continue;
        }
        auto bake = AnimationFormat::ReadBake(*text, files.Label(job.bake));
        if (!bake.ok()) {
            AddErrors(bake.errors, "", report);
            continue;
        }
        const BakedClip& baked = *bake.value;
        // The speed counts only when it is baked in. Otherwise it has no part in the bake's name,
        // and moves of different speeds share the file.
        const bool sameSettings = baked.map.bakeSpeed == job.settings.bakeSpeed &&
                                  (!job.settings.bakeSpeed || baked.speed == job.settings.speed);
        // Comes before the rate and the body, since a changed input can alter both and "stale"
        // names the cause.
        if (!sameSettings || baked.inputHash != now->inputHash) {
            report.Error(files.Label(job.bake), "/inputHash",
                         "stale: \"" + job.clip + "\" or \"" + job.skeleton + "\" changed since it was baked" + rebake);
            continue;
        }
        if (!CheckFrameRate(job, baked.frameRate, report)) {
            continue;
        }
        // The hash covers the inputs only: the body must be what they bake to.
        if (const BakeDifference difference = FirstDifference(baked, *now); !difference.path.empty()) {
            report.Error(files.Label(job.bake), difference.path, difference.what + rebake);
            continue;
        }
        // One map serves all slots of the job, so a change made to it through one move would show
        // in the others.
        const auto map = std::make_shared<SerializedAnimationMap>(baked.map);
        for (const BakeSlot& slot : job.slots) {
            *slot.map = map;
        }
        ++done.bakes;
        done.frames += static_cast<int>(baked.map.animationMaps.size());
    }
    // Runs even after errors, because it only warns; the files stay until a bake removes them.
    for (const std::string& unused : Unused(directory, jobs)) {
        report.Warning(files.Label(unused), ContentText::kRoot,
                       "no clip of the pack is baked here; the next bake removes it");
    }
    if (counts != nullptr) {
        *counts = done;
    }
    return report;
}

} // namespace Korvo3D
