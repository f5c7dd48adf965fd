/*
 * Turns an animation clip and its skeleton into a table with one entry per simulation frame,
 * holding hit box centres and root movement. Settings and track names are checked first and their
 * messages gathered, so one failed bake reports several problems. Then each frame is sampled from
 * the clip, posed on the skeleton and stored relative to the root. A hash over the source bytes
 * and settings lets a stored bake be compared with its sources later.
 */
#include "animation/AnimationBaker.h"

#include "animation/AnimationFormat.h"
#include "util/Fnv1a.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace Korvo3D {

using FPLibrary::Fix64;
using FPLibrary::FPQuaternion;
using FPLibrary::FPVector;

namespace {

const Fix64 kMinSpeed = Fix64::EN2;
const Fix64 kMaxSpeed = Fix64(100);

// The speed setting counts only when bakeSpeed is set; otherwise the frame count, sample times,
// stored speed and hash all use 1.
Fix64 EffectiveSpeed(const BakeSettings& settings) {
    return settings.bakeSpeed ? settings.speed : Fix64::One;
}

std::string Origin(const AnimationClip& clip) {
    return clip.source.empty() ? clip.name : clip.source;
}

// The skeleton bone of every track of the clip, or a message for each track naming no bone.
std::vector<int> BindTracks(const Skeleton& skeleton, const AnimationClip& clip, std::vector<std::string>& errors) {
    std::vector<int> bones;
    for (const BoneTrack& track : clip.tracks) {
        const int bone = skeleton.FindBone(track.bone);
        if (bone < 0) {
            errors.push_back(Origin(clip) + ": /keys/" + std::to_string(track.firstKey) + "/rotations/" +
                             AnimationFormat::PointerToken(track.bone) + ": no bone \"" + track.bone +
                             "\" in skeleton \"" + skeleton.name + "\"");
        }
        // A missing bone is pushed as a negative index too, keeping entry i in step with track i.
        // Bake returns on the reported error before such an index is used.
        bones.push_back(bone);
    }
    return bones;
}

std::vector<std::string> CheckSettings(const AnimationClip& clip, const BakeSettings& settings) {
    std::vector<std::string> errors;
    if (settings.bakeSpeed && (settings.speed < kMinSpeed || settings.speed > kMaxSpeed)) {
        errors.push_back(Origin(clip) + ": bake speed: expected a number from 0.01 to 100, got " +
                         settings.speed.ToString());
        // LastFrame divides by the speed, so a value out of range, zero included, must not reach
        // it.
        return errors;
    }
    const int last = AnimationBaker::LastFrame(clip, settings);
    // last is an index and the count is last + 1, so a bake of exactly kMaxFrames frames still
    // passes.
    if (last >= AnimationBaker::kMaxFrames) {
        errors.push_back(Origin(clip) + ": /length: the bake would have " + std::to_string(last + 1) +
                         " frames, more than " + std::to_string(AnimationBaker::kMaxFrames));
    }
    return errors;
}

std::shared_ptr<AnimationMap> BakeFrame(const Skeleton& skeleton, const Pose& pose, std::span<const int> trackBones,
                                        std::vector<FPQuaternion>& keyRotations) {
    // keyRotations is shared by all frames of a bake. Tracked bones are overwritten every frame,
    // while bones without a track keep the identity rotation they started with. If two tracks name
    // one bone, the later one wins.
    for (size_t i = 0; i < trackBones.size(); ++i) {
        keyRotations[static_cast<size_t>(trackBones[i])] = pose.rotations[i];
    }
    const std::vector<BoneTransform> solved = skeleton.Solve(keyRotations, pose.rootPosition);
    auto frame = std::make_shared<AnimationMap>();
    frame->hitBoxMaps.reserve(skeleton.regions.size());
    for (const BoneRegion& region : skeleton.regions) {
        // Subtracting the root leaves only the pose in the centres; the travel is kept apart in
        // deltaDisplacement.
        frame->hitBoxMaps.push_back(std::make_shared<HitBoxMap>(
            HitBoxMap{region.bodyPart, skeleton.RegionCentre(region, solved) - pose.rootPosition}));
    }
    return frame;
}

} // namespace

// Frames 0 .. floor(length * frameRate) (with bakeSpeed: floor(length * frameRate / speed)),
// frame f at clip time f / frameRate. Frame 0 is the first pose; the last frame is the last
// whole frame inside the clip, and is the end pose itself when the length is a whole number of
// frames, which is where a clip that stops rests. A one-second clip at 60 frames per second
// gives 61 frames. The simulation asks for the frame of the time it has played and serves any
// frame past the last from the last map, so nothing later is needed.
int AnimationBaker::LastFrame(const AnimationClip& clip, const BakeSettings& settings) {
    const Fix64 frames = clip.length * Fix64(clip.frameRate) / EffectiveSpeed(settings);
    return Fix64::Floor(frames).AsInt();
}

Fix64 AnimationBaker::FrameTime(int frame, const AnimationClip& clip, const BakeSettings& settings) {
    // Must scale by the same speed as LastFrame, or the last frame would miss the clip's end. At
    // 60 frames per second and speed 2, a one-second clip ends at frame 30, and 30 * 2 / 60 is 1
    // second. Multiplying before dividing keeps that exact, as 1/60 has no exact fixed-point
    // value.
    return Fix64(frame) * EffectiveSpeed(settings) / Fix64(clip.frameRate);
}

ContentResult<BakedClip> AnimationBaker::Bake(const Skeleton& skeleton, const AnimationClip& clip,
                                              const BakeSettings& settings) {
    std::vector<std::string> errors = CheckSettings(clip, settings);
    const std::vector<int> trackBones = BindTracks(skeleton, clip, errors);
    if (!errors.empty()) {
        return ContentResult<BakedClip>::Failure(std::move(errors));
    }
    BakedClip bake;
    bake.skeleton = skeleton.name;
    bake.frameRate = clip.frameRate;
    bake.speed = EffectiveSpeed(settings);
    bake.map.clip.path = clip.source;
    bake.map.length = clip.length;
    bake.map.bakeSpeed = settings.bakeSpeed;
    std::vector<FPQuaternion> keyRotations(skeleton.bones.size(), FPQuaternion::identity);
    const int last = LastFrame(clip, settings);
    bake.map.animationMaps.reserve(static_cast<size_t>(last) + 1);
    FPVector previousRoot;
    for (int f = 0; f <= last; ++f) {
        const Pose pose = clip.Sample(FrameTime(f, clip, settings));
        auto frame = BakeFrame(skeleton, pose, trackBones, keyRotations);
        frame->frame = f;
        // Movement since the frame before: root positions 0, 1 and 3 along an axis give 0, 1 and
        // 2. The deltas up to a frame add up to its root offset from frame 0.
        frame->deltaDisplacement = f == 0 ? FPVector() : pose.rootPosition - previousRoot;
        previousRoot = pose.rootPosition;
        bake.map.animationMaps.push_back(std::move(frame));
    }
    return ContentResult<BakedClip>::Success(std::move(bake));
}

ContentResult<BakedClip> AnimationBaker::Bake(const ContentFile& skeletonFile, const ContentFile& clipFile,
                                              const BakeSettings& settings) {
    auto skeleton = AnimationFormat::ReadSkeleton(skeletonFile.bytes, skeletonFile.path);
    auto clip = AnimationFormat::ReadClip(clipFile.bytes, clipFile.path);
    // Both files are read before either is judged, so errors in the two are reported together, the
    // skeleton's first.
    if (!skeleton.ok() || !clip.ok()) {
        std::vector<std::string> errors = std::move(skeleton.errors);
        errors.insert(errors.end(), clip.errors.begin(), clip.errors.end());
        return ContentResult<BakedClip>::Failure(std::move(errors));
    }
    auto bake = Bake(*skeleton.value, *clip.value, settings);
    if (bake.value) {
        // Only this overload has the file bytes, so only it sets the hash.
        bake.value->inputHash = InputHash(skeletonFile.bytes, clipFile.bytes, settings);
    }
    return bake;
}

std::string AnimationBaker::InputHash(std::string_view skeletonBytes, std::string_view clipBytes,
                                      const BakeSettings& settings) {
    Fnv1a hash;
    hash.Field("korvo-animation-bake");
    // Raising kBakerVersion changes every hash, which makes bakes stored earlier count as stale.
    // Reordering the fields below would do the same.
    hash.Number(static_cast<uint64_t>(kBakerVersion));
    hash.Field(skeletonBytes);
    hash.Field(clipBytes);
    hash.Number(settings.bakeSpeed ? 1 : 0);
    // The effective speed is hashed, so with bakeSpeed off two settings that differ only in speed
    // give the same hash.
    hash.Number(static_cast<uint64_t>(EffectiveSpeed(settings).RawValue()));
    char text[32];
    // The prefix, 16 hex digits and the terminator take 25 characters, which fits the buffer.
    std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(hash.Value()));
    return text;
}

bool AnimationBaker::IsFresh(const BakedClip& bake, std::string_view skeletonBytes, std::string_view clipBytes) {
    // The settings are rebuilt from the bake itself. Its stored speed is already the effective
    // one, so it hashes as it did when baked.
    const BakeSettings settings{bake.map.bakeSpeed, bake.speed};
    return !bake.inputHash.empty() && bake.inputHash == InputHash(skeletonBytes, clipBytes, settings);
}

} // namespace Korvo3D
