// Projectiles of the default pack's special (the Shockwave Uppercut: crouched, both hooks
// together) fired, flown, blocked, parried and clashed by boxers in the hub's frame loop.

#include "definitions/Projectile.h"
#include "BoxerFight.h"
#include "definitions/BlockOptions.h"
#include "engine/core/FluxCapacitor.h"
#include "engine/history/FluxGameHistory.h"
#include "engine/history/FluxStateTracker.h"
#include "engine/history/FluxStatesDigest.h"
#include "engine/history/FluxValidation.h"
#include "fighter/ProjectileMoveScript.h"
#include "fixedmath/FPQuaternion.h"
#include "host/SceneObject.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace Korvo3D::testing {
namespace {

using FPLibrary::FPQuaternion;
using FPLibrary::FPVector;

// Drives whole matches step by step and checks what a fired projectile does from spawn to removal,
// including after a rollback. The fixture starts the fight, feeds the special's input and then
// polls until a condition holds, so the tests name events rather than frame numbers. Tests that
// need an unusual projectile give one boxer a private copy of the move before the fight starts.
// After that they read the live projectile through its owner's list and sometimes move it by hand
// to set up an exact meeting. A spent projectile is first marked and then dropped from the list
// one step later, so checks on the moment of contact come before the next step.
constexpr const char* kShockwave = "Shockwave Uppercut";

// Counts a hit event of the hub (OnHit, OnBlock, OnParry) as the match raises it, leaving out
// the frames a rollback simulates again.
class Raised {
public:
    // The callback captures this object's address, so the counter has to stay where it was built
    // while it listens. Skipping resimulated frames keeps one block at a count of 1 even when a
    // rollback test plays the same frame several times.
    explicit Raised(Event<HitBox*, MoveInfo*, CharacterInfo*>& event)
        : _listening(event, [this](HitBox*, MoveInfo*, CharacterInfo*) { count += Korvo::isResimulating ? 0 : 1; }) {}

    // Declared ahead of the subscription so that it is zero before the first event can arrive and
    // is still there when the subscription ends.
    int count = 0;

private:
    Listening<HitBox*, MoveInfo*, CharacterInfo*> _listening;
};

// Shared fixture: the helpers hide the input timing and the list handling. Several of them step
// the match, so calling one moves both boxers and every shot in flight, not just the player named.
class Projectiles : public BoxerFight {
protected:
    // Builds the match and fills both gauges: enough for four specials each.
    void StartFight(std::string_view player1 = "ada", std::string_view player2 = "bruno") {
        // Both names resolve to the pack's own records, not copies, so "ada" against "ada" gives
        // two boxers one shared move and one shared projectile record.
        StartFight(&PackCharacter(player1), &PackCharacter(player2));
    }
    void StartFight(CharacterInfo* player1, CharacterInfo* player2) {
        // The qualification is needed: the overloads here hide the base method, and an unqualified
        // call would pick this one again and recurse without end.
        BoxerFight::StartFight(player1, player2);
        for (int player : {1, 2}) {
            // Done after the match is built, because the live boxers it writes to are set up
            // there.
            P(player).currentGaugePoints = Fix64(P(player).myInfo->maxGaugePoints);
        }
    }

    // The special: crouched, both hooks together.
    void ThrowShockwave(int player) {
        // Down is held for three steps before the buttons so that the boxer is already crouching
        // when they arrive. The whole throw takes 3 + 1 = 4 steps, so in a pair of throws player
        // 2's buttons come four steps after player 1's. The projectile is not out yet on return;
        // callers wait for it.
        Axis(player, "Vertical", -1.0f);
        Step(3);
        Press(player, "Button3");
        Press(player, "Button4");
        // One step after both presses makes the two buttons arrive in the same frame, as the
        // special asks. With a step between them they would be two separate hooks.
        Step();
        Release(player, "Button3");
        Release(player, "Button4");
        Axis(player, "Vertical", 0);
    }

    // The player's oldest projectile in flight; null for none.
    static ProjectileMoveScript* Shot(int player) {
        // The front changes as shots leave the list, so a test that follows one particular shot
        // keeps the pointer and compares it with this result later.
        const auto& list = P(player).projectiles;
        return list.empty() ? nullptr : list.front();
    }

    // Steps until done (at most `limit` steps); whether it came true.
    bool StepUntil(const std::function<bool()>& done, int limit = 180) {
        // The condition is asked before each step, so nothing is stepped when it already holds.
        // The default of 180 steps is three seconds of play at 60 steps per second.
        for (int i = 0; i < limit && !done(); ++i) {
            Step();
        }
        // Asks once more, which covers the state after the last permitted step. A condition that
        // was met in the loop is therefore evaluated twice on the same state and must give the
        // same answer again.
        return done();
    }

    // Throws the special and steps until its projectile has taken its first step of flight.
    ProjectileMoveScript* ThrowAndFly(int player) {
        // May return null, either because nothing was fired or because the shot left the list
        // before it was seen to move, so callers assert on the result before using it.
        ThrowShockwave(player);
        FPVector firedAt;
        const bool fired = StepUntil([&] { return Shot(player) != nullptr; });
        // An EXPECT with an early return, since the ASSERT macros can stand only in functions that
        // return void.
        EXPECT_TRUE(fired) << "player " << player << " fires the special";
        if (!fired) {
            return nullptr;
        }
        firedAt = Shot(player)->fpPos();
        // The null test comes first because the list can empty while stepping; reading the
        // position of a missing shot would crash the test run instead of failing it.
        EXPECT_TRUE(StepUntil([&] { return Shot(player) == nullptr || Shot(player)->fpPos() != firedAt; }));
        return Shot(player);
    }

    // A copy of a pack boxer whose special's projectile the test changes.
    static std::unique_ptr<TestBoxer> BoxerWith(std::string_view id, const std::function<void(Projectile&)>& change) {
        // The fight is handed a pointer to this boxer's info, so the caller has to keep the
        // returned owner alive for as long as the match is stepped.
        auto boxer = std::make_unique<TestBoxer>(PackCharacter(id));
        MoveInfo& special = boxer->Replace(kShockwave);
        // The move holds its projectile through a shared pointer, so copying the move alone would
        // still lead to the pack's record. Cloning it before the change runs keeps the edit out of
        // the other tests and out of the opponent.
        special.projectiles.front() = std::make_shared<Projectile>(special.projectiles.front()->Clone());
        change(*special.projectiles.front());
        return boxer;
    }

    static const Projectile& PackShockwave(std::string_view id) {
        const MoveInfo* special = nullptr;
        // Expects the boxer's first move set to contain the special, as the result is dereferenced
        // without a check. The reference returned is the pack's own record, so tests read expected
        // values from it and do not write to it.
        for (const MoveInfo* move : PackCharacter(id).moves.front()->attackMoves) {
            special = move->moveName == kShockwave ? move : special;
        }
        return *special->projectiles.front();
    }

    // Spawned objects of that name made in the current frame's step (the last one simulated).
    static int SpawnedLastStep(std::string_view name) {
        int count = 0;
        for (const InstantiatedSceneObject& record : Korvo::instantiatedObjects) {
            const SceneObject* object = record.sceneObject.Get();
            // The frame counter has already advanced when a step returns, hence the minus one:
            // after the step that played frame 100 the counter reads 101 and the matching records
            // say 100. Call it directly after the step in question, since one more step makes the
            // count miss. The null test skips records whose object is gone.
            count += object != nullptr && object->name() == name && record.creationFrame == Korvo::currentFrame - 1;
        }
        return count;
    }
    // Frames the last spawned object of that name lives.
    static std::optional<std::int64_t> LifetimeOf(std::string_view name) {
        // Walks from the newest record backwards, so an earlier spawn of the same name does not
        // answer for the latest. Records without a planned end are passed over. An object created
        // at frame 100 and due to go at 112 gives 12; no match gives an empty optional, which
        // fails a comparison with any number.
        for (auto record = Korvo::instantiatedObjects.rbegin(); record != Korvo::instantiatedObjects.rend(); ++record) {
            const SceneObject* object = record->sceneObject.Get();
            if (object != nullptr && object->name() == name && record->destructionFrame) {
                return *record->destructionFrame - record->creationFrame;
            }
        }
        return std::nullopt;
    }

    // Until no projectile flies and neither boxer plays a move or reels.
    void StepUntilBothAreFree() {
        // Allows 300 steps, five seconds, since a flight, a hit reaction and the recovery may
        // follow one another. A timeout is reported, but the calling test goes on.
        EXPECT_TRUE(StepUntil(
            [] {
                for (int player : {1, 2}) {
                    const ControlsScript& boxer = P(player);
                    // All four conditions are needed: a shot can outlive its move, and a boxer can
                    // be without a move yet still be stunned or crouching. Any of these would
                    // disturb the next throw.
                    if (!boxer.projectiles.empty() || boxer.GetCurrentMove() != nullptr ||
                        boxer.currentSubState != SubStates::Resting || boxer.currentState != PossibleStates::Stand) {
                        return false;
                    }
                }
                return true;
            },
            300));
    }

    // Puts the player's guard up for a block or leaves it down.
    void HoldBack(int player, bool hold) {
        // The mirror value is the sign of the direction behind the boxer: -1 on the left, where
        // back is towards negative x, and 1 on the right. The axis stays as set until it is
        // changed, so each hold needs a matching call with false.
        Axis(player, "Horizontal", hold ? static_cast<float>(P(player).mirror) : 0.0f);
    }
};

// ---- Firing ----

TEST_F(Projectiles, TheSpecialFiresOneShockwaveFromInFrontOfTheBoxerAtItsCastingFrame) {
    StartFight();
    const Projectile& record = PackShockwave("ada");
    for (int player : {1, 2}) {
        // Read just before the throw, so that the difference checked below is the cost of this one
        // special, whatever the earlier pass did to the gauge.
        const Fix64 gauge = P(player).currentGaugePoints;
        ThrowShockwave(player);
        ASSERT_TRUE(StepUntil([&] { return !P(player).projectiles.empty(); })) << "player " << player;
        const PlayingMove* move = P(player).GetCurrentMove();
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->Info().moveName, kShockwave);
        // The move's own frame counter has moved on by the end of the step, so a shot cast at
        // frame 10 is first seen here with the counter at 11.
        EXPECT_EQ(move->currentFrame, record.castingFrame + 1) << "fired in the step that played its casting frame";
        EXPECT_EQ(P(player).currentGaugePoints, gauge - Fix64(25)) << "it costs a quarter of the gauge";

        const ProjectileMoveScript& shot = *Shot(player);
        const FPVector waist = P(player).myHitBoxesScript->GetPosition(BodyPart::lowerTorso);
        // The negated mirror points forwards: for player 1 it is 1 and the offset is added to x,
        // for player 2 it is -1 and the same offset is subtracted.
        EXPECT_EQ(shot.fpPos().x, waist.x + record._castingOffSet.x * Fix64(-P(player).mirror)) << "in front";
        EXPECT_EQ(shot.fpPos().y, waist.y);
        EXPECT_EQ(shot.fpPos().z, Fix64::Zero) << "on the fight plane";
        EXPECT_EQ(shot.sceneObject().name(), "shockwave");
        EXPECT_EQ(shot.sceneObject().parent(), Korvo::gameEngine) << "under the match root";

        // One shot per execution: the rest of the move fires nothing more.
        StepUntil([&] { return P(player).GetCurrentMove() == nullptr; });
        // Zero is as good as one here, because the shot may have been spent before the move ended.
        // Two would mean the move had fired again.
        EXPECT_LE(P(player).projectiles.size(), 1u);
        StepUntilBothAreFree();
    }
}

TEST_F(Projectiles, TheBoxerOnTheRightSeesItsShockwaveTurnedRound) {
    StartFight();
    for (int player : {1, 2}) {
        ThrowShockwave(player);
        ASSERT_TRUE(StepUntil([&] { return Shot(player) != nullptr; }));
        // The expected turn goes through the same fixed-point route to a quaternion, which is what
        // allows an exact comparison instead of one with a tolerance.
        const Quaternion expected =
            FPQuaternion::Euler(Fix64::Zero, Fix64(player == 2 ? 180 : 0), Fix64::Zero).ToQuaternion();
        EXPECT_EQ(Shot(player)->sceneObject().rotation, expected) << "player " << player;
        StepUntilBothAreFree();
    }
}

// ---- Flight ----

struct Flight {
    // Also serves as the suffix of the generated test name, so it may hold just the characters
    // GoogleTest accepts there: letters and digits, without spaces.
    const char* name;
    int player;
    int angle; // degrees above straight ahead
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it a failure would print the parameter as raw bytes.
void PrintTo(const Flight& flight, std::ostream* out) {
    *out << flight.name;
}

class Flying : public Projectiles, public ::testing::WithParamInterface<Flight> {};

TEST_P(Flying, FliesStraightAtItsSpeedAndAngleForEitherFacing) {
    const Flight& flight = GetParam();
    // A shot that hits nobody on the ground, so that it flies on.
    auto boxer = BoxerWith(flight.player == 1 ? "ada" : "bruno", [&](Projectile& shot) {
        shot.speed = 20;
        shot.directionAngle = flight.angle;
        shot.groundHit = false;
    });
    // The changed boxer goes into the corner under test, because player 1 starts on the left and
    // player 2 on the right and the facing follows from that.
    if (flight.player == 1) {
        StartFight(&boxer->info, &PackCharacter("bruno"));
    } else {
        StartFight(&PackCharacter("ada"), &boxer->info);
    }
    ProjectileMoveScript* shot = ThrowAndFly(flight.player);
    ASSERT_NE(shot, nullptr);
    // Measured from a point already in flight, which leaves the spawn position and the firing step
    // out of the distance.
    const FPVector start = shot->fpPos();
    constexpr int kSteps = 10;
    Step(kSteps);
    // The same pointer at the front of the list shows that the shot was neither spent nor replaced
    // while it flew.
    ASSERT_EQ(Shot(flight.player), shot);
    const double radians = flight.angle * std::numbers::pi / 180;
    const double forward = flight.player == 1 ? 1 : -1;
    const double perStep = 20.0 / 60.0;
    // Ten steps at 20 units per second cover 10 * 20 / 60 = 3.333 units. At 45 degrees that is
    // 2.357 on each axis, with x negative for player 2; at 90 degrees x stays at 0. The tolerance
    // absorbs the difference between fixed-point and double arithmetic.
    EXPECT_NEAR((shot->fpPos().x - start.x).AsDouble(), kSteps * perStep * std::cos(radians) * forward, 1e-4);
    EXPECT_NEAR((shot->fpPos().y - start.y).AsDouble(), kSteps * perStep * std::sin(radians), 1e-4);
    EXPECT_EQ(shot->fpPos().z, start.z);
    EXPECT_EQ(shot->sceneObject().position, shot->fpPos().ToVector()) << "the host object follows";
}

INSTANTIATE_TEST_SUITE_P(Projectiles, Flying,
                         ::testing::Values(Flight{"StraightFromTheLeft", 1, 0}, Flight{"StraightFromTheRight", 2, 0},
                                           Flight{"RisingFromTheLeft", 1, 45}, Flight{"RisingFromTheRight", 2, 45},
                                           Flight{"UpwardsFromTheLeft", 1, 90}, Flight{"UpwardsFromTheRight", 2, 90}),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- Strikes, blocks and parries ----

struct Strike {
    const char* name;
    bool hitEffectsOnHit;
    int sparks; // hit effects spawned by the strike
};

void PrintTo(const Strike& strike, std::ostream* out) {
    *out << strike.name;
}

class Striking : public Projectiles, public ::testing::WithParamInterface<Strike> {};

TEST_P(Striking, StrikesAStandingOpponentThroughHitReception) {
    // The impact's and the sparks' lifetimes set by their twins alone (the pack's floats say 0.4
    // and 0.5 seconds).
    auto ada = BoxerWith("ada", [&](Projectile& shot) {
        shot.hitEffectsOnHit = GetParam().hitEffectsOnHit;
        shot._impactDuration = Fix64::One / Fix64(5);
    });
    // All three strengths are set, so the expected spark lifetime does not depend on which of them
    // the special uses.
    for (auto* effects : {&world.config->hitOptions->weakHit, &world.config->hitOptions->mediumHit,
                          &world.config->hitOptions->heavyHit}) {
        (*effects)->_killTime = Fix64::One / Fix64(4);
    }
    StartFight(&ada->info, &PackCharacter("bruno"));
    // Taken from the changed copy and not from the pack. It relies on the special being the last
    // entry of the attack moves, so a new move placed behind it would break this lookup.
    const Projectile& record = *ada->info.moves.front()->attackMoves.back()->projectiles.front();
    std::vector<const MoveInfo*> hits;
    Listening<HitBox*, MoveInfo*, CharacterInfo*> listening(
        Korvo::OnHit, [&](HitBox* region, MoveInfo* move, CharacterInfo* attacker) {
            EXPECT_NE(region, nullptr) << "the struck region is named";
            EXPECT_EQ(attacker, P(1).myInfo);
            hits.push_back(move);
        });
    const Fix64 life = Life(2);
    // The fixture starts this gauge at its maximum. Beginning from zero lets the gain of a single
    // point show in full.
    P(2).currentGaugePoints = Fix64::Zero;
    const Fix64 gauge = P(2).currentGaugePoints;
    ProjectileMoveScript* shot = ThrowAndFly(1);
    ASSERT_NE(shot, nullptr);
    // Stops in the very step of contact. The life, stun and spawn checks below depend on that,
    // since stun runs down and the spawn count looks at the last step alone.
    ASSERT_TRUE(StepUntil([&] { return shot->destroyMe; }));

    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->moveName, kShockwave) << "the hit is the special's";
    EXPECT_EQ(Life(2), life - record._damageOnHit);
    EXPECT_EQ(P(2).currentGaugePoints, gauge + Fix64(1)) << "the struck boxer's gauge gain of the move";
    EXPECT_EQ(P(2).currentSubState, SubStates::Stunned);
    EXPECT_EQ(SpawnedLastStep("hit_spark"), GetParam().sparks);
    EXPECT_EQ(SpawnedLastStep("shockwave_burst"), 1) << "the impact";
    EXPECT_EQ(LifetimeOf("shockwave_burst"), 12) << "a fifth of a second";
    if (GetParam().sparks > 0) {
        EXPECT_EQ(LifetimeOf("hit_spark"), 15) << "a quarter of a second";
    }
    // The record's frames of stun, less the pack's deterioration for the first hit of a combo.
    EXPECT_EQ(P(2).stunTime, Fix64(record.hitStunOnHit) / Fix64(60) - Fix64(1) / Fix64(100));

    // Its hit spent, it leaves the owner's list at the next step and is hidden from then on.
    Step();
    // Leaving the list does not end the projectile at once, which is why the saved pointer can
    // still be read on the next line.
    EXPECT_TRUE(P(1).projectiles.empty());
    EXPECT_FALSE(shot->sceneObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Projectiles, Striking,
                         ::testing::Values(Strike{"WithItsHitEffects", true, 1}, Strike{"WithoutHitEffects", false, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Projectiles, ABoxerHoldingBackRaisesTheGuardAsItComesNearAndBlocksIt) {
    StartFight();
    const Projectile& record = PackShockwave("ada");
    const Raised blocks(Korvo::OnBlock);
    const Fix64 life = Life(2);
    ProjectileMoveScript* shot = ThrowAndFly(1);
    ASSERT_NE(shot, nullptr);
    HoldBack(2, true);
    // Waits for whichever comes first, guard or impact, so that the check below can tell a late
    // guard from one that did not rise within the limit.
    ASSERT_TRUE(StepUntil([&] { return P(2).isBlocking || shot->destroyMe; }));
    EXPECT_FALSE(shot->destroyMe) << "the guard is up before the shockwave arrives";
    EXPECT_GT(X(2) - shot->fpPos().x, Fix64(2)) << "raised from its guard area's reach";

    ASSERT_TRUE(StepUntil([&] { return shot->destroyMe; }));
    EXPECT_EQ(blocks.count, 1);
    EXPECT_EQ(Life(2), life - record._damageOnBlock) << "only the chip damage";
    EXPECT_TRUE(P(2).blockStunned);
    EXPECT_EQ(SpawnedLastStep("hit_spark"), 1) << "the block's own effect";
    // Compared without the small deduction that the unblocked strike has for combo deterioration.
    EXPECT_EQ(P(2).stunTime, Fix64(record.hitStunOnBlock) / Fix64(60)) << "block stun of the record's frames";
}

TEST_F(Projectiles, AParriedShockwaveIsSpentAndDoesNoDamage) {
    // Parrying by tapping forward, which the pack's boxers do not do.
    world.config->blockOptions = std::make_shared<BlockOptions>(*world.config->blockOptions);
    // The options were copied first, so this change goes into the copy and not into the options
    // object the configuration held before.
    world.config->blockOptions->parryType = ParryType::TapForward;
    world.config->blockOptions->_parryTiming = Fix64(1) / Fix64(2);
    TestBoxer bruno(PackCharacter("bruno"));
    // Both switches are needed: the match option chooses how a parry is entered, and this flag
    // lets the boxer do it.
    bruno.FirstStance().basicMoves->parryEnabled = true;
    StartFight(&PackCharacter("ada"), &bruno.info);
    const Raised parries(Korvo::OnParry);
    const Fix64 life = Life(2);
    ProjectileMoveScript* shot = ThrowAndFly(1);
    ASSERT_NE(shot, nullptr);
    ASSERT_TRUE(StepUntil([&] { return X(2) - shot->fpPos().x < Fix64(3); }));
    // Input reaches the boxer a step after it is held.
    Axis(2, "Horizontal", -1.0f);
    // Two steps, because the first one carries the input to the boxer and the second lets the
    // boxer act on it. The axis is then let go, which makes it a tap and not a walk forward.
    Step(2);
    Axis(2, "Horizontal", 0);
    ASSERT_GT(P(2).potentialParry, Fix64::Zero) << "the parry window is open";
    ASSERT_TRUE(StepUntil([&] { return shot->destroyMe; }));
    EXPECT_EQ(parries.count, 1);
    EXPECT_EQ(Life(2), life);
    // A parry sets the same flag as a block does, so it is the parry count and the untouched life
    // that tell the two apart.
    EXPECT_TRUE(P(2).blockStunned) << "in parry stun";
}

// ---- Clashes ----

struct Clash {
    const char* name;
    int player1Hits;
    // Has to agree with the hit count: a clash takes one hit from each side, so player 1's shot
    // survives with two or more hits and not with one.
    bool player1Survives;
};

void PrintTo(const Clash& clash, std::ostream* out) {
    *out << clash.name;
}

class Clashing : public Projectiles, public ::testing::WithParamInterface<Clash> {};

TEST_P(Clashing, ShockwavesThatMeetSpendAHitEach) {
    const Clash& clash = GetParam();
    auto ada = BoxerWith("ada", [&](Projectile& shot) { shot.totalHits = clash.player1Hits; });
    // Player 2 gets the unchanged pack boxer, whose shot has a single hit, so the first clash ends
    // it in both cases.
    StartFight(&ada->info, &PackCharacter("ada"));
    ThrowShockwave(1);
    ThrowShockwave(2);
    ASSERT_TRUE(StepUntil([&] { return Shot(1) != nullptr && Shot(2) != nullptr; }));
    ProjectileMoveScript* mine = Shot(1);
    ProjectileMoveScript* theirs = Shot(2);
    const Fix64 life1 = Life(1);
    const Fix64 life2 = Life(2);
    // Waits on player 2's shot because it is spent in both cases. With two hits against one the
    // counts go to 1 and 0, with one against one both go to 0.
    ASSERT_TRUE(StepUntil([&] { return theirs->destroyMe; }));
    EXPECT_EQ(theirs->totalHits, 0);
    EXPECT_EQ(mine->totalHits, clash.player1Hits - 1);
    EXPECT_EQ(mine->destroyMe, !clash.player1Survives);
    EXPECT_LT(mine->fpPos().x, theirs->fpPos().x) << "they met in between";
    EXPECT_EQ(Life(1), life1);
    EXPECT_EQ(Life(2), life2);
    if (!clash.player1Survives) {
        return;
    }
    // The survivor stands still for a tenth of a second, then flies on into the boxer.
    const FPVector stoppedAt = mine->fpPos();
    Step(6);
    EXPECT_EQ(mine->fpPos(), stoppedAt);
    // The seventh step after the clash is the first in which the survivor moves again; the six
    // before it are the tenth of a second at 60 steps per second.
    Step();
    EXPECT_GT(mine->fpPos().x, stoppedAt.x);
    ASSERT_TRUE(StepUntil([&] { return mine->destroyMe; }));
    EXPECT_LT(Life(2), life2);
}

INSTANTIATE_TEST_SUITE_P(Projectiles, Clashing,
                         ::testing::Values(Clash{"OneHitEach", 1, false}, Clash{"TwoHitsAgainstOne", 2, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Projectiles, AShockwaveStoppedByAClashStrikesNothingInTheSameStep) {
    StartFight();
    // Player 1's shot is the older one, stepped first.
    ThrowShockwave(1);
    ThrowShockwave(2);
    ASSERT_TRUE(StepUntil([] { return Shot(2) != nullptr && Shot(2)->sceneObject().activeSelf(); }));
    ProjectileMoveScript* mine = Shot(1);
    ProjectileMoveScript* theirs = Shot(2);
    // Player 1's shot has been flying for longer, so it is checked here before its position is
    // overwritten.
    ASSERT_NE(mine, nullptr);
    // Player 1's shot one step short of both player 2's shot and player 2 itself.
    mine->fpPos().x = X(2) - mine->movement.x * Korvo::fixedDeltaTime();
    // Half a unit in front of player 2. When player 1's shot takes its step it lands on x of
    // player 2, within reach of the other shot and of the boxer at once, so the outcome shows
    // which contact is settled first.
    theirs->fpPos().x = X(2) - Fix64::Half;
    const Fix64 life = Life(2);
    Step();
    EXPECT_TRUE(mine->destroyMe && theirs->destroyMe) << "they clashed";
    EXPECT_EQ(Life(2), life) << "the spent shot did not strike as well";
}

TEST_F(Projectiles, AShotSpentEarlierInTheStepIsNoLongerThereToClashWith) {
    // Player 1's shot flies past player 2 (it hits nobody on the ground) towards the edge of the
    // stage; player 2's, fired after it, is stepped after it.
    auto ada = BoxerWith("ada", [](Projectile& shot) { shot.groundHit = false; });
    StartFight(&ada->info, &PackCharacter("bruno"));
    ThrowShockwave(1);
    ASSERT_TRUE(StepUntil([] { return Shot(1) != nullptr && Shot(1)->fpPos().x > X(2) + Fix64(1); }));
    ProjectileMoveScript* mine = Shot(1);
    ThrowShockwave(2);
    ASSERT_TRUE(StepUntil([] { return Shot(2) != nullptr && Shot(2)->sceneObject().activeSelf(); }));
    ProjectileMoveScript* theirs = Shot(2);
    // Player 1's shot leaves the stage in its step; player 2's then comes within reach of it.
    const Fix64 edge = world.config->selectedStage->_rightBoundary + Fix64(5);
    mine->fpPos().x = edge;
    // After its own step this shot is still close to the other one, so a clash would follow if the
    // spent shot were counted. Being older, player 1's shot has already crossed the edge and been
    // marked by then.
    theirs->fpPos().x = edge - Fix64::Half;
    Step();
    // Asserted first, since the unspent hit below proves nothing unless the other shot really
    // ended in this step.
    ASSERT_TRUE(mine->destroyMe);
    EXPECT_EQ(theirs->totalHits, 1);
    EXPECT_FALSE(theirs->destroyMe);
}

TEST_F(Projectiles, AShotPastItsLifetimeIsNoLongerThereToClashWith) {
    // The frame history may keep a hidden shot in its owner's list for a while (here a second).
    PrepareRollBacks(60);
    auto ada = BoxerWith("ada", [](Projectile& shot) { shot._duration = Fix64::One / Fix64(4); });
    StartFight(&ada->info, &PackCharacter("bruno"));
    // Set once the match has been started, on the history object the running match uses.
    Korvo::fluxCapacitor->retainedFrames = 60;
    ThrowShockwave(1);
    ASSERT_TRUE(StepUntil([] { return Shot(1) != nullptr; }));
    ProjectileMoveScript* hidden = Shot(1);
    // The distance keeps a shot that was just fired from passing for an expired one. It also
    // leaves room: the hidden shot is more than two units in front of player 1, so player 2's can
    // get two units past it before it reaches the boxer.
    ASSERT_TRUE(StepUntil([&] { return !hidden->sceneObject().activeSelf() && hidden->fpPos().x > X(1) + Fix64(2); }));
    ThrowShockwave(2);
    ASSERT_TRUE(StepUntil([] { return Shot(2) != nullptr; }));
    ProjectileMoveScript* theirs = Shot(2);
    ASSERT_TRUE(StepUntil([&] { return theirs->fpPos().x < hidden->fpPos().x - Fix64(2) || theirs->destroyMe; }));
    // Had the hidden shot already been dropped, the next check would pass without testing
    // anything.
    ASSERT_EQ(Shot(1), hidden) << "still its owner's";
    EXPECT_EQ(theirs->totalHits, 1) << "it flew through the hidden one";
}

TEST_F(Projectiles, InAMirrorMatchEachShockwaveKeepsItsOwnBoxesAndTheSharedMoveIsUntouched) {
    const Projectile& record = PackShockwave("ada");
    // Taken before the match exists, so that any write during firing, flight or clash shows as a
    // different digest at the end.
    const std::uint64_t authored = FluxValidation::DigestRecord(RecordTypeOf<Projectile>(), &record);
    StartFight("ada", "ada");
    ThrowShockwave(1);
    ThrowShockwave(2);
    ASSERT_TRUE(StepUntil([&] { return Shot(1) != nullptr && Shot(2) != nullptr; }));
    ProjectileMoveScript* left = Shot(1);
    ProjectileMoveScript* right = Shot(2);
    ASSERT_EQ(left->data, right->data) << "both fly the one record of the boxers' shared move";
    Step(5);
    // With equal positions the box checks below would pass even if both shots shared one set of
    // boxes.
    ASSERT_NE(left->fpPos(), right->fpPos());
    EXPECT_EQ(left->PlacedStrikingArea().position, left->fpPos());
    EXPECT_EQ(right->PlacedStrikingArea().position, right->fpPos());
    EXPECT_EQ(left->PlacedGuard().position, left->fpPos());
    EXPECT_EQ(right->PlacedGuard().position, right->fpPos());
    ASSERT_TRUE(StepUntil([&] { return left->destroyMe && right->destroyMe; }));
    EXPECT_EQ(FluxValidation::DigestRecord(RecordTypeOf<Projectile>(), &record), authored)
        << "the definition holds no value of a flight";
}

// ---- Hit counts and standstill ----

struct Standstill {
    const char* name;
    Sizes spaceBetweenHits;
    // The waits correspond to 0.1, 0.15, 0.2 and 0.3 seconds, so 6, 9, 12 and 18 steps; even the
    // setting without space has the shortest wait.
    int steps; // at 60 steps per second
};

void PrintTo(const Standstill& standstill, std::ostream* out) {
    *out << standstill.name;
}

class StandingStill : public Projectiles, public ::testing::WithParamInterface<Standstill> {};

TEST_P(StandingStill, EachContactStopsTheShockwaveWhereItStoodUntilItsHitsAreSpent) {
    auto ada = BoxerWith("ada", [&](Projectile& shot) {
        shot.totalHits = 3;
        shot.spaceBetweenHits = GetParam().spaceBetweenHits;
        shot._pushForce = FPVector::zero; // the struck boxer stays in its way
    });
    StartFight(&ada->info, &PackCharacter("bruno"));
    ProjectileMoveScript* shot = ThrowAndFly(1);
    ASSERT_NE(shot, nullptr);
    // Holds where the shot stood before the step that makes contact; the condition below refreshes
    // it while no contact has happened.
    FPVector before = shot->fpPos();
    for (int hitsLeft : {2, 1, 0}) {
        ASSERT_TRUE(StepUntil([&] {
            // Less-or-equal, so that a shot losing two hits in one step still ends the wait and is
            // then caught by the exact comparison below.
            if (shot->totalHits <= hitsLeft) {
                return true;
            }
            // Written just on the path that returns false. The wait asks before each step, so the
            // value left over is the position ahead of the contact step, and the extra call after
            // success does not overwrite it.
            before = shot->fpPos();
            return false;
        })) << hitsLeft
            << " hits left";
        EXPECT_EQ(shot->totalHits, hitsLeft);
        EXPECT_EQ(shot->fpPos(), before) << "the contact's step is taken back";
        EXPECT_EQ(shot->destroyMe, hitsLeft == 0);
        // A shot without hits left is dropped at the next step, so there is no standstill to
        // measure.
        if (hitsLeft == 0) {
            break;
        }
        for (int still = 1; still <= GetParam().steps; ++still) {
            Step();
            ASSERT_EQ(shot->fpPos(), before) << "standing still, step " << still;
            ASSERT_EQ(shot->totalHits, hitsLeft) << "no contact while standing still, step " << still;
        }
        Step();
        // The position alone cannot decide this: if the shot touches the boxer again at once, that
        // step is taken back too and it ends where it was, but with one hit fewer.
        EXPECT_TRUE(shot->fpPos() != before || shot->totalHits < hitsLeft) << "flies on, or is in contact again";
    }
}

INSTANTIATE_TEST_SUITE_P(Projectiles, StandingStill,
                         ::testing::Values(Standstill{"None", Sizes::None, 6}, Standstill{"Small", Sizes::Small, 9},
                                           Standstill{"Medium", Sizes::Medium, 12},
                                           Standstill{"High", Sizes::High, 18}),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- Destruction ----

TEST_F(Projectiles, AShockwaveFliesOnAtFiveUnitsPastTheStageAndIsSpentBeyond) {
    for (int player : {1, 2}) {
        auto boxer = BoxerWith(player == 1 ? "ada" : "bruno", [](Projectile& shot) { shot.groundHit = false; });
        if (player == 1) {
            StartFight(&boxer->info, &PackCharacter("bruno"));
        } else {
            StartFight(&PackCharacter("ada"), &boxer->info);
        }
        const StageOptions& stage = *world.config->selectedStage;
        const Fix64 edge = player == 1 ? stage._rightBoundary + Fix64(5) : stage._leftBoundary - Fix64(5);
        ProjectileMoveScript* shot = ThrowAndFly(player);
        ASSERT_NE(shot, nullptr);
        // One step short of the edge.
        shot->fpPos().x = edge - shot->movement.x * Korvo::fixedDeltaTime();
        Step();
        // Exact equality works because the same fixed-point step is subtracted above and added
        // again by the flight, and fixed-point addition does not round.
        EXPECT_EQ(shot->fpPos().x, edge);
        EXPECT_FALSE(shot->destroyMe) << "player " << player << ": at the edge it flies on";
        Step();
        EXPECT_TRUE(shot->destroyMe) << "player " << player << ": beyond it, it is spent";
        Step();
        EXPECT_TRUE(P(player).projectiles.empty());
        // Ends the match inside the loop, before the changed boxer goes out of scope with this
        // pass, and leaves the next pass to start a new one.
        Korvo::EndGame();
    }
}

TEST_F(Projectiles, AShockwavePastItsLifetimeIsHiddenAndStill) {
    auto ada = BoxerWith("ada", [](Projectile& shot) {
        shot.groundHit = false;
        shot._duration = Fix64::One / Fix64(4); // 15 frames
    });
    // The history keeps the hidden shot (and its object) while the test still looks at it.
    PrepareRollBacks(60);
    StartFight(&ada->info, &PackCharacter("bruno"));
    Korvo::fluxCapacitor->retainedFrames = 60;
    ThrowShockwave(1);
    ASSERT_TRUE(StepUntil([&] { return Shot(1) != nullptr; }));
    ProjectileMoveScript* shot = Shot(1);
    // The step that fired the shot has already advanced the counter, so the firing frame is one
    // less. A quarter of a second is 15 frames: fired at 200, it has to be hidden at 215.
    const std::int64_t fired = Korvo::currentFrame - 1;
    // The lower bound on the frame skips the first steps after firing, so that an object not yet
    // shown is not mistaken for one whose lifetime has ended.
    ASSERT_TRUE(StepUntil([&] { return !shot->sceneObject().activeSelf() && Korvo::currentFrame > fired + 2; }));
    EXPECT_EQ(Korvo::currentFrame - 1, fired + 15) << "hidden at the frame its lifetime ends";
    const FPVector hiddenAt = shot->fpPos();
    Step(10);
    EXPECT_EQ(shot->fpPos(), hiddenAt);
}

TEST_F(Projectiles, TheEndOfTheRoundSpendsEveryProjectileOfBothBoxers) {
    StartFight();
    ThrowShockwave(1);
    ThrowShockwave(2);
    ASSERT_TRUE(StepUntil([&] { return Shot(1) != nullptr && Shot(2) != nullptr; }));
    ProjectileMoveScript* left = Shot(1);
    ProjectileMoveScript* right = Shot(2);
    // Called directly between two steps: it marks the shots at once, while taking them off the
    // lists is left to the step that follows.
    Korvo::fluxCapacitor->EndRound();
    EXPECT_TRUE(left->destroyMe && right->destroyMe);
    Step();
    EXPECT_TRUE(P(1).projectiles.empty() && P(2).projectiles.empty());
    EXPECT_FALSE(left->sceneObject().activeSelf() || right->sceneObject().activeSelf());
}

TEST_F(Projectiles, AShotWhoseObjectTheHubLetsGoDuringAPauseLeavesItsOwnersList) {
    StartFight();
    ThrowShockwave(1);
    ASSERT_TRUE(StepUntil([] { return Shot(1) != nullptr; }));
    // A handle and not a pointer, because the test waits for the object to go. The handle turns
    // false at that point, where a plain pointer would dangle.
    const SceneObjectHandle object = Shot(1)->sceneObject().handle();
    // Frames go on while the game is paused: the shot's two seconds of life run out and the hub
    // lets its object go, while the boxers (who would drop it) are not stepped.
    Korvo::PauseGame(true);
    // Two seconds are 120 frames, so the limit of 300 leaves ample room for the hub to let the
    // object go.
    ASSERT_TRUE(StepUntil([&] { return !object; }, 300));
    Step();
    EXPECT_TRUE(P(1).projectiles.empty()) << "no pointer to a projectile that is gone";
    Korvo::PauseGame(false);
    // The boxers are stepped again from here and walk their lists, which would touch a stale entry
    // if one had stayed behind.
    Step(5);
    EXPECT_TRUE(P(1).projectiles.empty());
}

// ---- Rollback ----

TEST_F(Projectiles, ASyncTestOfEightFramesRepeatsAnExchangeOfShockwaves) {
    PrepareRollBacks(8);
    StartFight("ada", "ada");
    // Switched on before the first throw, so that firing, clash, strike and block are all replayed
    // as well as played.
    RollBackEveryStep();
    const std::int64_t start = Korvo::currentFrame;
    // A clash, a strike and a block.
    const Fix64 life1 = Life(1);
    const Fix64 life2 = Life(2);
    ThrowShockwave(1);
    ThrowShockwave(2);
    ASSERT_TRUE(StepUntil([] { return Shot(1) != nullptr && Shot(2) != nullptr; }));
    // Both boxers have to be idle again before the next part, or the following special would not
    // come out and the exchange would lose a step.
    StepUntilBothAreFree();
    EXPECT_EQ(Life(1), life1) << "the first two clashed";
    EXPECT_EQ(Life(2), life2);
    ThrowShockwave(1);
    ASSERT_TRUE(StepUntil([] { return Shot(1) != nullptr; }));
    StepUntilBothAreFree();
    EXPECT_LT(Life(2), life2) << "struck";
    // Counts with resimulated frames left out; otherwise the single block would be counted again
    // each time its frame is replayed.
    const Raised blocks(Korvo::OnBlock);
    ThrowShockwave(2);
    HoldBack(1, true);
    ASSERT_TRUE(StepUntil([] { return Shot(2) != nullptr; }));
    // Back stays held until the shot has left the list, so the guard is not lowered before the
    // contact.
    ASSERT_TRUE(StepUntil([] { return Shot(2) == nullptr; }));
    HoldBack(1, false);
    StepUntilBothAreFree();
    EXPECT_EQ(blocks.count, 1);
    // Every frame once the test reaches back far enough (eight frames, and eight more in which
    // the history fills up).
    EXPECT_GE(CheckedRollBacks(), Korvo::currentFrame - start - 16);
}

TEST_F(Projectiles, LoadingASavedFrameGivesAProjectileInFlightBackExactly) {
    // Frames the history can go back. The whole stretch from the saved frame to the end of the
    // first run has to fit in it, which is asserted before the load.
    constexpr int kBack = 40;
    PrepareRollBacks(kBack);
    auto ada = BoxerWith("ada", [](Projectile& shot) { shot.totalHits = 2; });
    StartFight(&ada->info, &PackCharacter("bruno"));
    Korvo::fluxCapacitor->retainedFrames = kBack;
    ProjectileMoveScript* shot = ThrowAndFly(1);
    ASSERT_NE(shot, nullptr);
    // The frame to go back to: the projectile stands still after its first contact.
    ASSERT_TRUE(StepUntil([&] { return shot->totalHits == 1; }));
    // Two steps into the standstill, so that the remaining wait is a value partly run down and a
    // restore to its starting value would be noticed.
    Step(2);
    const std::int64_t frame = Korvo::currentFrame;
    const FPVector position = shot->fpPos();
    const Fix64 standstill = shot->isHit;
    ASSERT_GT(standstill, Fix64::Zero);
    // Runs on until the shot is gone, so that loading has to put it back on its owner's list and
    // show it again, not merely reset its numbers.
    ASSERT_TRUE(StepUntil([&] { return P(1).projectiles.empty(); }));
    Step(3);
    ASSERT_LT(Korvo::currentFrame - frame, kBack);
    FluxStates firstRun;
    FluxStateTracker::SaveGameState(firstRun, Korvo::currentFrame);
    const int steps = static_cast<int>(Korvo::currentFrame - frame);

    FluxGameHistory& history = static_cast<FluxGameHistory&>(Korvo::fluxCapacitor->History());
    FluxStateTracker::LoadGameState(history, frame);
    // Compares pointers: the load has to revive the same projectile and not make a new one, or
    // those held elsewhere would go stale.
    ASSERT_EQ(P(1).projectiles, std::vector<ProjectileMoveScript*>{shot});
    EXPECT_EQ(shot->fpPos(), position);
    EXPECT_EQ(shot->isHit, standstill);
    EXPECT_EQ(shot->totalHits, 1);
    EXPECT_FALSE(shot->destroyMe);
    EXPECT_TRUE(shot->sceneObject().activeSelf()) << "shown again";
    FluxStates loaded;
    // Saving straight after the load should reproduce the stored frame, so a value that is saved
    // but not restored shows up as a difference here.
    FluxStateTracker::SaveGameState(loaded, Korvo::currentFrame);
    EXPECT_EQ(FirstDifference(history.GetState(frame), loaded), "");

    // Replays as many steps as the first run took. No input was held in that stretch, so none has
    // to be fed again for the two ends to match.
    Step(steps);
    FluxStates again;
    FluxStateTracker::SaveGameState(again, Korvo::currentFrame);
    // The digests decide the result; the field-by-field comparison is there to tell which value
    // differs when they do not agree.
    EXPECT_EQ(FluxStatesDigest(again), FluxStatesDigest(firstRun)) << FirstDifference(firstRun, again);
}

} // namespace
} // namespace Korvo3D::testing
