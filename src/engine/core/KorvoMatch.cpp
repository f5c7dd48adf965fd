// The match lifecycle: the mode starters, building a match, ending it, and the points where the
// screen framework takes over.

#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/FluxCapacitor.h"
#include "engine/core/Korvo.h"
#include "engine/core/KorvoScreen.h"
#include "engine/history/FluxValidation.h"
#include "engine/history/MrFusion.h"
#include "fighter/AnimatorControl.h"
#include "fighter/CameraScript.h"
#include "fighter/ControlsScript.h"
#include "fighter/HitBoxesScript.h"
#include "fighter/LegacyControl.h"
#include "fighter/MoveSetScript.h"
#include "fighter/PhysicsScript.h"
#include "fighter/ProjectileMoveScript.h"
#include "fixedmath/FPRandom.h"
#include "host/Log.h"
#include "host/Scene.h"

#include <cstdint>
#include <vector>

namespace Korvo3D {

using FPLibrary::Fix64;

namespace {

// The match's own copy of a selected character: the authored record copied by the shared
// copier, with what the hub noted on the selected record when the match was set up (who plays
// it, which costume, the move sets it loaded).
std::shared_ptr<CharacterInfo> CopyForMatch(const CharacterInfo& selected) {
    auto copy = std::make_shared<CharacterInfo>(CloneObject(selected));
    copy->playerNum = selected.playerNum;
    copy->isAlt = selected.isAlt;
    copy->selectedCostume = selected.selectedCostume;
    copy->loadedMoves = selected.loadedMoves;
    return copy;
}

// Player 2 of a mirror match wears the first alternative costume.
void DressMirrorOpponent(CharacterInfo& player2, const CharacterInfo& player1) {
    if (player2.characterName != player1.characterName || player2.alternativeCostumes.empty() ||
        player2.alternativeCostumes.front() == nullptr) {
        return;
    }
    const AltCostume& costume = *player2.alternativeCostumes.front();
    player2.isAlt = true;
    player2.selectedCostume = 0;
    player2.characterTemplateStorage = costume.characterTemplateStorage;
    if (costume.characterTemplateStorage == StorageMode::Legacy) {
        player2.characterTemplate = costume.template_;
    } else {
        player2.templateResourcePath = costume.templateResourcePath;
    }
}

ControlsScript& AddPlainFighter(SceneObject& playerObject) {
    auto& fighter = playerObject.AddComponent<ControlsScript>();
    fighter.myPhysicsScript = &playerObject.AddComponent<PhysicsScript>();
    return fighter;
}

// The objects of a match by the memory they take, so that a callback aimed at one of them or at
// a part of one (a fighter's hit reception, a base of it) is known for the match's.
class MatchObjects {
public:
    template <class T> void Add(const T* object) {
        if (object != nullptr) {
            _spans.push_back({reinterpret_cast<std::uintptr_t>(object), sizeof(T)});
        }
    }
    bool Holds(const void* target) const {
        const auto address = reinterpret_cast<std::uintptr_t>(target);
        for (const Span& span : _spans) {
            if (address >= span.start && address - span.start < span.size) {
                return true;
            }
        }
        return false;
    }

private:
    struct Span {
        std::uintptr_t start;
        std::size_t size;
    };
    std::vector<Span> _spans;
};

MatchObjects CollectMatchObjects() {
    MatchObjects objects;
    for (const ControlsScript* fighter : {Korvo::p1ControlsScript, Korvo::p2ControlsScript}) {
        if (fighter == nullptr) {
            continue;
        }
        objects.Add(fighter);
        objects.Add(fighter->myPhysicsScript);
        objects.Add(fighter->myMoveSetScript);
        objects.Add(fighter->myHitBoxesScript);
        objects.Add(fighter->legacyControl);
        objects.Add(fighter->animatorControl);
        for (const ProjectileMoveScript* projectile : fighter->projectiles) {
            objects.Add(projectile);
        }
    }
    objects.Add(Korvo::cameraScript);
    objects.Add(Korvo::battleGUI);
    for (const InstantiatedSceneObject& record : Korvo::instantiatedObjects) {
        objects.Add(record.tracker());
    }
    return objects;
}

void ForgetActions(std::vector<DelayedAction>& actions, const MatchObjects& objects) {
    std::erase_if(actions, [&objects](const DelayedAction& entry) {
        return IsMatchAction(entry.id.kind) || !entry.action.HasTarget() || objects.Holds(entry.action.target());
    });
}

bool LogMissing(bool missing, std::string_view message) {
    if (missing) {
        Log::Error(std::string(message));
    }
    return missing;
}

} // namespace

// ---- Mode starters ----

void Korvo::StartVersusSelection(GameMode mode, PlayerControl player1, PlayerControl player2, Fix64 fadeTime) {
    gameMode = mode;
    SetCPU(1, player1 == PlayerControl::Cpu);
    SetCPU(2, player2 == PlayerControl::Cpu);
    StartCharacterSelectionScreen(fadeTime);
}

void Korvo::StartPlayerVersusCpu(Fix64 fadeTime) {
    StartVersusSelection(GameMode::VersusMode, PlayerControl::Human, PlayerControl::Cpu, fadeTime);
}
void Korvo::StartPlayerVersusPlayer(Fix64 fadeTime) {
    StartVersusSelection(GameMode::VersusMode, PlayerControl::Human, PlayerControl::Human, fadeTime);
}
void Korvo::StartCpuVersusCpu(Fix64 fadeTime) {
    StartVersusSelection(GameMode::VersusMode, PlayerControl::Cpu, PlayerControl::Cpu, fadeTime);
}
void Korvo::StartTrainingMode(Fix64 fadeTime) {
    StartVersusSelection(GameMode::TrainingRoom, PlayerControl::Human, PlayerControl::Human, fadeTime);
}

void Korvo::StartStoryMode(Fix64 fadeTime) {
    player1WonLastBattle = true;
    storyMode = StoryModeInfo();
    storyMode.canFightAgainstHimself = config->storyMode && config->storyMode->canCharactersFightAgainstThemselves;
    storyMode.currentGroup = -1;
    storyMode.currentBattle = -1;
    StartVersusSelection(GameMode::StoryMode, PlayerControl::Human, PlayerControl::Cpu, fadeTime);
}

void Korvo::StartPlayerVersusCpu() {
    StartPlayerVersusCpu(config->gameGUI->screenFadeDuration);
}
void Korvo::StartPlayerVersusPlayer() {
    StartPlayerVersusPlayer(config->gameGUI->screenFadeDuration);
}
void Korvo::StartCpuVersusCpu() {
    StartCpuVersusCpu(config->gameGUI->screenFadeDuration);
}
void Korvo::StartTrainingMode() {
    StartTrainingMode(config->gameGUI->screenFadeDuration);
}
void Korvo::StartStoryMode() {
    StartStoryMode(config->gameGUI->screenFadeDuration);
}

// ---- Building and ending a match ----

void Korvo::StartGame(Fix64 fadeTime) {
    if (currentScreen != nullptr && currentScreen->hasFadeOut) {
        // The screen fades out over the first half; the build runs once it has.
        _pendingStartGameFadeTime = fadeTime / Fix64(2);
        DelayLocalAction(Action::Of<&Korvo::StartGameAfterFade>(), _pendingStartGameFadeTime);
        return;
    }
    _StartGame(fadeTime);
}

void Korvo::StartGameAfterFade() {
    _StartGame(_pendingStartGameFadeTime);
}

bool Korvo::BuildBattleGUI(Fix64 /*fadeTime*/) {
    constexpr std::string_view missing =
        "Battle GUI not found! Make sure you have set the prefab correctly in the Global Editor";
    if (LogMissing(config->gameGUI->battleGUI.empty(), missing)) {
        return false;
    }
    const auto hud = Scene::Current()->Instantiate(config->gameGUI->battleGUI, canvas);
    KorvoScreen* screen = hud ? hud.value->GetComponent<KorvoScreen>() : nullptr;
    if (LogMissing(screen == nullptr, missing)) {
        if (hud) {
            Scene::Current()->Destroy(hud.value);
        }
        return false;
    }
    battleGUI = screen;
    battleGUI->OnShow();
    return true;
}

bool Korvo::BuildStage() {
    const StageOptions& stage = *config->selectedStage;
    if (config->stageTemplateStorage == StorageMode::Legacy) {
        constexpr std::string_view missing =
            "Stage prefab not found! Make sure you have set the prefab correctly in the Global Editor.";
        return !LogMissing(stage.template_.empty() || !Scene::Current()->Instantiate(stage.template_, gameEngine),
                           missing);
    }
    constexpr std::string_view missing = "Stage prefab not found! Make sure the prefab is correctly located under the "
                                         "Resources folder and the path is written correctly.";
    return !LogMissing(stage.stageResourcePath.empty() ||
                           !Scene::Current()->Instantiate(ResourceRef{stage.stageResourcePath}, gameEngine),
                       missing);
}

void Korvo::BuildFighter(int player) {
    SceneObject& playerObject = Scene::Current()->Create(player == 1 ? "Player1" : "Player2", gameEngine);
    ControlsScript& fighter = _addFighter ? _addFighter(playerObject, player) : AddPlainFighter(playerObject);
    std::shared_ptr<CharacterInfo>& copy = player == 1 ? _player1Copy : _player2Copy;
    copy = CopyForMatch(*GetPlayer(player));
    copy->playerNum = player;
    if (player == 2) {
        DressMirrorOpponent(*copy, *GetPlayer1());
    }
    SetPlayer(player, copy.get());
    fighter.myInfo = copy.get();
    fighter.playerNum = player;
    ControlsScriptOf(player) = &fighter;
}

void Korvo::_StartGame(Fix64 fadeTime) {
    HideScreen(currentScreen);
    if (!BuildBattleGUI(fadeTime)) {
        return;
    }
    gameEngine = &Scene::Current()->Create("Game");
    cameraScript = &gameEngine->AddComponent<CameraScript>();
    cameraScript->RestoreSpeed();

    if (LogMissing(GetPlayer1() == nullptr, "No character selected for player 1.") ||
        LogMissing(GetPlayer2() == nullptr, "No character selected for player 2.") ||
        LogMissing(config->selectedStage == nullptr, "No stage selected.")) {
        return;
    }
    if (config->aiOptions->engine == AIEngine::FuzzyAI) {
        SetFuzzyAI(1, GetPlayer1());
        SetFuzzyAI(2, GetPlayer2());
    } else {
        SetRandomAI(1);
        SetRandomAI(2);
    }
    if (!BuildStage()) {
        return;
    }
    simulated.currentRound = 1;
    SetTimer(config->roundOptions->_timer);
    PauseTimer();
    // A match draws the same numbers whatever was played before it, and no rollback goes back
    // to before it was built.
    FPLibrary::FPRandom::Init();
    fluxCapacitor->savedState.reset();
    fluxCapacitor->BeginMatchHistory();

    BuildFighter(1);
    BuildFighter(2);
    p1ControlsScript->opInfo = p2ControlsScript->myInfo;
    p2ControlsScript->opInfo = p1ControlsScript->myInfo;
    // The fighters start in a running game (the last match may have been left from pause), so
    // that whatever they schedule in seconds gets its full steps.
    PauseGame(false);
    p1ControlsScript->Start();
    p2ControlsScript->Start();
}

void Korvo::EndGame() {
    if (gameEngine != nullptr) {
        ForgetMatch();
    }
    if (battleGUI != nullptr) {
        battleGUI->OnHide();
        Scene::Current()->Destroy(&battleGUI->sceneObject());
        battleGUI = nullptr;
    }
    if (gameEngine != nullptr) {
        Scene::Current()->Destroy(gameEngine);
        gameEngine = nullptr;
        // They lived under the match root.
        p1ControlsScript = p2ControlsScript = nullptr;
        cameraScript = nullptr;
    }
    // The next match takes its own digest of its definitions, even where its objects come to
    // lie at this one's addresses.
    FluxValidation::Reset();
}

void Korvo::ForgetMatch() {
    const MatchObjects objects = CollectMatchObjects();
    // Every step of the match still waiting would run on fighters that are gone, or in the
    // next match; screens' own actions stay.
    ForgetActions(delayedSynchronizedActions, objects);
    ForgetActions(delayedLocalActions, objects);
    ForEachEvent([&objects](auto& event) {
        event.RemoveWhere([&objects](const auto& handler) { return objects.Holds(handler.target()); });
    });
    for (const InstantiatedSceneObject& record : instantiatedObjects) {
        if (SceneObject* object = record.sceneObject.Get(); object != nullptr && !object->destroyed()) {
            object->scene().Destroy(object);
        }
    }
    instantiatedObjects.clear();
    for (const SceneObjectHandle& spare : spareObjects) {
        if (SceneObject* object = spare.Get()) {
            object->scene().Destroy(object);
        }
    }
    spareObjects.clear();
    if (fluxCapacitor) {
        fluxCapacitor->ForgetFramesSoFar();
    }

    simulated.gameRunning = false;
    simulated.newRoundCasted = false;
    simulated.freeCamera = false;
    simulated.freezePhysics = false;
    simulated.normalizedCam = true;
    simulated.pauseTimer = false;
    simulated.lockInputs = false;
    simulated.lockMovements = false;
    // A pause belongs to the match it was taken in.
    if (isPaused()) {
        PauseGame(false);
    }
}

void Korvo::PreloadBattle() {
    PreloadBattle(config->_preloadingTime);
}

void Korvo::PreloadBattle(Fix64 /*warmTime*/) {
    // Warming assets up is the renderer's business; here the steps keep their order and logs.
    const bool logged = config->debugOptions->preloadedObjects;
    auto step = [logged](bool enabled, std::string_view message) {
        if (enabled && logged) {
            Log::Information(std::string(message));
        }
    };
    step(config->preloadHitEffects, "Hit Effects Loaded");
    step(config->preloadStage, "Stage Loaded");
    step(config->preloadCharacter1, "Character 1 Loaded");
    step(config->preloadCharacter2, "Character 2 Loaded");
}

} // namespace Korvo3D
