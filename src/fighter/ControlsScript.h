#pragma once

#include "host/Component.h"
#include "input/InputEventsMap.h"

#include <vector>

namespace Korvo3D {

struct CharacterInfo;
class PhysicsScript;
class ProjectileMoveScript;

// A fighter of the running match. So far only what the hub and the frame loop read and call:
// the fighter's own character record and its opponent's, its physics, its projectiles, its
// round wins and the hooks of the round flow. The operations do nothing here.
class ControlsScript : public Component {
public:
    CharacterInfo* myInfo = nullptr; // the match's private copy of the character
    CharacterInfo* opInfo = nullptr; // the opponent's
    PhysicsScript* myPhysicsScript = nullptr;
    std::vector<ProjectileMoveScript*> projectiles;
    int playerNum = 0;
    int roundsWon = 0;
    bool introPlayed = false;
    bool potentialBlock = false;

    // One simulated frame with the inputs of the previous and of the current frame.
    virtual void DoFixedUpdate(const InputEventsMap& /*previousInputs*/, const InputEventsMap& /*currentInputs*/) {}
    // Steps the animation controls of the move set, before DoFixedUpdate.
    virtual void StepAnimationControls() {}

    virtual void KillCurrentMove() {}
    virtual void ResetDrainStatus(bool /*clearGauge*/) {}
    virtual void SetMoveToOutro() {}
    // Prepares the fighter for a new round.
    virtual void ResetData(bool /*resetLife*/) {}

    // A challenge of the challenge mode is being run by this fighter.
    virtual bool IsRunningChallenge() const { return false; }
    // Subscribes the challenge to the hub's events again, resets its progress and restarts it.
    virtual void RestartChallenge() {}
};

} // namespace Korvo3D
