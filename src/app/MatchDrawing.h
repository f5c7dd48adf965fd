#pragma once

#include "app/HeadLookPose.h"
#include "fixedmath/Color.h"
#include "host/DrawList.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Korvo3D {

class ControlsScript;
struct CharacterInfo;
class Skeleton;

// Fills a frame's draw list from the running match: the stage from its record, each fighter
// from its posed skeleton in its character's colours, blob shadows, the spawned effects, the
// battle camera. It only reads the simulation; the head turn it adds lives here, per fighter.
// Before a match, the character selection's hovered boxers stand beside it in their idle pose,
// when its screen file asks for them.
class MatchDrawing {
public:
    // `frameSeconds` is the real time since the last frame: it paces the head turn (0 holds it).
    void Build(DrawList& list, float frameSeconds);

    // The colours a fighter is drawn in.
    struct Colours {
        Color main; // trunks, vest and gloves
        Color skin;
        Color trim; // boots and the glove cuffs
    };
    // Player 2 of a mirror match wears the character's second costume.
    static Colours ColoursOf(int player);
    static Colours ColoursOf(const CharacterInfo* fighter, bool mirrorMatch);

    // The bones of a fighter as drawn last frame, in world space (empty without the fighter).
    const std::vector<ShownBone>& Bones(int player) const { return _bones[static_cast<std::size_t>(player - 1)]; }
    HeadLookPose& headLook(int player) { return _headLook[static_cast<std::size_t>(player - 1)]; }

private:
    void AddStage(DrawList& list) const;
    void AddFighter(DrawList& list, int player, float frameSeconds);
    void AddEffects(DrawList& list) const;
    void AddSelectionBoxers(DrawList& list);
    static void AddBoxer(DrawList& list, const Skeleton& skeleton, const std::vector<ShownBone>& shown,
                         const Colours& colours);
    static void AddCamera(DrawList& list);

    std::array<std::vector<ShownBone>, 2> _bones;
    std::array<HeadLookPose, 2> _headLook;
    // Frames drawn of the selection's idle poses: their clip time.
    std::int64_t _selectionFrames = 0;
};

} // namespace Korvo3D
