// The hub's clock, pause, round timer, round start and the operations that raise its events.

#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "fighter/ControlsScript.h"

namespace Korvo3D {

using FPLibrary::Fix64;

namespace {

// Raises an event only when someone listens, as every Fire... operation does.
template <class E, class... Args> void RaiseIfHeard(E& event, Args&&... args) {
    if (event.HasListeners()) {
        event.Raise(std::forward<Args>(args)...);
    }
}

int RoundToInt(Fix64 value) {
    return Fix64::Round(value).AsInt();
}

} // namespace

// A pause is a time scale of zero. Pausing twice raises the event once, while resuming sets the
// speed and raises the event even if the game was not paused, which lets _StartGame call it
// unconditionally.
void Korvo::PauseGame(bool pause) {
    if (pause) {
        if (simulated.timeScale == Fix64(0)) {
            return;
        }
        simulated.timeScale = 0;
    } else {
        // The speed comes from the configuration, not from the moment of pausing, so a different
        // time scale in force before the pause is not brought back.
        simulated.timeScale = config->_gameSpeed;
    }
    RaiseIfHeard(OnGamePaused, pause);
}

// Keeps the exact timer and its whole-number copy in step: 98.6 is stored as 98.6 and 99. Both are
// written before the event, so a listener reading the hub sees the new time.
void Korvo::SetTimer(Fix64 time) {
    simulated.timer = time;
    simulated.intTimer = RoundToInt(time);
    RaiseIfHeard(OnTimer, simulated.timer);
}

void Korvo::ResetTimer() {
    SetTimer(config->roundOptions->_timer);
}

// Only announces the value, converted to float for the listeners; no life points are changed here.
void Korvo::SetLifePoints(Fix64 value, CharacterInfo* player) {
    RaiseIfHeard(OnLifePointsChange, value.AsFloat(), player);
}

void Korvo::CastInput(std::span<const std::shared_ptr<InputReferences>> references, int player) {
    RaiseIfHeard(OnInput, references, player);
}

void Korvo::FireAlert(const std::string& message, CharacterInfo* player) {
    RaiseIfHeard(OnNewAlert, message, player);
}
void Korvo::FireHit(HitBox* strikingHitBox, MoveInfo* move, CharacterInfo* player) {
    RaiseIfHeard(OnHit, strikingHitBox, move, player);
}
void Korvo::FireBlock(HitBox* strikingHitBox, MoveInfo* move, CharacterInfo* player) {
    RaiseIfHeard(OnBlock, strikingHitBox, move, player);
}
void Korvo::FireParry(HitBox* strikingHitBox, MoveInfo* move, CharacterInfo* player) {
    RaiseIfHeard(OnParry, strikingHitBox, move, player);
}
void Korvo::FireMove(MoveInfo* move, CharacterInfo* player) {
    RaiseIfHeard(OnMove, move, player);
}
void Korvo::FireButton(ButtonPress button, CharacterInfo* player) {
    RaiseIfHeard(OnButton, button, player);
}
void Korvo::FireBasicMove(BasicMoveReference basicMove, CharacterInfo* player) {
    RaiseIfHeard(OnBasicMove, basicMove, player);
}
void Korvo::FireBodyVisibilityChange(MoveInfo* move, CharacterInfo* player, BodyPartVisibilityChange* change,
                                     HitBox* hitBox) {
    RaiseIfHeard(OnBodyVisibilityChange, move, player, change, hitBox);
}
void Korvo::FireParticleEffects(MoveInfo* move, CharacterInfo* player, MoveParticleEffect* effect) {
    RaiseIfHeard(OnParticleEffects, move, player, effect);
}
void Korvo::FireSideSwitch(int side, CharacterInfo* player) {
    RaiseIfHeard(OnSideSwitch, side, player);
}
void Korvo::FireRoundBegins(int round) {
    RaiseIfHeard(OnRoundBegins, round);
}
void Korvo::FireRoundEnds(CharacterInfo* winner, CharacterInfo* loser) {
    RaiseIfHeard(OnRoundEnds, winner, loser);
}
// Raises the same event as SetTimer but leaves simulated.timer and simulated.intTimer as they
// were.
void Korvo::FireTimer(Fix64 time) {
    RaiseIfHeard(OnTimer, time);
}
void Korvo::FireTimeOver() {
    RaiseIfHeard(OnTimeOver);
}

void Korvo::FireGameBegins() {
    if (!OnGameBegin.HasListeners()) {
        return;
    }
    // Set before the event so that listeners already find the game running.
    simulated.gameRunning = true;
    OnGameBegin.Raise(GetPlayer1(), GetPlayer2(), config->selectedStage.get());
}

// The state is reset before the event, so listeners see normal speed and a game that has stopped.
void Korvo::FireGameEnds(CharacterInfo* winner, CharacterInfo* loser) {
    simulated.timeScale = config->_gameSpeed;
    simulated.gameRunning = false;
    simulated.newRoundCasted = false;
    // Compares addresses, not names, which keeps the two sides of a mirror match apart. The winner
    // must therefore be the very record GetPlayer1() returns, not a copy of it.
    player1WonLastBattle = winner == GetPlayer1();
    RaiseIfHeard(OnGameEnds, winner, loser);
}

// Can be called repeatedly: it does nothing until both fighters exist and have played their
// intros, and then acts once until newRoundCasted is cleared. The null tests come first because
// the intro flags are read through those pointers.
void Korvo::CastNewRound() {
    if (simulated.newRoundCasted || p1ControlsScript == nullptr || p2ControlsScript == nullptr ||
        !p1ControlsScript->introPlayed || !p2ControlsScript->introPlayed) {
        return;
    }
    FireRoundBegins(simulated.currentRound);
    // The fight follows the announcement by two seconds, 120 steps at 60 fps; until StartFight
    // runs, this function does not touch the input and movement locks.
    DelaySynchronizedAction(Action::Of<&Korvo::StartFight>(), Fix64(2));
    simulated.newRoundCasted = true;
}

void Korvo::StartFight() {
    // The round's fight starts once: a later StartFight still waiting (the other one of the
    // round start and the fighters' own) would free a round that may be decided by then.
    while (FindDelaySynchronizedAction(Action::Of<&Korvo::StartFight>())) {
        // Each call removes a single entry, hence the loop until the search finds none.
        FindAndRemoveDelaySynchronizedAction(Action::Of<&Korvo::StartFight>());
    }
    // Challenge mode skips only the alert; the locks and the timer are released in every mode.
    if (gameMode != GameMode::ChallengeMode) {
        FireAlert(Language().fight, nullptr);
    }
    simulated.lockInputs = false;
    simulated.lockMovements = false;
    simulated.pauseTimer = false;
}

// Each call asks for a StartFight of its own, 300 steps ahead at 60 fps. The first one to run
// discards those still waiting.
void Korvo::OnFighterStarted(int player) {
    // Five seconds of steps whatever the game speed now: a start-up in a paused game must not
    // begin the fight at the first frame.
    DelaySynchronizedAction(Action::Of<&Korvo::StartFight>(), Fix64::Floor(Fix64(5) * Fix64(fps)).AsInt());
    // Tied to player 2 so that a pair of fighters raises the event once; _StartGame starts player
    // 2 after player 1.
    if (player == 2) {
        FireGameBegins();
    }
}

} // namespace Korvo3D
