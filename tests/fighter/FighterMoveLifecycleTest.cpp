// How moves begin and end on real boxers: the introduction that starts the round, moves a link
// starts on its own, a buffered move after the hit that ends the move it waited on, and which
// moves an air recovery allows.

#include "BoxerFight.h"
#include "definitions/ComboOptions.h"
#include "definitions/FrameLink.h"
#include "definitions/Hit.h"

namespace Korvo3D::testing {
namespace {

using Moves = BoxerFight;

const Fix64 kJabRange = Fix64::FromDouble(3.2);

TEST_F(Moves, AnIntroOfAnyNamePlaysOnceAndTheRoundBegins) {
    TestBoxer ada(PackCharacter("ada"));
    MoveInfo& intro = ada.Copy(*ada.FirstStance().cinematicIntro);
    intro.moveName = "Ada Walks In";
    ada.FirstStance().cinematicIntro = &intro;
    int introsPlayed = 0;
    const Listening<MoveInfo*, CharacterInfo*> moves(
        Korvo::OnMove, [&](MoveInfo* move, CharacterInfo*) { introsPlayed += move == &intro; });
    StartFight(&ada.info, &PackCharacter("bruno"));
    Step(intro.totalFrames * 2);
    EXPECT_EQ(introsPlayed, 1);
}

// Player 1's jab links, from its fifth frame on, to a follow-up that no button of the stance
// starts; whether the follow-up starts by itself depends on its inputs and on what is held.
struct AutoLink {
    const char* name;
    std::vector<ButtonPress> execution;
    bool requireButtonPress;
    bool holdButton2;
    bool follows;
};

void PrintTo(const AutoLink& link, std::ostream* out) {
    *out << link.name;
}

class LinksOnRelease : public BoxerFight, public ::testing::WithParamInterface<AutoLink> {};

TEST_P(LinksOnRelease, StartTheLinkedMoveWithoutItsInputOnlyWhenItNeedsNone) {
    const AutoLink& c = GetParam();
    TestBoxer ada(PackCharacter("ada"));
    MoveInfo& jab = ada.Replace("Jab");
    MoveInfo& followUp = ada.Copy(*jab.frameLinks.front()->linkableMoves.back()); // the cross
    followUp.moveName = "Follow Up";
    followUp.defaultInputs = std::make_shared<MoveInputs>(); // as a content file without buttons leaves it
    followUp.defaultInputs->buttonExecution = c.execution;
    followUp.defaultInputs->onPressExecution = false;
    followUp.defaultInputs->onReleaseExecution = true;
    followUp.defaultInputs->requireButtonPress = c.requireButtonPress;
    auto link = std::make_shared<FrameLink>();
    link->activeFramesBegins = 5;
    link->activeFramesEnds = 8;
    link->linkableMoves = {&followUp};
    jab.frameLinks = {link};
    ada.FirstStance().attackMoves = {&jab}; // Button2 starts nothing of its own
    StartFight(&ada.info, &PackCharacter("bruno"));
    if (c.holdButton2) {
        Press(1, "Button2");
        Step();
    }
    Tap(1, "Button1");
    bool followed = false;
    for (int i = 0; i < 30; ++i) {
        Step();
        followed = followed || Playing(1) == "Follow Up";
    }
    EXPECT_EQ(followed, c.follows);
}

INSTANTIATE_TEST_SUITE_P(
    Fighters, LinksOnRelease,
    ::testing::Values(AutoLink{"WithoutButtons", {}, false, false, true},
                      AutoLink{"OnTheReleaseOfAButtonThatIsUp", {ButtonPress::Button2}, false, false, true},
                      AutoLink{"OnTheReleaseOfAButtonStillHeld", {ButtonPress::Button2}, false, true, false},
                      AutoLink{"OnlyAfterAPress", {ButtonPress::Button2}, true, false, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Moves, AHitThatEndsTheDefendersMoveAlsoDropsTheMoveItBuffered) {
    // Player 2's guard step accepts a jab from its first frame, to start once it has landed
    // something, which it never does: the jab waits in the buffer.
    TestBoxer bruno(PackCharacter("bruno"));
    MoveInfo& guardStep = bruno.Replace("Rear Hook");
    guardStep.moveName = "Guard Step";
    guardStep.hits.clear();
    guardStep.blockableArea = nullptr;
    guardStep.totalFrames = 40;
    auto link = std::make_shared<FrameLink>();
    link->linkType = LinkType::HitConfirm;
    link->activeFramesEnds = 40;
    for (MoveInfo* move : bruno.FirstStance().attackMoves) {
        if (move->moveName == "Jab") {
            link->linkableMoves = {move};
        }
    }
    guardStep.frameLinks = {link};
    StartFight(&PackCharacter("ada"), &bruno.info);
    PlaceAt(-kJabRange / Fix64(2), kJabRange / Fix64(2));
    Tap(2, "Button4");
    Step(2);
    Tap(1, "Button1");
    Tap(2, "Button1");
    Step(); // the press reaches the fighter
    ASSERT_EQ(Playing(2), "Guard Step");
    ASSERT_NE(P(2).GetStoredMove(), nullptr);
    ASSERT_EQ(P(2).GetStoredMove()->Info().moveName, "Jab");
    for (int i = 0; i < 10 && P(2).comboHits == 0; ++i) {
        Step();
    }
    ASSERT_EQ(P(2).comboHits, 1) << "player 1's jab lands within the buffer time";
    EXPECT_EQ(Playing(2), "");
    EXPECT_EQ(P(2).GetStoredMove(), nullptr);
}

} // namespace
} // namespace Korvo3D::testing

namespace Korvo3D::testing {
namespace {

// Player 1's launcher sends player 2 up, and player 2's stun ends in the air; whether player 2 may
// attack while still falling is the rule of this juggle, which the hit sets over the game's.
struct Recovery {
    const char* name;
    AirRecoveryType byTheHit;
    AirRecoveryType byTheGame;
    bool attacks;
};

void PrintTo(const Recovery& recovery, std::ostream* out) {
    *out << recovery.name;
}

class AirRecoveries : public BoxerFight, public ::testing::WithParamInterface<Recovery> {};

TEST_P(AirRecoveries, AllowAttacksByTheRuleOfTheJuggle) {
    const Recovery& c = GetParam();
    auto combo = std::make_shared<ComboOptions>(*world.config->comboOptions);
    combo->airRecoveryType = c.byTheGame;
    world.config->comboOptions = combo;
    TestBoxer ada(PackCharacter("ada"));
    Hit& launch = *ada.Replace("Jab").hits.front();
    launch.hitType = HitType::Launcher;
    launch._pushForce = FPLibrary::FPVector(2, 15, 0);
    launch._hitStunOnHit = 5;
    launch.overrideAirRecoveryType = true;
    launch.newAirRecoveryType = c.byTheHit;
    TestBoxer bruno(PackCharacter("bruno"));
    bruno.Replace("Jab").selfConditions->possibleMoveStates.clear(); // in the air too
    StartFight(&ada.info, &bruno.info);
    PlaceAt(-kJabRange / Fix64(2), kJabRange / Fix64(2));
    Tap(1, "Button1");
    const auto airborne = [] { return !P(2).myPhysicsScript->IsGrounded(); };
    bool recovered = false;
    bool attacked = false;
    for (int i = 0; i < 60; ++i) {
        Step();
        const bool recovering = airborne() && P(2).isAirRecovering;
        recovered = recovered || recovering;
        attacked = attacked || (airborne() && Playing(2) == "Jab");
        // Player 2 jabs from the moment the stun ends in the air.
        recovering ? Press(2, "Button1") : Release(2, "Button1");
    }
    ASSERT_TRUE(recovered) << "the launch outlasts the stun";
    EXPECT_EQ(attacked, c.attacks);
}

INSTANTIATE_TEST_SUITE_P(Fighters, AirRecoveries,
                         ::testing::Values(Recovery{"TheHitAllowsWhatTheGameForbids", AirRecoveryType::AllowMoves,
                                                    AirRecoveryType::CantMove, true},
                                           Recovery{"TheHitForbidsWhatTheGameAllows", AirRecoveryType::CantMove,
                                                    AirRecoveryType::AllowMoves, false}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace Korvo3D::testing
