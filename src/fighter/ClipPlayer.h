#pragma once

#include "fixedmath/Fix64.h"
#include "fixedmath/Vector3.h"
#include "host/WrapMode.h"

#include <string_view>

namespace Korvo3D {

class AnimationClip;
struct ClipPlayerState;

// What the fighter asks of the control that plays its model's clips, whichever host animation
// that control drives (LegacyControl or AnimatorControl, by the character's animationType). The
// move set and the controller hold the one player of their fighter through it and never ask
// which it is. Every call is a plain virtual call on the player: a step allocates nothing.
//
// A name is a clip's registered name; a name no clip has plays nothing and changes nothing.
class ClipPlayer {
public:
    virtual ~ClipPlayer() = default;

    // Before the first step: the player's first or default clip becomes current.
    virtual void Start() = 0;
    // One simulation step of the current clip.
    virtual void DoFixedUpdate() = 0;

    // ---- The clip set ----
    // Registers the clip under the name, or puts it in the record that has the name already.
    virtual void ReplaceClip(const AnimationClip& clip, std::string_view name, FPLibrary::Fix64 speed,
                             WrapMode wrapMode) = 0;
    virtual bool HasClip(std::string_view name) const = 0;
    // The registered length in seconds; 0 for a name no clip has.
    virtual FPLibrary::Fix64 ClipLength(std::string_view name) const = 0;

    // ---- Playing ----
    // Starts the clip, cross-fading over blendingTime seconds, at normalizedTime (0 to 1); a
    // mirrored player keeps its side.
    virtual void PlayClip(std::string_view name, FPLibrary::Fix64 blendingTime, FPLibrary::Fix64 normalizedTime) = 0;
    // Whether the named clip plays now; false for a name no clip has.
    virtual bool IsClipPlaying(std::string_view name) const = 0;
    virtual std::string_view GetCurrentClipName() const = 0;
    // Seconds played of the current clip (unscaled by its speed with realSeconds); 0 when
    // nothing is current.
    virtual FPLibrary::Fix64 GetCurrentClipTime(bool realSeconds = false) const = 0;

    // ---- Speeds ----
    // The speed of the current playback, and of a clip's record.
    virtual void SetSpeed(FPLibrary::Fix64 speed) = 0;
    virtual void SetSpeed(std::string_view name, FPLibrary::Fix64 speed) = 0;
    virtual void SetNormalizedSpeed(std::string_view name, FPLibrary::Fix64 normalizedSpeed) = 0;
    virtual FPLibrary::Fix64 GetSpeed() const = 0;
    // Back to the current clip's own speed (after a pause or a slow-down).
    virtual void RestoreSpeed() = 0;

    // The host animation's own root movement of its last update; zero for a player whose host
    // has none to report.
    virtual Vector3 RootMotionDelta() const = 0;

    // ---- Rollback ----
    // Each player writes and reads its own record of the state; the other record is left as it is.
    virtual void SaveState(ClipPlayerState& into) const = 0;
    virtual void LoadState(const ClipPlayerState& from) = 0;
};

} // namespace Korvo3D
