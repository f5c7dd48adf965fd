#pragma once

#include "util/Delegate.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvo3D {

// A parameterless callback, compared by target and function.
using Action = Delegate<void()>;

// What a delayed action does, as a number that is the same in every build and process. The
// state digest and the sync test tell two actions apart by it (and by the player it acts on),
// since a callback's addresses differ from one process to the next.
enum class DelayedActionKind : std::uint8_t {
    Unnamed = 0, // a callback the engine does not schedule itself (a test's, say)
    StartFight = 1,
    EndRound = 2,
    NewRound = 3,
    StartNewRound = 4,
    KillCam = 5,
    ReturnTimeScale = 6,
    HitUnpause = 7,
    ResetHit = 8,
    RefillSpentGauge = 9,
    ResetLanding = 10,
    Jump = 11,
    RefillLife = 12,
    RefillGauge = 13,
    RestoreCameraSpeed = 14,
};

// Which action a callback is: its kind and the player whose fighter it acts on (0 for the hub,
// the frame loop and anything that is not a fighter's).
struct DelayedActionId {
    DelayedActionKind kind = DelayedActionKind::Unnamed;
    int player = 0;

    friend bool operator==(const DelayedActionId&, const DelayedActionId&) = default;
};

// Recognises a callback the engine schedules. Read when the action is scheduled, while its
// target is certainly alive; the target is compared, never followed.
DelayedActionId IdentifyDelayedAction(const Action& action);
// "HitUnpause of player 1", "StartFight".
std::string DescribeDelayedAction(const DelayedActionId& id);
// The kinds that are steps of a match (its round flow and its fighters' follow-ups): leaving
// the match drops them.
bool IsMatchAction(DelayedActionKind kind);

// A callback waiting a number of simulation steps. A plain value: the synchronized list is
// saved and restored with the game state.
struct DelayedAction {
    Action action;
    int steps = 0;
    DelayedActionId id;

    DelayedAction() = default;
    DelayedAction(Action callback, int wait) : action(callback), steps(wait), id(IdentifyDelayedAction(callback)) {}

    friend bool operator==(const DelayedAction& a, const DelayedAction& b) {
        return a.action == b.action && a.steps == b.steps && a.id == b.id;
    }

private:
    friend void CountDownDelayedActions(std::vector<DelayedAction>& actions);
    friend void ScheduleDelayedAction(std::vector<DelayedAction>& actions, const DelayedAction& delayedAction);

    // Set on the entries present when a countdown begins, until it has counted them. Never
    // part of the state: outside a countdown it is false on every entry.
    bool _awaitingCount = false;
};

// One countdown of a list, walked from its last entry to its first: each entry present when
// the countdown begins loses one step, once, and one left with fewer than 1 step is removed and
// then run. Whatever a running action does to the list, the entries it removes are not counted
// any more and the entries it appends are first counted at the next countdown.
void CountDownDelayedActions(std::vector<DelayedAction>& actions);

// Appends the entry to the list; a copy of an entry being counted down waits for the next
// countdown like any other new entry.
void ScheduleDelayedAction(std::vector<DelayedAction>& actions, const DelayedAction& delayedAction);

} // namespace Korvo3D
