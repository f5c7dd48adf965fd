// The default content pack as the game ships it: it loads, validates and carries fresh bakes;
// its files are in the canonical form; its maps and frame data make sense for boxing; and the
// hub starts a match from it alone.

#include "animation/AnimationFormat.h"
#include "animation/ContentBakes.h"
#include "animation/SkeletonHitBoxes.h"
#include "definitions/BasicMoves.h"
#include "definitions/CharacterInfo.h"
#include "definitions/ContentPack.h"
#include "definitions/ContentValidator.h"
#include "definitions/GlobalInfo.h"
#include "definitions/MoveInfo.h"
#include "host/InputMap.h"
#include "input/AuthoredBindings.h"
#include "support/HubWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;
using FPLibrary::FPVector;

const std::filesystem::path kPack = std::filesystem::path(KORVO_SOURCE_DIR) / "content";

// Puts errors before warnings, one message to a line. A report with neither gives an empty string.
std::string Messages(const ContentReport& report) {
    std::string text;
    for (const auto& list : {report.errors, report.warnings}) {
        for (const auto& message : list) {
            text += message.ToString() + "\n";
        }
    }
    return text;
}

// Binary mode keeps line endings as they are on disk, so texts can be compared byte for byte. A
// file that cannot be opened gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pack loaded once, with its bakes attached, as the game would hold it.
class DefaultPackTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The load report is copied even when no pack
    // came out, so that SetUp can print why. Bakes are attached only to a pack that exists;
    // without one, bakeReport is not made, and SetUp keeps the tests from reaching it.
    static void SetUpTestSuite() {
        auto loaded = ContentPack::Load(kPack);
        loadReport = new ContentReport(loaded.report);
        // Ownership passes from the load result to the static pointer, which holds the pack until
        // TearDownTestSuite deletes it.
        pack = loaded.pack.release();
        if (pack != nullptr) {
            bakeReport = new ContentReport(ContentBakes::Attach(*pack, kPack));
        }
    }
    static void TearDownTestSuite() {
        delete pack;
        delete loadReport;
        delete bakeReport;
        pack = nullptr;
    }
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use pack without
    // checking it again.
    void SetUp() override { ASSERT_NE(pack, nullptr) << Messages(*loadReport); }

    // Builds the move's id from the boxer's own id, so ada and jab give "ada/jab". The boxer must
    // be an object of this pack, because its entry is looked up by address. The result refers to
    // the pack's own move, which lets linksTo compare addresses.
    static MoveInfo& Move(const CharacterInfo& boxer, const std::string& name) {
        const ContentPack::Entry* entry = pack->EntryOf(&boxer);
        MoveInfo* move = pack->Find<MoveInfo>(entry->id + "/" + name);
        EXPECT_NE(move, nullptr) << entry->id << "/" << name;
        return *move;
    }
    static CharacterInfo& Boxer(const std::string& id) { return *pack->Find<CharacterInfo>(id); }

    // Static because GoogleTest makes a new fixture object for each test, while the loaded pack
    // has to last through all of them.
    static ContentPack* pack;
    static ContentReport* loadReport;
    static ContentReport* bakeReport;
};
ContentPack* DefaultPackTest::pack = nullptr;
ContentReport* DefaultPackTest::loadReport = nullptr;
ContentReport* DefaultPackTest::bakeReport = nullptr;

// The last part of the move ids. A name added here must exist for each boxer and meet all the
// rules of the loops over this list, such as one hit with two hurt boxes.
const char* const kAttacks[] = {"jab",      "cross",     "lead_hook",     "rear_hook",
                                "uppercut", "body_blow", "crouching_jab", "knockout"};

// Where a region of a frame is, relative to the root.
FPVector At(const AnimationMap& frame, BodyPart part) {
    // The first region with this body part wins. A missing one marks the test as failed but still
    // returns a default vector, since a fatal assertion cannot be used in a function that returns
    // a value.
    for (const auto& map : frame.hitBoxMaps) {
        if (map->bodyPart == part) {
            return map->mappedPosition;
        }
    }
    ADD_FAILURE() << "no region for body part " << static_cast<int>(part);
    return {};
}

// How far the fist is in front of the foremost of the head and the torso, in the facing
// direction (+x for a fighter on the left, as the maps are baked).
double Lead(const AnimationMap& frame, BodyPart fist) {
    // With the head at 0.1, the upper torso at 0.3 and the lower torso at 0.2, a fist at 1.9 leads
    // by 1.9 - 0.3 = 1.6. The result is negative when the fist is behind the foremost of them.
    const Fix64 body =
        std::max({At(frame, BodyPart::head).x, At(frame, BodyPart::upperTorso).x, At(frame, BodyPart::lowerTorso).x});
    return (At(frame, fist).x - body).AsDouble();
}

TEST_F(DefaultPackTest, LoadsValidatesAndEveryBakeIsFresh) {
    // Warnings fail the test just as errors do, here and in the two checks that follow.
    EXPECT_TRUE(loadReport->errors.empty() && loadReport->warnings.empty()) << Messages(*loadReport);
    EXPECT_TRUE(bakeReport->errors.empty() && bakeReport->warnings.empty()) << Messages(*bakeReport);
    const ContentReport checks = ContentValidator::Validate(*pack);
    EXPECT_TRUE(checks.errors.empty() && checks.warnings.empty()) << Messages(checks);
    const ContentSummary summary = ContentValidator::Summarize(*pack);
    EXPECT_GE(summary.characters, 2);
    EXPECT_GE(summary.stages, 1);
}

TEST_F(DefaultPackTest, AssetFilesAreWrittenAsTheWriterWritesThem) {
    // A pristine load: the attached maps are no part of the asset files.
    auto fresh = ContentPack::Load(kPack);
    ASSERT_TRUE(fresh.pack);
    for (const ContentPack::Entry& entry : fresh.pack->Entries()) {
        ContentReport report;
        // The whole text must match, so a difference in spacing alone fails. The loop continues
        // after a mismatch and names each such file in one run.
        EXPECT_EQ(fresh.pack->Serialize(entry, report), ReadText(kPack / entry.file))
            << entry.file << " is not in the canonical form: run korvo-content format content";
    }
}

TEST_F(DefaultPackTest, EveryClipPlayedHasAMapLongEnoughForItsMove) {
    for (CharacterInfo* boxer : pack->All<CharacterInfo>()) {
        EXPECT_TRUE(boxer->useAnimationMaps) << boxer->characterName;
        ASSERT_EQ(boxer->moves.size(), 1u) << "one stance";
        const MoveSetData& stance = *boxer->moves[0];
        // Steps through the enum by number, from 0 up to and including StandUpFromGroundBounce.
        // This relies on the values having no gaps; one added after that name would not be
        // visited.
        for (int reference = 0; reference <= static_cast<int>(BasicMoveReference::StandUpFromGroundBounce);
             ++reference) {
            const BasicMoveInfo& basic = *stance.basicMoves->Get(static_cast<BasicMoveReference>(reference));
            // The clips are separate fields while the maps are an array, so this lines them up:
            // clips[0] belongs to animMap[0], and so on to index 5.
            const ResourceRef* clips[] = {&basic.clip1, &basic.clip2, &basic.clip3,
                                          &basic.clip4, &basic.clip5, &basic.clip6};
            for (std::size_t n = 0; n < 6; ++n) {
                const bool played = !clips[n]->empty();
                // A null map and a map without frames both count as not mapped.
                const bool mapped = basic.animMap[n] && !basic.animMap[n]->animationMaps.empty();
                // Equality checks both directions: a clip without a map fails, and so does a map
                // left behind without a clip.
                EXPECT_EQ(played, mapped) << boxer->characterName << " basic move " << reference << " clip " << n + 1;
            }
        }
        // A copy, so that the intro and outro can be appended for the loop without changing the
        // stance in the shared pack.
        std::vector<MoveInfo*> moves = stance.attackMoves;
        moves.push_back(stance.cinematicIntro);
        moves.push_back(stance.cinematicOutro);
        for (const MoveInfo* move : moves) {
            ASSERT_NE(move, nullptr);
            ASSERT_TRUE(move->animMap) << move->moveName;
            EXPECT_EQ(move->animMap->clip, move->animationClip) << move->moveName;
            // Frames are indexed from 0, so a move of 17 frames needs maps 0 to 16. A longer map
            // is accepted.
            EXPECT_GE(static_cast<int>(move->animMap->animationMaps.size()), move->totalFrames) << move->moveName;
        }
    }
}

TEST_F(DefaultPackTest, EveryPunchReachesForwardOnlyAtItsActiveFrames) {
    for (CharacterInfo* boxer : pack->All<CharacterInfo>()) {
        for (const char* name : kAttacks) {
            const MoveInfo& move = Move(*boxer, name);
            const auto& frames = move.animMap->animationMaps;
            // Exactly one hit, which is what the other tests rely on when they read hits[0].
            ASSERT_EQ(move.hits.size(), 1u) << name;
            const Hit& hit = *move.hits[0];
            // The glove strikes, and the forearm behind it for punches thrown at point-blank.
            ASSERT_EQ(hit.hurtBoxes.size(), 2u) << name;
            // Order matters: the fist is expected first and its forearm second.
            const BodyPart fist = hit.hurtBoxes[0]->bodyPart;
            EXPECT_TRUE(fist == BodyPart::leftHand || fist == BodyPart::rightHand) << name;
            const BodyPart forearm = fist == BodyPart::leftHand ? BodyPart::leftForearm : BodyPart::rightForearm;
            EXPECT_EQ(hit.hurtBoxes[1]->bodyPart, forearm) << name << ": the forearm of the punching hand";
            EXPECT_LT(Lead(*frames[0], fist), 1.3) << boxer->characterName << " " << name << " starts in guard";
            // Both ends are included, and the frame numbers index the map directly. A hit active
            // from 6 to 8 checks three poses.
            for (int f = hit.activeFramesBegin; f <= hit.activeFramesEnds; ++f) {
                EXPECT_GT(Lead(*frames[static_cast<std::size_t>(f)], fist), 1.6)
                    << boxer->characterName << " " << name << " frame " << f;
            }
            // The limits leave a gap between guard, below 1.3, and a strike, above 1.6. Poses
            // between the first frame, the active frames and the last are not checked, as the arm
            // has to cross that gap there.
            EXPECT_LT(Lead(*frames.back(), fist), 1.3) << boxer->characterName << " " << name << " ends in guard";
        }
    }
}

TEST_F(DefaultPackTest, AJabArrivesAtTheHeightOfAStandingHead) {
    for (CharacterInfo* boxer : pack->All<CharacterInfo>()) {
        const MoveInfo& jab = Move(*boxer, "jab");
        const auto& frames = jab.animMap->animationMaps;
        const Fix64 head = At(*frames[0], BodyPart::head).y;
        // Compares the left fist on the first active frame with the head's height on frame 0 of
        // the same map, so each boxer is measured against their own standing height. The limit
        // below is 0.5 + 0.35 = 0.85, up or down.
        const Fix64 fist = At(*frames[static_cast<std::size_t>(jab.hits[0]->activeFramesBegin)], BodyPart::leftHand).y;
        // Within reach of the head region (0.5) and the glove (0.35).
        EXPECT_LT(FPLibrary::FPMath::Abs(fist - head).AsDouble(), 0.85) << boxer->characterName;
    }
}

TEST_F(DefaultPackTest, FrameDataReadsLikeBoxing) {
    for (CharacterInfo* boxer : pack->All<CharacterInfo>()) {
        // Adds the boxer's name to failures in this pass, which the comparisons of startup and
        // damage do not print themselves.
        SCOPED_TRACE(boxer->characterName);
        const auto startup = [&](const char* name) { return Move(*boxer, name).startUpFrames; };
        const auto damage = [&](const char* name) { return Move(*boxer, name).hits[0]->_damageOnHit; };
        EXPECT_LT(startup("crouching_jab"), startup("cross"));
        EXPECT_LT(startup("jab"), startup("cross"));
        EXPECT_LT(startup("cross"), startup("lead_hook"));
        // The two hooks may start equally fast; the other steps in this chain must be strictly
        // slower. The damage of the two hooks is not compared with each other.
        EXPECT_LE(startup("lead_hook"), startup("rear_hook"));
        EXPECT_LT(startup("rear_hook"), startup("uppercut"));
        EXPECT_LT(startup("uppercut"), startup("knockout"));
        EXPECT_LT(damage("jab"), damage("cross"));
        EXPECT_LT(damage("cross"), damage("lead_hook"));
        EXPECT_LT(damage("rear_hook"), damage("uppercut"));
        EXPECT_LT(damage("uppercut"), damage("knockout"));
        for (const char* name : kAttacks) {
            const MoveInfo& move = Move(*boxer, name);
            const Hit& hit = *move.hits[0];
            // The extra frame is frame 0, before startup is counted. With startup 5, active 3 and
            // recovery 8 the total is 17: frames 0 to 5 come before the hit, 6 to 8 are active and
            // 9 to 16 recover.
            EXPECT_EQ(move.totalFrames, move.startUpFrames + move.activeFrames + move.recoveryFrames + 1) << name;
            EXPECT_EQ(hit.activeFramesBegin, move.startUpFrames + 1) << name << ": the engine's first active frame";
            EXPECT_EQ(hit.activeFramesEnds, move.startUpFrames + move.activeFrames) << name;
            // One damage type for all attacks keeps the damage numbers compared above in the same
            // unit.
            EXPECT_EQ(hit.damageType, DamageType::Points) << name;
            EXPECT_GT(hit._hitStunOnHit, hit._hitStunOnBlock) << name << ": better on hit than on block";
            EXPECT_GT(hit._damageOnHit, hit._damageOnBlock) << name;
            const bool knocksDown = std::string(name) == "knockout";
            // Comparing the two truth values checks both ways: knockout must be a high knockdown,
            // and no other attack in the list may be one.
            EXPECT_EQ(hit.hitType == HitType::HighKnockdown, knocksDown) << name << ": only the heavy punch drops";
        }
        EXPECT_EQ(Move(*boxer, "body_blow").hits[0]->hitType, HitType::Low);
        EXPECT_GT(Move(*boxer, "knockout")._gaugeRequired, Fix64::Zero) << "the heavy punch costs gauge";
        // jab -> cross -> lead hook, on hit or block.
        const auto linksTo = [&](const char* from, const char* to) {
            // A single link that contains the target is enough. Moves are compared by address, so
            // the link must point at the same object that Move finds in the pack.
            for (const auto& link : Move(*boxer, from).frameLinks) {
                const auto& moves = link->linkableMoves;
                if (std::find(moves.begin(), moves.end(), &Move(*boxer, to)) != moves.end()) {
                    return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(linksTo("jab", "cross"));
        EXPECT_TRUE(linksTo("cross", "lead_hook"));
    }
}

TEST_F(DefaultPackTest, TheStylesDiffer) {
    const CharacterInfo& outBoxer = Boxer("ada");
    const CharacterInfo& slugger = Boxer("bruno");
    // The furthest the left hand gets from the root over the whole jab. Unlike Lead, it does not
    // subtract the body, so a lean forward counts as reach. Starting from 0 means a hand that
    // stays behind the root gives 0.
    const auto reach = [&](const CharacterInfo& boxer) {
        const MoveInfo& jab = Move(boxer, "jab");
        double best = 0;
        for (const auto& frame : jab.animMap->animationMaps) {
            best = std::max(best, At(*frame, BodyPart::leftHand).x.AsDouble());
        }
        return best;
    };
    // The margin asks for a clear difference: 2.4 against 2.0 passes, 2.2 against 2.0 does not.
    EXPECT_GT(reach(outBoxer), reach(slugger) + 0.3) << "the out-boxer's jab reaches further";
    // The rest of the trade: the out-boxer moves faster and jabs sooner, but is lighter, has less
    // life and does less damage with the cross.
    EXPECT_GT(outBoxer.physics->_moveForwardSpeed, slugger.physics->_moveForwardSpeed);
    EXPECT_LT(outBoxer.physics->_weight, slugger.physics->_weight);
    EXPECT_LT(outBoxer.lifePoints, slugger.lifePoints);
    EXPECT_LT(Move(outBoxer, "jab").startUpFrames, Move(slugger, "jab").startUpFrames);
    EXPECT_LT(Move(outBoxer, "cross").hits[0]->_damageOnHit, Move(slugger, "cross").hits[0]->_damageOnHit);
    // The swarmer reaches least and must close, where her hooks and body blows hit hardest.
    const CharacterInfo& swarmer = Boxer("mika");
    EXPECT_LT(reach(swarmer), reach(slugger));
    // The two checks use different opponents: damage must be above the out-boxer's, startup below
    // the slugger's.
    for (const char* inside : {"lead_hook", "rear_hook", "body_blow"}) {
        EXPECT_GT(Move(swarmer, inside).hits[0]->_damageOnHit, Move(outBoxer, inside).hits[0]->_damageOnHit) << inside;
        EXPECT_LT(Move(swarmer, inside).startUpFrames, Move(slugger, inside).startUpFrames) << inside;
    }
}

TEST_F(DefaultPackTest, HitBoxesComeFromTheSkeletonAndEveryFistIsAmongThem) {
    const std::string text = ReadText(kPack / "skeletons/boxer.json");
    const auto skeleton = AnimationFormat::ReadSkeleton(text, "content/skeletons/boxer.json");
    // The value is read through below, so a skeleton that did not parse has to end the test here.
    ASSERT_TRUE(skeleton.ok()) << skeleton.errors.front();
    std::set<BodyPart> struck;
    std::set<BodyPart> tracked;
    // Sorts the boxes into two sets: tracked holds each body part that has a box, struck just
    // those whose box has a collider.
    for (const auto& box : SkeletonHitBoxes::Build(*skeleton.value)) {
        tracked.insert(box->bodyPart);
        if (box->collisionType != CollisionType::noCollider) {
            struck.insert(box->bodyPart);
        }
    }
    // An exact match, so an extra region that can be struck fails as well as a missing one. Hands
    // and forearms are therefore tracked without being struck.
    EXPECT_EQ(struck, (std::set<BodyPart>{BodyPart::head, BodyPart::upperTorso, BodyPart::lowerTorso}));
    for (MoveInfo* move : pack->All<MoveInfo>()) {
        for (const auto& hit : move->hits) {
            for (const auto& hurt : hit->hurtBoxes) {
                // A hurt box needs a tracked body part to follow; without one the punch would have
                // no position from the skeleton.
                EXPECT_TRUE(tracked.contains(hurt->bodyPart)) << move->moveName;
            }
        }
    }
}

TEST_F(DefaultPackTest, BothPlayersBindEveryInputToHostKeysAndTheirOwnPad) {
    const GlobalInfo& config = *pack->Global();
    for (const auto* inputs : {&config.player1_Inputs, &config.player2_Inputs}) {
        // A new map for each player, so the bindings of one cannot affect whether those of the
        // other are accepted.
        InputMap map;
        for (const InputBinding& binding : AuthoredBindings(*inputs)) {
            std::string error;
            EXPECT_TRUE(map.TryBind(binding, error)) << error;
            // One gamepad name among the positive ones is enough, either a button or a name that
            // StickOf recognises; the others may be keys.
            const bool pad = std::any_of(binding.positive.begin(), binding.positive.end(), [](const std::string& name) {
                return name.starts_with("joystick button") || !InputMap::StickOf(name).empty();
            });
            EXPECT_TRUE(pad) << binding.name << " has a gamepad button or stick";
        }
        std::set<ButtonPress> buttons;
        for (const auto& reference : *inputs) {
            buttons.insert(reference->engineRelatedButton);
        }
        // The set must hold exactly these seven. Repeats collapse in a set, so this checks which
        // buttons are covered, not how many inputs lead to each.
        EXPECT_EQ(buttons, (std::set<ButtonPress>{ButtonPress::Forward, ButtonPress::Up, ButtonPress::Button1,
                                                  ButtonPress::Button2, ButtonPress::Button3, ButtonPress::Button4,
                                                  ButtonPress::Start}));
    }
}

TEST_F(DefaultPackTest, TheHubStartsAMatchFromThePackAlone) {
    testing::HubWorld world;
    // The pack's own global settings take the place of a config built by hand, so the paths,
    // characters and stages below all come from the content files.
    world.config = pack->FindShared<GlobalInfo>("global");
    GlobalInfo& config = *world.config;
    // The host's templates stand in for the screens and stages the pack names.
    auto hud = std::make_shared<SceneTemplate>();
    hud->name = "Battle";
    hud->AddComponent(*world.hudPrototype);
    // Templates are registered under the paths the pack gives, before the hub is created, so that
    // a lookup by those paths finds them.
    world.registry.Register<SceneTemplate>(config.gameGUI->battleGUI.path, hud);
    auto intro = std::make_shared<SceneTemplate>();
    intro->name = "Intro";
    intro->AddComponent(KorvoScreen());
    world.registry.Register<SceneTemplate>(config.gameGUI->introScreen.path, intro);
    // Registers each stage, and below each character, not just the ones chosen for this match, so
    // the choice can change without touching the setup.
    for (const auto& stage : config.stages) {
        auto scene = std::make_shared<SceneTemplate>();
        scene->name = stage->stageName;
        world.registry.Register<SceneTemplate>(stage->template_.path, scene);
    }
    for (const auto& character : config.characters) {
        auto model = std::make_shared<SceneTemplate>();
        model->name = character->characterName;
        world.registry.Register<SceneTemplate>(character->characterTemplate.path, model);
    }
    world.CreateHub();
    const std::function<void(CharacterInfo*, CharacterInfo*, StageOptions*)> hudListens = [](auto*, auto*, auto*) {};
    Korvo::OnGameBegin.Add(Delegate<void(CharacterInfo*, CharacterInfo*, StageOptions*)>::Of(hudListens));
    // Needs at least two characters and one stage in the config. The choices must be made before
    // StartGame, which takes no fighter or stage itself.
    config.player1Character = config.characters[0];
    config.player2Character = config.characters[1];
    config.selectedStage = config.stages[0];
    Korvo::StartGame(0);

    // Fatal checks, because the lines below read through these pointers. What follows is the state
    // right after the start: full life for both, a full clock and round 1.
    ASSERT_NE(Korvo::battleGUI, nullptr);
    ASSERT_NE(Korvo::GetPlayer1(), nullptr);
    EXPECT_EQ(Korvo::GetPlayer1()->characterName, config.characters[0]->characterName);
    EXPECT_EQ(Korvo::p1ControlsScript->currentLifePoints, Fix64(config.characters[0]->lifePoints));
    EXPECT_EQ(Korvo::p2ControlsScript->currentLifePoints, Fix64(config.characters[1]->lifePoints));
    EXPECT_EQ(Korvo::GetTimer(), config.roundOptions->_timer);
    EXPECT_EQ(Korvo::simulated.currentRound, 1);

    // The test reports both fighters as started and marks their intros as played, so the round can
    // be cast without playing the intros through.
    Korvo::OnFighterStarted(1);
    Korvo::OnFighterStarted(2);
    world.fighter(1).introPlayed = true;
    world.fighter(2).introPlayed = true;
    Korvo::CastNewRound();
    world.Step(180);
    EXPECT_TRUE(Korvo::simulated.gameRunning);
    // Asks just for less time than at the start, so the test does not depend on how many of the
    // 180 steps pass before the clock begins to run.
    EXPECT_LT(Korvo::GetTimer(), config.roundOptions->_timer) << "the round clock runs";
    for (const auto& message : world.log.messages()) {
        // Warnings are allowed here; one error logged during setup or play fails the test.
        EXPECT_NE(message.level, LogLevel::Error) << message.text;
    }
    // The match is kept in static members of Korvo, which outlive this test, so it is ended while
    // the world it runs in still exists.
    Korvo::EndGame();
}

} // namespace
} // namespace Korvo3D
