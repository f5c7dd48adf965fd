#pragma once

// GlobalInfo: the one configuration asset that drives the match engine, with every option
// record it holds. The hub keeps the active instance; other code reads its options through it.

#include "definitions/AIOptions.h"
#include "definitions/BlockOptions.h"
#include "definitions/CameraOptions.h"
#include "definitions/ChallengeModeOptions.h"
#include "definitions/ComboOptions.h"
#include "definitions/DebugOptions.h"
#include "definitions/GameEnums.h"
#include "definitions/GameGUI.h"
#include "definitions/HitOptions.h"
#include "definitions/InputOptions.h"
#include "definitions/InputReferences.h"
#include "definitions/KnockDownOptions.h"
#include "definitions/LanguageOptions.h"
#include "definitions/NetworkOptions.h"
#include "definitions/RoundOptions.h"
#include "definitions/StageOptions.h"
#include "definitions/StoryMode.h"
#include "fixedmath/Fix64.h"
#include "util/FieldList.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvo3D {

struct CharacterInfo;

// The global configuration (an authored asset). Built by construction alone it holds no option
// records for rounds, camera, combos, blocks, knock-downs or hits: a usable configuration
// authors them. The match never writes it: the round and the input locks are the hub's
// simulated values. The last field is the challenge the player chose.
struct GlobalInfo {
    KORVO_ASSET;

    GlobalInfo() = default;
    GlobalInfo(const GlobalInfo&) = default;
    GlobalInfo& operator=(const GlobalInfo&) = default;
    virtual ~GlobalInfo() = default;

    float version = 0;
    std::shared_ptr<LanguageOptions> selectedLanguage;
    CharacterInfo* player1Character = nullptr;
    CharacterInfo* player2Character = nullptr;
    CharacterInfo* p1CharStorage = nullptr;
    CharacterInfo* p2CharStorage = nullptr;
    std::shared_ptr<StageOptions> selectedStage;
    StorageMode stageTemplateStorage = StorageMode::Legacy;
    StorageMode stageMusicStorage = StorageMode::Legacy;
    bool p1CPUControl = false;
    bool p2CPUControl = false;
    std::string gameName;
    std::shared_ptr<GameGUI> gameGUI;
    std::shared_ptr<StoryMode> storyMode;
    float gameSpeed = 1;
    FPLibrary::Fix64 _gameSpeed = 1;
    int executionBufferTime = 10;
    ExecutionBufferType executionBufferType = ExecutionBufferType::OnlyMoveLinks;
    int plinkingDelay = 1;
    float preloadingTime = 1;
    FPLibrary::Fix64 _preloadingTime = 1;
    bool preloadCharacter1 = true;
    bool preloadCharacter2 = true;
    bool preloadStage = true;
    bool preloadHitEffects = true;
    bool warmAllShaders = true;
    float gravity = 0.37f;
    FPLibrary::Fix64 _gravity = FPLibrary::Fix64::FromDouble(0.37);
    bool detect3D_Hits = false;
    bool runInBackground = false;
    std::vector<std::shared_ptr<LanguageOptions>> languages{std::make_shared<LanguageOptions>()};
    std::shared_ptr<CameraOptions> cameraOptions;
    std::shared_ptr<CharacterRotationOptions> characterRotationOptions;
    std::shared_ptr<RoundOptions> roundOptions;
    std::shared_ptr<BounceOptions> groundBounceOptions;
    std::shared_ptr<BounceOptions> wallBounceOptions;
    std::shared_ptr<CounterHitOptions> counterHitOptions;
    std::shared_ptr<ComboOptions> comboOptions;
    std::shared_ptr<BlockOptions> blockOptions;
    std::shared_ptr<KnockDownOptions> knockDownOptions;
    std::shared_ptr<HitOptions> hitOptions;
    std::vector<std::shared_ptr<InputReferences>> player1_Inputs;
    std::vector<std::shared_ptr<InputReferences>> player2_Inputs;
    std::shared_ptr<InputOptions> inputOptions = std::make_shared<InputOptions>();
    std::vector<std::shared_ptr<StageOptions>> stages;
    // Indexes into this list identify characters everywhere (story mode, selection lists).
    std::vector<CharacterInfo*> characters;
    std::shared_ptr<DebugOptions> debugOptions = std::make_shared<DebugOptions>();
    std::shared_ptr<TrainingModeOptions> trainingModeOptions = std::make_shared<TrainingModeOptions>();
    std::vector<std::shared_ptr<ChallengeModeOptions>> challengeModeOptions;
    std::shared_ptr<AIOptions> aiOptions = std::make_shared<AIOptions>();
    std::shared_ptr<NetworkOptions> networkOptions = std::make_shared<NetworkOptions>();
    bool music = true;
    float musicVolume = 1;
    bool soundfx = true;
    float soundfxVolume = 1;
    int selectedChallenge = 0;

    // Repairs the story-mode lists after characters or stages were added or removed: indexes of
    // missing characters are dropped (with their stories), selectable characters without a
    // story get an empty one, and every story is checked with ValidateCharacterStory.
    virtual void ValidateStoryModeInformation();
    // Drops battles against missing characters and stage indexes of missing stages; a battle
    // left without stages gets stage (its index mod the number of stages) when stages exist.
    // A null story is left alone.
    virtual void ValidateCharacterStory(CharacterStory* story);
};

KORVO_RECORD_TYPE(GlobalInfo);
KORVO_FIELDS(GlobalInfo) {
    KORVO_FIELD(version);
    KORVO_FIELD(selectedLanguage);
    KORVO_FIELD(player1Character);
    KORVO_FIELD(player2Character);
    KORVO_FIELD(p1CharStorage);
    KORVO_FIELD(p2CharStorage);
    KORVO_FIELD(selectedStage);
    KORVO_FIELD(stageTemplateStorage);
    KORVO_FIELD(stageMusicStorage);
    KORVO_FIELD(p1CPUControl);
    KORVO_FIELD(p2CPUControl);
    KORVO_FIELD(gameName);
    KORVO_FIELD(gameGUI);
    KORVO_FIELD(storyMode);
    KORVO_FIELD(gameSpeed);
    KORVO_FIELD(_gameSpeed);
    KORVO_FIELD(executionBufferTime);
    KORVO_FIELD(executionBufferType);
    KORVO_FIELD(plinkingDelay);
    KORVO_FIELD(preloadingTime);
    KORVO_FIELD(_preloadingTime);
    KORVO_FIELD(preloadCharacter1);
    KORVO_FIELD(preloadCharacter2);
    KORVO_FIELD(preloadStage);
    KORVO_FIELD(preloadHitEffects);
    KORVO_FIELD(warmAllShaders);
    KORVO_FIELD(gravity);
    KORVO_FIELD(_gravity);
    KORVO_FIELD(detect3D_Hits);
    KORVO_FIELD(runInBackground);
    KORVO_FIELD(languages);
    KORVO_FIELD(cameraOptions);
    KORVO_FIELD(characterRotationOptions);
    KORVO_FIELD(roundOptions);
    KORVO_FIELD(groundBounceOptions);
    KORVO_FIELD(wallBounceOptions);
    KORVO_FIELD(counterHitOptions);
    KORVO_FIELD(comboOptions);
    KORVO_FIELD(blockOptions);
    KORVO_FIELD(knockDownOptions);
    KORVO_FIELD(hitOptions);
    KORVO_FIELD(player1_Inputs);
    KORVO_FIELD(player2_Inputs);
    KORVO_FIELD(inputOptions);
    KORVO_FIELD(stages);
    KORVO_FIELD(characters);
    KORVO_FIELD(debugOptions);
    KORVO_FIELD(trainingModeOptions);
    KORVO_FIELD(challengeModeOptions);
    KORVO_FIELD(aiOptions);
    KORVO_FIELD(networkOptions);
    KORVO_FIELD(music);
    KORVO_FIELD(musicVolume);
    KORVO_FIELD(soundfx);
    KORVO_FIELD(soundfxVolume);
    KORVO_FIELD(selectedChallenge);
}

} // namespace Korvo3D
