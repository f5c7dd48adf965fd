#pragma once

#include "definitions/CharacterEnums.h"
#include "definitions/MoveEnums.h"
#include "util/FieldList.h"

#include <vector>

namespace Korvo3D {

struct MoveInfo;

// A window of the playing move in which it may be cancelled into one of linkableMoves.
struct FrameLink {
    LinkType linkType = LinkType::NoConditions;
    bool allowBuffer = true; // input given before the window opens may still start a linked move
    bool onStrike = true;    // HitConfirm: which outcomes open the window
    bool onBlock = true;
    bool onParry = true;
    int activeFramesBegins = 0; // first and last frame of the window, both included
    int activeFramesEnds = 0;
    CounterMoveType counterMoveType = CounterMoveType::MoveFilter;
    MoveInfo* counterMoveFilter = nullptr; // SpecificMove
    bool disableHitImpact = true;
    bool anyHitStrength = true;
    HitStrength hitStrength = HitStrength::Weak;
    bool anyStrokeHitBox = true;
    HitBoxType hitBoxType = HitBoxType::high;
    bool anyHitType = true;
    HitType hitType = HitType::Mid;
    bool ignoreInputs = false;
    bool ignorePlayerConditions = false;
    int nextMoveStartupFrame = 1;
    std::vector<MoveInfo*> linkableMoves;
    bool linkableMovesToggle = false;
    bool hitConfirmToggle = false;
    bool counterMoveToggle = false;

    bool IsInWindow(int frame) const { return frame >= activeFramesBegins && frame <= activeFramesEnds; }
    // The outcomes one execution of the move has confirmed so far.
    struct Confirmed {
        bool strike = false;
        bool block = false;
        bool parry = false;
    };
    // Whether the window is open in this frame of the playing move: NoConditions links for the
    // whole window, HitConfirm links once one of the selected outcomes happened. Counter links
    // are opened by hit reception, never here.
    bool OpensAt(int frame, const Confirmed& confirmed) const;

    FrameLink Clone() const;
};
KORVO_RECORD_TYPE(FrameLink);
KORVO_FIELDS(FrameLink) {
    KORVO_FIELD(linkType);
    KORVO_FIELD(allowBuffer);
    KORVO_FIELD(onStrike);
    KORVO_FIELD(onBlock);
    KORVO_FIELD(onParry);
    KORVO_FIELD(activeFramesBegins);
    KORVO_FIELD(activeFramesEnds);
    KORVO_FIELD(counterMoveType);
    KORVO_FIELD(counterMoveFilter);
    KORVO_FIELD(disableHitImpact);
    KORVO_FIELD(anyHitStrength);
    KORVO_FIELD(hitStrength);
    KORVO_FIELD(anyStrokeHitBox);
    KORVO_FIELD(hitBoxType);
    KORVO_FIELD(anyHitType);
    KORVO_FIELD(hitType);
    KORVO_FIELD(ignoreInputs);
    KORVO_FIELD(ignorePlayerConditions);
    KORVO_FIELD(nextMoveStartupFrame);
    KORVO_FIELD(linkableMoves);
    KORVO_FIELD(linkableMovesToggle);
    KORVO_FIELD(hitConfirmToggle);
    KORVO_FIELD(counterMoveToggle);
}
KORVO_CLONEABLE(FrameLink)

} // namespace Korvo3D
