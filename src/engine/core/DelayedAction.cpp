#include "engine/core/DelayedAction.h"

#include "engine/core/FluxCapacitor.h"
#include "engine/core/Korvo.h"
#include "fighter/CameraScript.h"
#include "fighter/ControlsScript.h"
#include "fighter/HitReception.h"
#include "fighter/PhysicsScript.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace Korvo3D {

namespace {

struct KnownAction {
    DelayedActionKind kind;
    const char* name;
    bool (*calls)(const Action&);
};

template <auto Function> bool Calls(const Action& action) {
    return action.Calls<Function>();
}

// Every callback the engine schedules as a synchronized delayed action, each a step of a match
// (its round flow or a fighter's follow-up). One that is not listed here is told apart from
// others by nothing but its step count.
const KnownAction kKnownActions[] = {
    {DelayedActionKind::StartFight, "StartFight", &Calls<&Korvo::StartFight>},
    {DelayedActionKind::EndRound, "EndRound", &Calls<&FluxCapacitor::EndRound>},
    {DelayedActionKind::NewRound, "NewRound", &Calls<&FluxCapacitor::NewRound>},
    {DelayedActionKind::StartNewRound, "StartNewRound", &Calls<&FluxCapacitor::StartNewRound>},
    {DelayedActionKind::KillCam, "KillCam", &Calls<&FluxCapacitor::KillCam>},
    {DelayedActionKind::ReturnTimeScale, "ReturnTimeScale", &Calls<&FluxCapacitor::ReturnTimeScale>},
    {DelayedActionKind::HitUnpause, "HitUnpause", &Calls<&HitReception::HitUnpause>},
    {DelayedActionKind::ResetHit, "ResetHit", &Calls<&HitReception::ResetHit>},
    {DelayedActionKind::RefillSpentGauge, "RefillSpentGauge", &Calls<&HitReception::RefillGauge>},
    {DelayedActionKind::ResetLanding, "ResetLanding", &Calls<&PhysicsScript::ResetLanding>},
    {DelayedActionKind::Jump, "Jump", &Calls<static_cast<void (PhysicsScript::*)()>(&PhysicsScript::Jump)>},
    {DelayedActionKind::RefillLife, "RefillLife", &Calls<&ControlsScript::RefillLife>},
    {DelayedActionKind::RefillGauge, "RefillGauge", &Calls<&ControlsScript::RefillGauge>},
    {DelayedActionKind::RestoreCameraSpeed, "RestoreCameraSpeed", &Calls<&CameraScript::RestoreSpeed>},
};

const KnownAction* Find(DelayedActionKind kind) {
    const auto found = std::find_if(std::begin(kKnownActions), std::end(kKnownActions),
                                    [kind](const KnownAction& known) { return known.kind == kind; });
    return found != std::end(kKnownActions) ? &*found : nullptr;
}

// The player whose fighter holds the target: the controller, its hit reception or its physics.
int PlayerOwning(Handle target) {
    if (!target) {
        return 0;
    }
    for (int player = 1; player <= 2; ++player) {
        const ControlsScript* fighter = Korvo::GetControlsScript(player);
        if (fighter != nullptr &&
            (target == fighter->handle() || target == fighter->hitReception.handle() ||
             (fighter->myPhysicsScript != nullptr && target == fighter->myPhysicsScript->handle()))) {
            return player;
        }
    }
    return 0;
}

} // namespace

DelayedActionId IdentifyDelayedAction(const Action& action) {
    if (!action) {
        return {};
    }
    const auto found = std::find_if(std::begin(kKnownActions), std::end(kKnownActions),
                                    [&action](const KnownAction& known) { return known.calls(action); });
    if (found == std::end(kKnownActions)) {
        return {};
    }
    return {found->kind, PlayerOwning(action.targetHandle())};
}

std::string DescribeDelayedAction(const DelayedActionId& id) {
    const KnownAction* known = Find(id.kind);
    std::string text = known != nullptr ? known->name : "an unnamed action";
    if (id.player != 0) {
        text += " of player " + std::to_string(id.player);
    }
    return text;
}

bool IsMatchAction(DelayedActionKind kind) {
    return Find(kind) != nullptr;
}

void ScheduleDelayedAction(std::vector<DelayedAction>& actions, const DelayedAction& delayedAction) {
    actions.push_back(delayedAction);
    actions.back()._awaitingCount = false;
}

void CountDownDelayedActions(std::vector<DelayedAction>& actions) {
    for (DelayedAction& entry : actions) {
        entry._awaitingCount = true;
    }
    // The entries still to count always lie below those counted and those appended since: a
    // running action can only remove entries or append them. So the walk goes on below the
    // entry that ran, past whatever it finds there that was appended.
    for (auto i = static_cast<std::ptrdiff_t>(actions.size()) - 1; i >= 0; --i) {
        i = std::min(i, static_cast<std::ptrdiff_t>(actions.size()) - 1);
        if (i < 0) {
            break;
        }
        DelayedAction& entry = actions[static_cast<std::size_t>(i)];
        if (!entry._awaitingCount) {
            continue;
        }
        entry._awaitingCount = false;
        if (--entry.steps >= 1) {
            continue;
        }
        // Removed before it runs, so whatever the action does to the list, this entry is gone
        // and nothing else is removed in its place. One whose object is gone is dropped unrun.
        const Action action = entry.action;
        actions.erase(actions.begin() + i);
        if (action) {
            action.Run();
        }
    }
}

} // namespace Korvo3D
