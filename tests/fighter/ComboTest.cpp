// Combos through the real controller: automatic links, launchers and juggles, the hit stun that
// wears off along a combo, and the recovery of a fighter knocked into the air.

#include "ControlsWorld.h"

#include "definitions/ComboOptions.h"

#include <optional>

namespace Korvo3D::testing {
namespace {

// A player pressing a button at each of these steps, released a step later.
std::vector<Input> Presses(int player, const char* button, const std::vector<int>& steps) {
    std::vector<Input> script;
    for (const int step : steps) {
        script.push_back({step, player, button});
        script.push_back({step + 1, player, button, 0});
    }
    return script;
}

// ---- Automatic links ----

// Ada's jab with a window into a Follow Up of hers (a cross), which may start with no input.
struct AutoLinking {
    const char* name;
    LinkType type;
    bool ignoreInputs;
    std::vector<ButtonPress> execution;
    bool onRelease;            // the follow-up comes on the release of its button, without a press
    std::vector<Input> script; // besides the jab
    bool jabLands;
    bool follows;
    const char* skip = nullptr;
};

using AutomaticLinks = Table<AutoLinking>;

TEST_P(AutomaticLinks, FollowWithoutInput) {
    const AutoLinking& row = GetParam();
    Bind(ButtonPress::Button5, "Button5");
    CustomBoxer ada(PackCharacter("ada"));
    MoveInfo& jab = ada.Change("Jab");
    MoveInfo& followUp = ada.Add("Cross", "Follow Up");
    followUp.defaultInputs->buttonExecution = row.execution;
    if (row.onRelease) {
        followUp.defaultInputs->onPressExecution = false;
        followUp.defaultInputs->onReleaseExecution = true;
        followUp.defaultInputs->requireButtonPress = false;
    }
    Link(jab, followUp, row.type, 5, 12).ignoreInputs = row.ignoreInputs;
    StartRecordedFight(&ada.info, &PackCharacter("bruno"));
    if (row.jabLands) {
        PlaceAt(-kJabRange / Fix64(2), kJabRange / Fix64(2));
    }
    std::vector<Input> script = Presses(1, "Button1", {0});
    script.insert(script.end(), row.script.begin(), row.script.end());
    int jabFrame = 0; // the last the jab played
    Play(script, 60, [&](int) {
        if (Playing(1) == "Jab") {
            jabFrame = P(1).GetCurrentMove()->currentFrame;
        }
    });
    const std::vector<std::string> jabOnly{"Jab"};
    const std::vector<std::string> followed{"Jab", "Follow Up"};
    EXPECT_EQ(started[1], row.follows ? followed : jabOnly);
    if (row.follows) {
        // The window is read as the jab's frame passes, the follow-up starts on the next step.
        EXPECT_LE(jabFrame, 12 + 1) << "the follow-up cuts the jab short";
    }
    EXPECT_EQ(P(2).currentHitAnimation == "getHitHigh", row.jabLands);
}

INSTANTIATE_TEST_SUITE_P(
    Fighters, AutomaticLinks,
    ::testing::Values(
        AutoLinking{"WithoutExecution", LinkType::NoConditions, false, {}, false, {}, false, true},
        AutoLinking{"IgnoringInputs", LinkType::NoConditions, true, {ButtonPress::Button5}, false, {}, false, true},
        AutoLinking{
            "WaitingForItsButton", LinkType::NoConditions, false, {ButtonPress::Button5}, false, {}, false, false},
        AutoLinking{
            "OnAReleaseOfAButtonNotHeld", LinkType::NoConditions, false, {ButtonPress::Button5}, true, {}, false, true},
        AutoLinking{"OnAReleaseOfAButtonHeld",
                    LinkType::NoConditions,
                    false,
                    {ButtonPress::Button5},
                    true,
                    {{0, 1, "Button5"}},
                    false,
                    false},
        AutoLinking{"HitConfirmedOnAHit", LinkType::HitConfirm, false, {}, false, {}, true, true},
        AutoLinking{"HitConfirmedOnAMiss", LinkType::HitConfirm, false, {}, false, {}, false, false},
        AutoLinking{"OnAReleaseWithoutExecution", LinkType::NoConditions, false, {}, true, {}, false, true}),
    RowName<AutoLinking>);

// ---- Launchers and juggles ----

// Ada's jab made a launcher: it throws the defender up at 12 (a hit of it on a defender already
// in the air throws again from where the defender is), and it links into itself on a hit.
Hit& MakeLauncher(CustomBoxer& ada) {
    Hit& hit = *ada.Change("Jab").hits.front();
    hit.hitType = HitType::Launcher;
    hit._pushForce = FPLibrary::FPVector(2, 12, 0);
    hit.resetPreviousVerticalPush = true;
    return hit;
}

struct Juggling {
    const char* name;
    HitType hitType;
    bool airHit;
    Sizes deterioration;
    std::vector<int> jabs; // steps of player 1's jabs
    std::vector<double> pushes;
    const char* liftedWith = "getHitAir"; // the reaction to the first hit
    double minPushForce = 2;              // the pack's
};

using Juggles = Table<Juggling>;

TEST_P(Juggles, LiftTheDefenderLessWithEveryHitInTheAir) {
    const Juggling& row = GetParam();
    CustomBoxer ada(PackCharacter("ada"));
    Hit& launcher = MakeLauncher(ada);
    launcher.hitType = row.hitType;
    launcher.airHit = row.airHit;
    ComboOptions& combo = Own(world.config->comboOptions);
    combo.airJuggleDeterioration = row.deterioration;
    combo._minPushForce = Fix64::FromDouble(row.minPushForce);
    StartRecordedFight(&ada.info, &PackCharacter("bruno"));
    PlaceAt(-kJabRange / Fix64(2), kJabRange / Fix64(2));
    const std::vector<Input> script = Presses(1, "Button1", row.jabs);
    const PhysicsScript& defender = *P(2).myPhysicsScript;
    std::vector<double> pushes;
    bool airborne = false;
    Play(script, row.jabs.back() + 20, [&](int) {
        if (P(2).comboHits > static_cast<int>(pushes.size())) {
            // Hit pause holds the push the hit gave until the next step.
            pushes.push_back(defender.verticalForce.AsDouble());
            EXPECT_EQ(P(2).currentHitAnimation, pushes.size() == 1 ? row.liftedWith : "getHitAir");
            EXPECT_EQ(P(2).airJuggleHits, static_cast<int>(pushes.size()));
            EXPECT_EQ(defender.appliedGravity, combo._juggleWeight * world.config->_gravity)
                << "a juggled fighter falls by the juggle weight";
        }
        airborne = airborne || !defender.IsGrounded();
    });
    ASSERT_EQ(pushes.size(), row.pushes.size());
    for (std::size_t i = 0; i < pushes.size(); ++i) {
        EXPECT_NEAR(pushes[i], row.pushes[i], 1e-6) << "hit " << i + 1;
    }
    EXPECT_TRUE(airborne);
}

INSTANTIATE_TEST_SUITE_P(
    Fighters, Juggles,
    ::testing::Values(
        Juggling{"Launched", HitType::Launcher, true, Sizes::None, {0}, {12}},
        Juggling{"JuggledEvenly", HitType::Launcher, true, Sizes::None, {0, 8, 16, 24}, {12, 12, 12, 12}},
        Juggling{"JuggledSmall", HitType::Launcher, true, Sizes::Small, {0, 8, 16, 24}, {12, 11.52, 11.04, 10.56}},
        Juggling{"JuggledMedium", HitType::Launcher, true, Sizes::Medium, {0, 8, 16, 24}, {12, 10.8, 9.6, 8.4}},
        Juggling{"JuggledHigh", HitType::Launcher, true, Sizes::High, {0, 8, 16}, {12, 8.4, 4.8}},
        // The fourth hit would lift by 8.4.
        Juggling{"JuggledToTheLeastPush",
                 HitType::Launcher,
                 true,
                 Sizes::Medium,
                 {0, 8, 16, 24},
                 {12, 10.8, 9.6, 9},
                 "getHitAir",
                 9},
        // Any hit that pushes up throws a standing defender into the air, in its standing reaction.
        Juggling{"LiftedByAMidHit", HitType::Mid, true, Sizes::None, {0, 8}, {12, 12}, "getHitHigh"},
        Juggling{"NotHittableInTheAir", HitType::Launcher, false, Sizes::None, {0, 8, 16}, {12}}),
    RowName<Juggling>);

using Launchers = ControlsWorld;

TEST_F(Launchers, APlainHitLeavesTheDefenderOnTheGround) {
    StartRecordedFight(&PackCharacter("ada"), &PackCharacter("bruno"));
    PlaceAt(-kJabRange / Fix64(2), kJabRange / Fix64(2));
    bool airborne = false;
    Play(Presses(1, "Button1", {0}), 30, [&](int) { airborne = airborne || !P(2).myPhysicsScript->IsGrounded(); });
    EXPECT_EQ(P(2).currentHitAnimation, "getHitHigh");
    EXPECT_FALSE(airborne);
}

// ---- Hit stun along a combo ----

struct Deterioration {
    const char* name;
    Sizes size;
    bool resetPreviousHitStun;
    std::vector<double> stuns; // seconds, as each hit of a jab, jab combo lands
};

using HitStunDeterioration = Table<Deterioration>;

TEST_P(HitStunDeterioration, ShortensEachHitsStunByTheCombosLength) {
    const Deterioration& row = GetParam();
    CustomBoxer ada(PackCharacter("ada"));
    Hit& jab = *ada.Change("Jab").hits.front();
    jab.resetPreviousHitStun = row.resetPreviousHitStun;
    Own(world.config->comboOptions).hitStunDeterioration = row.size;
    StartRecordedFight(&ada.info, &PackCharacter("bruno"));
    PlaceAt(-kJabRange / Fix64(2), kJabRange / Fix64(2));
    std::vector<double> stuns;
    Play(Presses(1, "Button1", {0, 8}), 30, [&](int) {
        if (P(2).comboHits > static_cast<int>(stuns.size())) {
            stuns.push_back(P(2).stunTime.AsDouble());
        }
    });
    EXPECT_EQ(started[1], (std::vector<std::string>{"Jab", "Jab"}));
    ASSERT_EQ(stuns.size(), row.stuns.size());
    for (std::size_t i = 0; i < stuns.size(); ++i) {
        EXPECT_NEAR(stuns[i], row.stuns[i], 1e-6) << "hit " << i + 1;
    }
}

// The jab stuns for 15 frames, 0.25 s; the combo counts the hit that lands.
INSTANTIATE_TEST_SUITE_P(Fighters, HitStunDeterioration,
                         ::testing::Values(Deterioration{"None", Sizes::None, false, {0.25, 0.25}},
                                           Deterioration{"Small", Sizes::Small, false, {0.24, 0.23}},
                                           Deterioration{"Medium", Sizes::Medium, false, {0.23, 0.21}},
                                           Deterioration{"High", Sizes::High, false, {0.21, 0.17}},
                                           Deterioration{"ResetByTheHit", Sizes::High, true, {0.25, 0.25}}),
                         RowName<Deterioration>);

// ---- Air recovery ----

// Bruno, launched by Ada's jab, comes out of his stun in the air or only on the ground, and
// jabs once in the air (a jab only for jumps, on Button1 too) and once back on his feet.
struct AirRecovering {
    const char* name;
    AirRecoveryType type;
    bool instant;
    std::vector<int> jabs; // Ada's
    bool recoversInTheAir;
    bool airJab;
    std::optional<AirRecoveryType> byTheHit = std::nullopt; // the launcher's own type, over the configuration's
    const char* skip = nullptr;
};

using AirRecovery = Table<AirRecovering>;

TEST_P(AirRecovery, LetsTheLaunchedFighterActAsItsTypeSays) {
    const AirRecovering& row = GetParam();
    CustomBoxer ada(PackCharacter("ada"));
    Hit& launcher = MakeLauncher(ada);
    launcher.instantAirRecovery = row.instant;
    launcher.overrideAirRecoveryType = row.byTheHit.has_value();
    launcher.newAirRecoveryType = row.byTheHit.value_or(AirRecoveryType::AllowMoves);
    CustomBoxer bruno(PackCharacter("bruno"));
    StartsFrom(bruno.Add("Jab", "Air Jab"),
               {PossibleStates::NeutralJump, PossibleStates::ForwardJump, PossibleStates::BackJump});
    Own(world.config->comboOptions).airRecoveryType = row.type;
    StartRecordedFight(&ada.info, &bruno.info);
    PlaceAt(-kJabRange / Fix64(2), kJabRange / Fix64(2));
    const PhysicsScript& physics = *P(2).myPhysicsScript;
    const int lastHit = row.jabs.back() + 7; // a jab lands seven steps after its press
    int recoveredAt = -1;
    int landedAt = -1;
    bool wentDown = false;
    // After the stun of a knock-down, three seconds, Bruno is on his feet again.
    std::vector<Input> script = Presses(1, "Button1", row.jabs);
    for (const Input& input : Presses(2, "Button1", {lastHit + 14, 260})) {
        script.push_back(input);
    }
    Play(script, 290, [&](int step) {
        if (recoveredAt < 0 && step > lastHit && P(2).currentSubState != SubStates::Stunned) {
            recoveredAt = step;
        }
        if (landedAt < 0 && step > lastHit + 2 && physics.IsGrounded()) {
            landedAt = step;
        }
        wentDown = wentDown || P(2).currentState == PossibleStates::Down;
    });
    ASSERT_GT(landedAt, lastHit + 14) << "still in the air for the air jab";
    ASSERT_GE(recoveredAt, 0) << "the stun ends";
    EXPECT_EQ(recoveredAt < landedAt, row.recoversInTheAir)
        << "recovered at " << recoveredAt << ", landed at " << landedAt;
    if (row.instant) {
        EXPECT_LE(recoveredAt, lastHit + 3) << "recovered as the hit pause ends";
    }
    EXPECT_EQ(wentDown, !row.recoversInTheAir) << "a stun that lasts to the ground knocks down";
    std::vector<std::string> expected;
    if (row.airJab) {
        expected.push_back("Air Jab");
    }
    expected.push_back("Jab");
    EXPECT_EQ(started[2], expected) << "on his feet, every fighter may jab";
}

INSTANTIATE_TEST_SUITE_P(
    Fighters, AirRecovery,
    ::testing::Values(
        AirRecovering{"AllowMoves", AirRecoveryType::AllowMoves, false, {0}, true, true},
        AirRecovering{"CantMove", AirRecoveryType::CantMove, false, {0}, true, false},
        // Out of the stun as the hit pause ends: of the second jab, which finds him in the air.
        AirRecovering{"CantMoveAtOnce", AirRecoveryType::CantMove, true, {0, 8}, true, false},
        AirRecovering{"DontRecover", AirRecoveryType::DontRecover, false, {0}, false, false},
        AirRecovering{
            "CantMoveByTheHit", AirRecoveryType::AllowMoves, false, {0}, true, false, AirRecoveryType::CantMove}),
    RowName<AirRecovering>);

} // namespace
} // namespace Korvo3D::testing
