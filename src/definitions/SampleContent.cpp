/*
 * Builds a content pack in code: the global settings first, then the stages, then the characters
 * with their moves, each added to the pack under a name of its own. The objects refer to each
 * other partly by raw pointer, so the local shared pointers keep them alive until they are handed
 * to the pack. Only when all values are set does SyncTwins run over every entry and derive the
 * fixed-point numbers from the floats.
 */
#include "definitions/SampleContent.h"

#include "definitions/AIOptions.h"
#include "definitions/CharacterInfo.h"
#include "definitions/ContentPack.h"
#include "definitions/ContentText.h"
#include "definitions/FrameLink.h"
#include "definitions/GlobalInfo.h"
#include "definitions/Hit.h"
#include "definitions/MoveInfo.h"
#include "definitions/RecordWalk.h"

#include <charconv>
#include <string>

namespace Korvo3D {

namespace {

using FPLibrary::Fix64;

// Goes through decimal text to drop the digits that widening a float adds: 0.1f becomes about
// 0.1000000015 as a double, but its shortest text, 0.1, parses to the double nearest 0.1. The cast
// back to float loses nothing, because such a value came from a float.
Fix64 FromShortest(double value, bool isFloat) {
    const std::string text =
        isFloat ? ContentText::ShortestFloat(static_cast<float>(value)) : ContentText::ShortestDouble(value);
    double parsed = 0;
    std::from_chars(text.data(), text.data() + text.size(), parsed);
    return Fix64::FromDouble(parsed);
}

std::shared_ptr<GlobalInfo> BuildGlobal() {
    auto config = std::make_shared<GlobalInfo>();
    config->gameName = "Korvo";
    // The first language, inputOptions and aiOptions are used without being made here, so a
    // default GlobalInfo must already hold them.
    config->languages[0]->defaultSelection = true;
    config->gameGUI = std::make_shared<GameGUI>();
    config->storyMode = std::make_shared<StoryMode>();
    config->cameraOptions = std::make_shared<CameraOptions>();
    config->characterRotationOptions = std::make_shared<CharacterRotationOptions>();
    config->roundOptions = std::make_shared<RoundOptions>();
    config->groundBounceOptions = std::make_shared<BounceOptions>();
    config->wallBounceOptions = std::make_shared<BounceOptions>();
    config->counterHitOptions = std::make_shared<CounterHitOptions>();
    config->comboOptions = std::make_shared<ComboOptions>();
    config->blockOptions = std::make_shared<BlockOptions>();
    config->blockOptions->blockType = BlockType::HoldBack;
    config->blockOptions->blockHitEffects = std::make_shared<HitTypeOptions>();
    // A reference to the config's own member, so the loop below fills the options the config
    // holds. Each kind gets a separate object, so that editing one leaves the others alone.
    auto& knockDowns = config->knockDownOptions = std::make_shared<KnockDownOptions>();
    for (auto* kind : {&knockDowns->air, &knockDowns->high, &knockDowns->highLow, &knockDowns->sweep,
                       &knockDowns->crumple, &knockDowns->wallbounce}) {
        *kind = std::make_shared<SubKnockdownOptions>();
    }
    config->hitOptions = std::make_shared<HitOptions>();
    config->hitOptions->weakHit = std::make_shared<HitTypeOptions>();
    config->inputOptions->confirmButton = ButtonPress::Button1;
    config->inputOptions->cancelButton = ButtonPress::Button2;
    auto normal = std::make_shared<AIDifficultySettings>();
    normal->difficultyLevel = AIDifficultyLevel::Normal;
    config->aiOptions->difficultySettings = {normal};
    return config;
}

std::shared_ptr<MoveInfo> BuildMove(const std::string& name, int hits) {
    auto move = std::make_shared<MoveInfo>();
    move->moveName = name;
    move->totalFrames = 20;
    for (int h = 0; h < hits; ++h) {
        auto hit = std::make_shared<Hit>();
        // The windows follow one another: frames 4 to 6 for the first hit, 7 to 9 for the second.
        // The fifth, 16 to 18, is the last to end within the 20 frames.
        hit->activeFramesBegin = 4 + h * 3;
        hit->activeFramesEnds = 6 + h * 3;
        hit->damageOnHit = 12.5f;
        move->hits.push_back(hit);
    }
    return move;
}

} // namespace

void SampleContent::SyncTwins(const RecordType& type, void* record) {
    WalkRecords(type, record, [](const RecordType& nestedType, const void* nested, const std::string&) {
        // The walk hands out const records, but the twins are written in place. Only Fix64 values
        // change, never a list or a held record, so the walk itself is not disturbed.
        auto* target = const_cast<void*>(nested);
        for (const TwinFields& twin : nestedType.twins) {
            const FieldInfo& fixed = nestedType.fields[twin.fixedField];
            const FieldInfo& source = nestedType.fields[twin.floatField];
            if (fixed.type->kind != ValueKind::Fix64) {
                continue; // vectors and rectangles are authored raw
            }
            // Finish pairs a Fix64 with a Float or a Double only, so these two reads cover each
            // case.
            const bool isFloat = source.type->kind == ValueKind::Float;
            const double value = isFloat ? static_cast<double>(*static_cast<const float*>(source.access->Get(target)))
                                         : *static_cast<const double*>(source.access->Get(target));
            *static_cast<Fix64*>(fixed.access->Get(target)) = FromShortest(value, isFloat);
        }
    });
}

std::unique_ptr<ContentPack> SampleContent::Build(const SampleContentSize& size) {
    auto pack = std::make_unique<ContentPack>();
    const auto config = BuildGlobal();
    pack->Add<GlobalInfo>("global", config);

    for (int s = 0; s < size.stages; ++s) {
        auto stage = std::make_shared<StageOptions>();
        stage->stageName = "Stage " + std::to_string(s + 1);
        stage->template_.path = "stages/stage_" + std::to_string(s + 1);
        config->stages.push_back(stage);
        pack->Add<StageOptions>("stage_" + std::to_string(s + 1), stage);
    }

    for (int c = 0; c < size.characters; ++c) {
        const std::string name = "boxer_" + std::to_string(c + 1);
        auto character = std::make_shared<CharacterInfo>();
        character->characterName = "Boxer " + std::to_string(c + 1);
        character->physics = std::make_shared<PhysicsData>();
        character->headLook = std::make_shared<HeadLook>();
        character->customControls = std::make_shared<CustomControls>();
        auto moveSet = std::make_shared<MoveSetData>();
        character->moves.push_back(moveSet);

        // Owns the moves while the character is built, since the move set is given only raw
        // pointers.
        std::vector<std::shared_ptr<MoveInfo>> moves;
        for (int m = 0; m < size.movesPerCharacter; ++m) {
            moves.push_back(BuildMove("move_" + std::to_string(m + 1), size.hitsPerMove));
            moveSet->attackMoves.push_back(moves.back().get());
        }
        // Each move may be cancelled into the next one, the last into the first: a cycle.
        for (std::size_t m = 0; m < moves.size(); ++m) {
            auto link = std::make_shared<FrameLink>();
            // Runs after all the moves exist, since each needs its successor's address. Three
            // moves link 0 to 1, 1 to 2 and 2 to 0; a single move links to itself, and with none
            // the modulo is never reached.
            link->linkableMoves.push_back(moves[(m + 1) % moves.size()].get());
            moves[m]->frameLinks.push_back(link);
        }
        // The moves before the first round and after a won match, without hits.
        const auto intro = BuildMove("intro", 0);
        const auto outro = BuildMove("outro", 0);
        moveSet->cinematicIntro = intro.get();
        moveSet->cinematicOutro = outro.get();
        // Added only after the linking loop, so these two stay out of the cycle but still get pack
        // entries below.
        moves.push_back(intro);
        moves.push_back(outro);
        config->characters.push_back(character.get());
        // The index counts from 0 while the names count from 1, so index 0 stands for boxer_1.
        config->storyMode->selectableCharactersInStoryMode.push_back(c);
        config->storyMode->selectableCharactersInVersusMode.push_back(c);
        pack->Add<CharacterInfo>(name, character);
        // The character's name is part of the key, as in boxer_1/move_1, because every character
        // uses the same move names.
        for (std::size_t m = 0; m < moves.size(); ++m) {
            pack->Add<MoveInfo>(name + "/" + moves[m]->moveName, moves[m]);
        }
    }
    config->ValidateStoryModeInformation();

    // Comes last because a float changed afterwards would no longer match its twin. Every entry is
    // walked as a root, since a walk does not follow assets or records with files of their own.
    for (const ContentPack::Entry& entry : pack->Entries()) {
        SyncTwins(entry.kind->type(), entry.object.get());
    }
    return pack;
}

} // namespace Korvo3D
