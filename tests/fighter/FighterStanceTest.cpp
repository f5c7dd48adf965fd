// Stance changes on a real boxer: a move that changes the stance plays on as it was, each stance
// shows its own clips under the names the stances share, and a rollback across a change comes
// back to exactly the state it loads.

#include "BoxerFight.h"
#include "definitions/MoveEvents.h"
#include "engine/history/FluxStateTracker.h"
#include "engine/history/FluxStatesDigest.h"
#include "engine/history/FluxValidation.h"
#include "fighter/LegacyControl.h"

namespace Korvo3D::testing {
namespace {

// PlaceAt puts the boxers at minus and plus half of this, x = -1.6 and x = 1.6.
const Fix64 kJabRange = Fix64::FromDouble(3.2);
// The second stance's idle is the high guard, half as long as the first stance's idle.
const Fix64 kFirstIdleLength = Fix64::One;
const Fix64 kSecondIdleLength = Fix64::Half;

// Ada's jab turns her to a second stance on its third frame, and that stance's crouching jab
// turns her back on its sixth.
class StanceChanges : public BoxerFight {
protected:
    // The edits are made before any test calls StartFight, so the fight is built from the edited
    // character.
    StanceChanges() {
        MoveInfo& jab = ada.Replace("Jab");
        jab.stanceChanges = {Change(2, CombatStances::Stance2)};
        MoveSetData& second = ada.AddStance(CombatStances::Stance2);
        second.basicMoves->idle->clip1 = ResourceRef{"animation/basic/block_high.json"};
        // Passing the second move set replaces the crouching jab of that stance only; the first
        // stance's keeps its own definition.
        MoveInfo& crouchingJab = ada.Replace("Crouching Jab", &second);
        crouchingJab.stanceChanges = {Change(6, CombatStances::Stance1)};
        switchingJab = &jab;
    }

    static std::shared_ptr<StanceChange> Change(int frame, CombatStances stance) {
        auto change = std::make_shared<StanceChange>();
        change->castingFrame = frame;
        change->newStance = stance;
        return change;
    }
    static CombatStances Stance() { return P(1).currentCombatStance; }
    static std::string_view Clip() { return P(1).myMoveSetScript->GetCurrentClipName(); }
    static Fix64 IdleLength() { return P(1).myMoveSetScript->GetAnimationLength("idle"); }
    // Steps until the condition holds, at most `steps` times.
    template <class Condition> bool StepUntil(Condition condition, int steps = 120) {
        // The condition is read before each step and once more after the last, so one that already
        // holds costs no step and one that comes true on the final step still counts.
        for (int i = 0; i < steps && !condition(); ++i) {
            Step();
        }
        return condition();
    }
    // Player 1 crouches and throws the second stance's crouching jab, which turns her back.
    void CrouchingJab() {
        // The axis stays down when this returns, so a caller that wants her standing has to
        // release it.
        Axis(1, "Vertical", -1.0f);
        Step(3);
        Tap(1, "Button1");
        // A failed ASSERT leaves only this helper, which is why it returns void; the calling test
        // runs on with the failure recorded.
        ASSERT_TRUE(StepUntil([] { return Playing(1) == "Crouching Jab"; }, 5));
    }
    FluxStates Save() const {
        FluxStates state;
        FluxStateTracker::SaveGameState(state, Korvo::currentFrame);
        return state;
    }

    TestBoxer ada{PackCharacter("ada")};
    // Points at the replaced jab inside ada, so a test can compare its maps with those the fight
    // uses.
    const MoveInfo* switchingJab = nullptr;
};

TEST_F(StanceChanges, AMoveThatChangesTheStancePlaysOnWithItsClipAndItsHits) {
    StartFight(&ada.info, &PackCharacter("bruno"));
    PlaceAt(-kJabRange / Fix64(2), kJabRange / Fix64(2));
    const Fix64 life = Life(2);
    Tap(1, "Button1");
    // Stops on the step that changes the stance, while the jab still has frames to play; the
    // checks below depend on being in the middle of the move.
    ASSERT_TRUE(StepUntil([] { return Stance() == CombatStances::Stance2; }, 10));
    EXPECT_EQ(Playing(1), "Jab");
    EXPECT_EQ(Clip(), "Jab") << "the jab is still what shows";
    // Comparing the data pointers proves that the hit boxes still read the jab's own map array,
    // not one with equal contents.
    EXPECT_EQ(P(1).myHitBoxesScript->animationMaps.data(), switchingJab->animMap->animationMaps.data())
        << "and what its hits test against";
    EXPECT_EQ(P(1).currentState, PossibleStates::Stand);
    EXPECT_TRUE(StepUntil([] { return Playing(1).empty(); }, 30));
    EXPECT_LT(Life(2), life) << "the jab lands";
}

TEST_F(StanceChanges, EachStanceShowsItsOwnClipsUnderTheNamesTheyShare) {
    StartFight(&ada.info, &PackCharacter("bruno"));
    EXPECT_EQ(IdleLength(), kFirstIdleLength);
    Tap(1, "Button1");
    // The stance alone is not enough to wait for: it changes while the jab still shows, and the
    // idle length is meant to be read once the idle clip plays.
    ASSERT_TRUE(StepUntil([] { return Stance() == CombatStances::Stance2 && Clip() == "idle"; }));
    EXPECT_EQ(IdleLength(), kSecondIdleLength);
    CrouchingJab();
    // CrouchingJab leaves the axis down, and she has to stand up again before the idle clip can
    // show.
    Axis(1, "Vertical", 0);
    ASSERT_TRUE(StepUntil([] { return Stance() == CombatStances::Stance1 && Clip() == "idle"; }));
    EXPECT_EQ(IdleLength(), kFirstIdleLength);
}

TEST_F(StanceChanges, ChangingStanceWritesNothingIntoTheCharacter) {
    StartFight(&ada.info, &PackCharacter("bruno"));
    // Digests the whole character record afresh on each call, so a changed field shows up
    // whichever stance is active.
    const auto digest = [] { return FluxValidation::DigestRecord(RecordTypeOf<CharacterInfo>(), P(1).myInfo); };
    const std::uint64_t atTheStart = digest();
    Tap(1, "Button1");
    ASSERT_TRUE(StepUntil([] { return Stance() == CombatStances::Stance2 && Playing(1).empty(); }));
    EXPECT_EQ(digest(), atTheStart) << "into the second stance";
    CrouchingJab();
    ASSERT_TRUE(StepUntil([] { return Stance() == CombatStances::Stance1; }));
    EXPECT_EQ(digest(), atTheStart) << "and back";
}

// One state is saved crouching in the first stance and one at the start of the second stance's
// crouching jab. Play then goes on until she is back in the first stance, so loading the
// second-stance state crosses a change one way and loading the other crosses it back.
TEST_F(StanceChanges, LoadingAStateAcrossAChangeRestoresExactlyThatStateAndRaisesNothing) {
    StartFight(&ada.info, &PackCharacter("bruno"));
    Axis(1, "Vertical", -1.0f);
    Step(3);
    const FluxStates crouchingInTheFirst = Save();
    Axis(1, "Vertical", 0);
    Tap(1, "Button1");
    ASSERT_TRUE(StepUntil([] { return Stance() == CombatStances::Stance2 && Playing(1).empty(); }));
    CrouchingJab();
    const FluxStates crouchingJabInTheSecond = Save();
    // The crouching jab turns her only on its sixth frame, so a save at its start must still hold
    // the second stance; otherwise the loads below would cross no change.
    ASSERT_EQ(crouchingJabInTheSecond.player1.fighter.moveSet.currentCombatStance, CombatStances::Stance2);
    ASSERT_TRUE(StepUntil([] { return Stance() == CombatStances::Stance1; }));

    int basicMoves = 0;
    const Listening<BasicMoveReference, CharacterInfo*> listening(
        Korvo::OnBasicMove, [&](BasicMoveReference, CharacterInfo*) { ++basicMoves; });
    for (const FluxStates* saved : {&crouchingJabInTheSecond, &crouchingInTheFirst}) {
        SCOPED_TRACE(saved == &crouchingInTheFirst ? "into the first stance" : "into the second stance");
        // Counted anew for each load, so messages from earlier play do not matter.
        const std::size_t logged = world.log.messages().size();
        FluxStateTracker::LoadGameState(*saved);
        // Saving straight after the load, without a step between, makes any field the load missed
        // show as a difference.
        const FluxStates loaded = Save();
        EXPECT_EQ(FirstDifference(*saved, loaded), "");
        EXPECT_EQ(FluxStatesDigest(*saved), FluxStatesDigest(loaded));
        EXPECT_EQ(basicMoves, 0);
        EXPECT_EQ(world.log.messages().size(), logged);
        // Holds for both states, since each was saved with the axis down.
        EXPECT_EQ(P(1).currentState, PossibleStates::Crouch);
    }
    EXPECT_EQ(IdleLength(), kFirstIdleLength) << "the first stance's clips are back";
}

TEST_F(StanceChanges, FramesAcrossTheChangesSimulateTheSameAgain) {
    // The rollbacks are prepared before the fight starts and switched on after it, so the whole
    // exchange below is rolled back and simulated again.
    PrepareRollBacks(8);
    StartFight(&ada.info, &PackCharacter("bruno"));
    RollBackEveryStep();
    Tap(1, "Button1");
    ASSERT_TRUE(StepUntil([] { return Stance() == CombatStances::Stance2 && Playing(1).empty(); }));
    CrouchingJab();
    ASSERT_TRUE(StepUntil([] { return Stance() == CombatStances::Stance1; }));
    Axis(1, "Vertical", 0);
    Step(30);
    // The last 30 steps alone could not exceed 30, so the count must include rollbacks from the
    // steps around the stance changes.
    EXPECT_GT(CheckedRollBacks(), 30);
}

} // namespace
} // namespace Korvo3D::testing
