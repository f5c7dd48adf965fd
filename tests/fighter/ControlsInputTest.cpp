// Input translation through the real controller: boxers of the default pack, driven by binding
// name, turning presses, holds, releases and directions into moves, guards, parries and jumps.

#include "ControlsWorld.h"

namespace Korvo3D::testing {
namespace {

// ---- Two buttons pressed together ----

// Ada's Check Right is Button3 and Button4 together; Button3 alone is her Lead Hook.
struct TwoButtons {
    const char* name;
    int apart; // steps between the two presses
    int plinkingDelay;
    const char* first;
    const char* second;
    std::vector<std::string> started;
};

using TwoButtonPresses = Table<TwoButtons>;

TEST_P(TwoButtonPresses, AreTakenTogetherWithinThePlinkingDelay) {
    const TwoButtons& row = GetParam();
    world.config->plinkingDelay = row.plinkingDelay;
    StartRecordedFight(&PackCharacter("ada"), &PackCharacter("bruno"));
    P(1).currentGaugePoints = Fix64(P(1).myInfo->maxGaugePoints);
    const Input script[] = {
        {0, 1, row.first}, {row.apart, 1, row.second}, {10, 1, row.first, 0}, {10, 1, row.second, 0}};
    Play(script, 20);
    EXPECT_EQ(started[1], row.started);
}

INSTANTIATE_TEST_SUITE_P(
    Fighters, TwoButtonPresses,
    ::testing::Values(TwoButtons{"OnOneStep", 0, 1, "Button3", "Button4", {"Check Right"}},
                      TwoButtons{"AStepApartPastTheDelay", 1, 1, "Button3", "Button4", {"Lead Hook"}},
                      // The Lead Hook the first press started gives way to the pair's move.
                      TwoButtons{"AStepApartWithinTheDelay", 1, 2, "Button3", "Button4", {"Lead Hook", "Check Right"}},
                      TwoButtons{"InTheOtherOrder", 1, 2, "Button4", "Button3", {"Rear Hook", "Check Right"}},
                      TwoButtons{"TwoStepsApartPastTheDelay", 2, 1, "Button3", "Button4", {"Lead Hook"}},
                      // The first button has been held for three steps when the second comes.
                      TwoButtons{"TwoStepsApartJustPastTheDelay", 2, 2, "Button3", "Button4", {"Lead Hook"}},
                      TwoButtons{
                          "TwoStepsApartWithinTheDelay", 2, 3, "Button3", "Button4", {"Lead Hook", "Check Right"}}),
    RowName<TwoButtons>);

// ---- Parry and block ----

// What became of player 1's jab on player 2: the reaction it played and the life it cost.
enum class Outcome { Hit, Blocked, Parried };

void PrintTo(Outcome outcome, std::ostream* out) {
    *out << (outcome == Outcome::Hit ? "Hit" : outcome == Outcome::Blocked ? "Blocked" : "Parried");
}

class Defence : public ControlsWorld {
protected:
    // Ada, who attacks and never guards, and Bruno, who may parry, with a parry reaction of his
    // block's.
    Defence() : ada(PackCharacter("ada")), bruno(PackCharacter("bruno")) {
        ada.Basics().blockEnabled = false;
        bruno.Basics().parryEnabled = true;
        bruno.Basics().parryHigh = std::make_shared<BasicMoveInfo>(*bruno.Basics().blockingHighHit);
        Bind(ButtonPress::Button5, "Button5");
    }

    // Ada jabs Bruno at `jabAt` in range while the script plays; what became of the jab.
    Outcome Exchange(std::vector<Input> script, int jabAt) {
        StartRecordedFight(&ada.info, &bruno.info);
        PlaceAt(-kJabRange / Fix64(2), kJabRange / Fix64(2));
        script.push_back({jabAt, 1, "Button1"});
        script.push_back({jabAt + 1, 1, "Button1", 0});
        const Fix64 life = Life(2);
        std::string reaction;
        Play(script, jabAt + 20, [&](int) {
            if (reaction.empty()) {
                reaction = P(2).currentHitAnimation;
            }
        });
        EXPECT_EQ(started[1], std::vector<std::string>{"Jab"});
        const Hit& jab = *ada.Find("Jab").hits.front();
        if (reaction == "parryHigh") {
            EXPECT_EQ(Life(2), life) << "a parry costs nothing";
            return Outcome::Parried;
        }
        if (reaction == "blockingHighHit") {
            EXPECT_EQ(Life(2), life - jab._damageOnBlock);
            return Outcome::Blocked;
        }
        EXPECT_EQ(reaction, "getHitHigh");
        // A counter hit, on a defender starting a move, adds to it.
        EXPECT_GE(life - Life(2), jab._damageOnHit);
        return Outcome::Hit;
    }

    CustomBoxer ada;
    CustomBoxer bruno;
};

// Bruno stands on the right: his forward is left, his back is right.
constexpr float kBrunoForward = -1.0f;
constexpr float kBrunoBack = 1.0f;

struct Parrying {
    const char* name;
    ParryType type;
    Input tap; // by player 2, released a step later
    bool parryEnabled;
    Outcome outcome;
};

class Parries : public Defence, public ::testing::WithParamInterface<Parrying> {};

TEST_P(Parries, OpenAWindowOnTheTap) {
    const Parrying& row = GetParam();
    BlockOptions& block = Own(world.config->blockOptions);
    block.parryType = row.type;
    block._parryTiming = Fix64::FromDouble(0.25); // 15 steps
    bruno.Basics().parryEnabled = row.parryEnabled;
    const Input release{row.tap.step + 1, 2, row.tap.name, 0};
    // The jab lands some seven steps after its button.
    EXPECT_EQ(Exchange({row.tap, release}, 20), row.outcome);
    if (row.outcome == Outcome::Parried) {
        EXPECT_EQ(P(2).potentialParry, Fix64::Zero) << "the parry spends its window";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fighters, Parries,
    ::testing::Values(
        Parrying{"TapForward", ParryType::TapForward, {20, 2, "Horizontal", kBrunoForward}, true, Outcome::Parried},
        Parrying{"TapBack", ParryType::TapBack, {20, 2, "Horizontal", kBrunoBack}, true, Outcome::Parried},
        Parrying{"TapButton", ParryType::TapButton5, {20, 2, "Button5"}, true, Outcome::Parried},
        // Nor is a tap back a hold-back guard.
        Parrying{"TapTheOtherWay", ParryType::TapForward, {20, 2, "Horizontal", kBrunoBack}, true, Outcome::Hit},
        Parrying{"TapAnotherButton", ParryType::TapButton6, {20, 2, "Button5"}, true, Outcome::Hit},
        Parrying{"TapTooEarly", ParryType::TapForward, {0, 2, "Horizontal", kBrunoForward}, true, Outcome::Hit},
        Parrying{"ParryNotEnabled", ParryType::TapForward, {20, 2, "Horizontal", kBrunoForward}, false, Outcome::Hit}),
    RowName<Parrying>);

struct Guarding {
    const char* name;
    BlockType type;
    std::vector<Input> script; // player 2's
    Outcome outcome;
};

class Guards : public Defence, public ::testing::WithParamInterface<Guarding> {};

TEST_P(Guards, BlockWhatTheyShould) {
    const Guarding& row = GetParam();
    Own(world.config->blockOptions).blockType = row.type;
    EXPECT_EQ(Exchange(row.script, 20), row.outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Fighters, Guards,
    ::testing::Values(
        Guarding{"HoldTheButton", BlockType::HoldButton5, {{10, 2, "Button5"}}, Outcome::Blocked},
        Guarding{"HoldBackForAButtonGuard", BlockType::HoldButton5, {{10, 2, "Horizontal", kBrunoBack}}, Outcome::Hit},
        Guarding{"HoldAnotherButton", BlockType::HoldButton6, {{10, 2, "Button5"}}, Outcome::Hit},
        // Standing idle is guard enough.
        Guarding{"AutoBlockIdle", BlockType::AutoBlock, {}, Outcome::Blocked},
        // A fighter playing a move (a slow hook here) cannot block.
        Guarding{"AutoBlockWhileAttacking", BlockType::AutoBlock, {{18, 2, "Button3"}}, Outcome::Hit},
        Guarding{"NoGuard", BlockType::None, {{10, 2, "Horizontal", kBrunoBack}}, Outcome::Hit}),
    RowName<Guarding>);

TEST_F(Defence, ReleasingTheBlockButtonDropsTheGuard) {
    Own(world.config->blockOptions).blockType = BlockType::HoldButton5;
    StartFight(&ada.info, &bruno.info);
    Press(2, "Button5");
    Step(3);
    EXPECT_TRUE(P(2).potentialBlock);
    EXPECT_TRUE(P(2).isBlocking);
    EXPECT_EQ(P(2).myMoveSetScript->GetCurrentClipName(), "blockingHighPose");
    Release(2, "Button5");
    Step(3);
    EXPECT_FALSE(P(2).potentialBlock);
    EXPECT_FALSE(P(2).isBlocking);
    EXPECT_EQ(P(2).myMoveSetScript->GetCurrentClipName(), "idle") << "back to the guardless stance";
}

// ---- Releases and charges ----

// Ada's Rear Hook comes on the release of its button; her Charged Cross is her cross after back
// was held for 0.7 s and let go, her Charged Hook the same after Button3.
struct Releasing {
    const char* name;
    std::vector<Input> script; // player 1's
    std::vector<std::string> started;
};

using ReleasesAndCharges = Table<Releasing>;

TEST_P(ReleasesAndCharges, StartTheirMoves) {
    const Releasing& row = GetParam();
    CustomBoxer ada(PackCharacter("ada"));
    MoveInfo& rearHook = ada.Change("Rear Hook");
    rearHook.defaultInputs->onPressExecution = false;
    rearHook.defaultInputs->onReleaseExecution = true;
    MoveInfo& charged = ada.Add("Cross", "Charged Cross");
    Perform(charged, {ButtonPress::Button2}, {ButtonPress::Back});
    MoveInfo& chargedHook = ada.Add("Cross", "Charged Hook");
    Perform(chargedHook, {ButtonPress::Button2}, {ButtonPress::Button3});
    for (MoveInfo* move : {&charged, &chargedHook}) {
        move->defaultInputs->chargeMove = true;
        move->defaultInputs->_chargeTiming = Fix64::FromDouble(0.7);
    }
    StartRecordedFight(&ada.info, &PackCharacter("bruno"));
    Play(row.script, row.script.back().step + 30);
    EXPECT_EQ(started[1], row.started);
}

constexpr float kAdaBack = -1.0f;

// Back (or a button) held for `steps` steps, then Button2 pressed `gap` steps after it was let go.
std::vector<Input> Charge(int steps, int gap, const char* held = "Horizontal") {
    const float hold = std::string_view(held) == "Horizontal" ? kAdaBack : 1.0f;
    return {{0, 1, held, hold}, {steps, 1, held, 0}, {steps + gap, 1, "Button2"}, {steps + gap + 1, 1, "Button2", 0}};
}

INSTANTIATE_TEST_SUITE_P(
    Fighters, ReleasesAndCharges,
    ::testing::Values(Releasing{"HeldReleaseButton", {{0, 1, "Button4"}}, {}},
                      Releasing{"ReleasedReleaseButton", {{0, 1, "Button4"}, {5, 1, "Button4", 0}}, {"Rear Hook"}},
                      Releasing{"Charged", Charge(48, 1), {"Charged Cross"}},
                      Releasing{"ChargedLongBeforeThePunch", Charge(48, 24), {"Cross"}},
                      Releasing{"ChargedTooShortly", Charge(36, 1), {"Cross"}},
                      Releasing{"Tapped", Charge(12, 1), {"Cross"}},
                      // Button3 starts its Lead Hook as it goes down.
                      Releasing{"ChargedByAButton", Charge(48, 1, "Button3"), {"Lead Hook", "Charged Hook"}},
                      Releasing{"ChargedTooShortlyByAButton", Charge(36, 1, "Button3"), {"Lead Hook", "Cross"}},
                      // A move on a press is not one on a release as well.
                      Releasing{"ReleasedAfterItsMove", {{0, 1, "Button1"}, {30, 1, "Button1", 0}}, {"Jab"}}),
    RowName<Releasing>);

// ---- Directions with buttons, and diagonals ----

// Ada's and Bruno's jab with a direction, and jabs on a diagonal alone.
void AddDirectionalJabs(CustomBoxer& boxer) {
    Perform(boxer.Add("Jab", "Forward Jab"), {ButtonPress::Forward, ButtonPress::Button1});
    Perform(boxer.Add("Jab", "Back Jab"), {ButtonPress::Back, ButtonPress::Button1});
    for (const auto& [name, diagonal] :
         {std::pair{"Low Forward", ButtonPress::DownForward}, std::pair{"Low Back", ButtonPress::DownBack},
          std::pair{"High Back", ButtonPress::UpBack}}) {
        MoveInfo& move = boxer.Add("Jab", name);
        Perform(move, {diagonal});
        StartsFrom(move, {PossibleStates::Stand, PossibleStates::Crouch});
    }
}

struct Directing {
    const char* name;
    int player;
    std::vector<Input> script;
    std::vector<std::string> started;
};

using Directions = Table<Directing>;

TEST_P(Directions, CombineWithButtonsAndWithEachOther) {
    const Directing& row = GetParam();
    CustomBoxer ada(PackCharacter("ada"));
    CustomBoxer bruno(PackCharacter("bruno"));
    AddDirectionalJabs(ada);
    AddDirectionalJabs(bruno);
    StartRecordedFight(&ada.info, &bruno.info);
    Play(row.script, row.script.back().step + 20);
    EXPECT_EQ(started[row.player], row.started);
}

// Player 1 faces right, player 2 left.
constexpr float kRight = 1.0f;
constexpr float kLeft = -1.0f;

INSTANTIATE_TEST_SUITE_P(
    Fighters, Directions,
    ::testing::Values(
        Directing{"ForwardThenPunch", 1, {{0, 1, "Horizontal", kRight}, {5, 1, "Button1"}}, {"Forward Jab"}},
        Directing{"ForwardWithPunch", 1, {{0, 1, "Horizontal", kRight}, {0, 1, "Button1"}}, {"Forward Jab"}},
        Directing{"BackThenPunch", 1, {{0, 1, "Horizontal", kLeft}, {5, 1, "Button1"}}, {"Back Jab"}},
        Directing{"PunchAlone", 1, {{0, 1, "Button1"}}, {"Jab"}},
        // The punch is no longer new when the direction comes.
        Directing{"PunchThenForward", 1, {{0, 1, "Button1"}, {2, 1, "Horizontal", kRight}}, {"Jab"}},
        Directing{"FacingLeftForwardThenPunch", 2, {{0, 2, "Horizontal", kLeft}, {5, 2, "Button1"}}, {"Forward Jab"}},
        Directing{"FacingLeftBackThenPunch", 2, {{0, 2, "Horizontal", kRight}, {5, 2, "Button1"}}, {"Back Jab"}},
        Directing{"DownWithForward", 1, {{0, 1, "Vertical", -1}, {0, 1, "Horizontal", kRight}}, {"Low Forward"}},
        Directing{"DownThenForward", 1, {{0, 1, "Vertical", -1}, {5, 1, "Horizontal", kRight}}, {"Low Forward"}},
        Directing{"ForwardThenDown", 1, {{0, 1, "Horizontal", kRight}, {5, 1, "Vertical", -1}}, {"Low Forward"}},
        Directing{
            "FacingLeftDownThenForward", 2, {{0, 2, "Vertical", -1}, {5, 2, "Horizontal", kLeft}}, {"Low Forward"}},
        Directing{"FacingLeftDownThenBack", 2, {{0, 2, "Vertical", -1}, {5, 2, "Horizontal", kRight}}, {"Low Back"}},
        // Nothing jumps in the pack: up is a direction like the others.
        Directing{"UpWithBack", 1, {{0, 1, "Vertical", 1}, {0, 1, "Horizontal", kLeft}}, {"High Back"}}),
    RowName<Directing>);

// ---- Analogue axes ----

struct Analogue {
    const char* name;
    float axis;
    bool forceDigitalInput;
    double walk; // the walking direction and strength the axis gives
};

using AnalogueAxes = Table<Analogue>;

TEST_P(AnalogueAxes, WalkAtTheStrengthTheInputOptionsGive) {
    const Analogue& row = GetParam();
    Own(world.config->inputOptions).forceDigitalInput = row.forceDigitalInput;
    StartFight();
    Axis(1, "Horizontal", row.axis);
    Step(3);
    EXPECT_NEAR(P(1).myPhysicsScript->moveDirection.AsDouble(), row.walk, 1e-6);
    EXPECT_EQ(P(1).currentSubState, row.walk > 0 ? SubStates::MovingForward : SubStates::MovingBack);
}

INSTANTIATE_TEST_SUITE_P(Fighters, AnalogueAxes,
                         ::testing::Values(Analogue{"PartlyPushedDigital", 0.6f, true, 1.0},
                                           Analogue{"BarelyPushedBackDigital", -0.0001f, true, -1.0},
                                           Analogue{"PartlyPushedAnalogue", 0.6f, false, 0.6}),
                         RowName<Analogue>);

// ---- Jumps ----

// Nobody jumps in the pack: here Ada may, `multiJumps` times before she lands.
void LetJump(CustomBoxer& boxer, int multiJumps) {
    boxer.Physics().canJump = true;
    boxer.Physics().multiJumps = multiJumps;
    boxer.Basics().jumpEnabled = true;
}

struct Jumping {
    const char* name;
    std::vector<Input> script; // player 1's
    int multiJumps = 1;
    bool jumpEnabled = true;
    // What is seen: the most jumps made in one flight (0: never left the ground), the state in
    // the air and which way the jump went (sign of the x change).
    int jumps = 1;
    PossibleStates state = PossibleStates::NeutralJump;
    int direction = 0;
};

using Jumps = Table<Jumping>;

TEST_P(Jumps, TakeOffFlyAndLand) {
    const Jumping& row = GetParam();
    CustomBoxer ada(PackCharacter("ada"));
    LetJump(ada, row.multiJumps);
    ada.Basics().jumpEnabled = row.jumpEnabled;
    StartFight(&ada.info, &PackCharacter("bruno"));
    const PhysicsScript& physics = *P(1).myPhysicsScript;
    const Fix64 x = X(1);
    const int takeOff = physics.physics().jumpDelay;
    int jumps = 0;
    int airborneAt = -1;
    std::optional<PossibleStates> inTheAir;
    Play(row.script, 150, [&](int step) {
        jumps = std::max(jumps, physics.currentAirJumps);
        if (!physics.IsGrounded() && airborneAt < 0) {
            airborneAt = step;
            // Up acts from step 0: the take-off fills steps 0 .. takeOff - 1 and lifts off in
            // its last one.
            EXPECT_EQ(step, takeOff - 1) << "the take-off runs first";
        }
        if (step == airborneAt + 10) {
            inTheAir = P(1).currentState;
        }
    });
    EXPECT_EQ(jumps, row.jumps);
    if (row.jumps == 0) {
        EXPECT_EQ(airborneAt, -1);
        return;
    }
    EXPECT_EQ(inTheAir, row.state);
    const Fix64 moved = X(1) - x;
    EXPECT_EQ(moved > Fix64::Zero ? 1 : moved < Fix64::Zero ? -1 : 0, row.direction);
    EXPECT_TRUE(physics.IsGrounded()) << "landed";
    EXPECT_EQ(P(1).currentState, PossibleStates::Stand);
}

// Up held for the first `steps` steps, with the horizontal axis at `horizontal`.
std::vector<Input> Up(int steps, float horizontal = 0) {
    return {{0, 1, "Vertical", 1},
            {0, 1, "Horizontal", horizontal},
            {steps, 1, "Vertical", 0},
            {steps, 1, "Horizontal", 0}};
}

// Up held, let go in the air, and pushed again.
std::vector<Input> UpTwice() {
    std::vector<Input> script = Up(14);
    script.push_back({20, 1, "Vertical", 1});
    script.push_back({24, 1, "Vertical", 0});
    return script;
}

INSTANTIATE_TEST_SUITE_P(
    Fighters, Jumps,
    ::testing::Values(
        Jumping{"Straight", Up(20)}, Jumping{"Forward", Up(20, kRight), 1, true, 1, PossibleStates::ForwardJump, 1},
        Jumping{"Back", Up(20, kLeft), 1, true, 1, PossibleStates::BackJump, -1},
        // Up let go before the jab is over.
        Jumping{"DuringAMove", {{0, 1, "Button1"}, {2, 1, "Vertical", 1}, {12, 1, "Vertical", 0}}, 1, true, 0},
        Jumping{"NotEnabled", Up(20), 1, false, 0}, Jumping{"AgainInTheAir", UpTwice(), 2, true, 2},
        Jumping{"AgainInTheAirOnlyOnce", UpTwice(), 1, true, 1}),
    RowName<Jumping>);

// A pressure-sensitive jump: let go of up during the take-off, the jump comes at once and by as
// much of the jump force as up was held of the take-off, never below the least jump force.
struct Pressure {
    const char* name;
    bool pressureSensitive;
    int jumpForce;
    double minJumpForce;
    int heldFor;  // steps up is held; 0: the whole jump
    double force; // of the jump that comes
    bool atOnce;  // before the take-off is over
};

using PressureSensitiveJumps = Table<Pressure>;

TEST_P(PressureSensitiveJumps, JumpAsHighAsUpWasHeld) {
    const Pressure& row = GetParam();
    CustomBoxer ada(PackCharacter("ada"));
    LetJump(ada, 1);
    PhysicsData& physics = ada.Physics();
    physics.pressureSensitiveJump = row.pressureSensitive;
    physics._jumpForce = row.jumpForce;
    physics._minJumpForce = Fix64::FromDouble(row.minJumpForce);
    physics.jumpDelay = 8;
    physics.minJumpDelay = 4;
    StartFight(&ada.info, &PackCharacter("bruno"));
    std::vector<Input> script = Up(row.heldFor == 0 ? 40 : row.heldFor);
    const PhysicsScript& jumper = *P(1).myPhysicsScript;
    int airborneAt = -1;
    Play(script, 40, [&](int step) {
        if (airborneAt < 0 && !jumper.IsGrounded()) {
            airborneAt = step;
            // The speed the flight lands with is the speed it started with.
            EXPECT_NEAR(jumper.verticalTotalForce.AsDouble(), row.force, 0.01);
        }
    });
    ASSERT_GE(airborneAt, 0) << "jumped";
    // Up acts in the step it is set: a whole take-off lifts off in step jumpDelay - 1, its
    // last frame.
    EXPECT_EQ(airborneAt < physics.jumpDelay - 1, row.atOnce) << "airborne at step " << airborneAt;
}

INSTANTIATE_TEST_SUITE_P(Fighters, PressureSensitiveJumps,
                         ::testing::Values(Pressure{"HeldThrough", true, 40, 30, 0, 40, false},
                                           Pressure{"Tapped", true, 40, 30, 1, 30, true},
                                           // An eighth of the take-off held: an eighth of the force.
                                           Pressure{"TappedWithoutALeastForce", true, 40, 0, 1, 5, true},
                                           // The frames of the least take-off (4) stand as the least force as well.
                                           Pressure{"TappedBelowTheLeastTakeOff", true, 24, 0, 1, 4, true},
                                           Pressure{"TappedWithoutPressure", false, 40, 30, 1, 40, false}),
                         RowName<Pressure>);

} // namespace
} // namespace Korvo3D::testing
