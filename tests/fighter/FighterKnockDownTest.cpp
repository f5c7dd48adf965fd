// A knocked-down boxer gets up again: the stand-up clip for the knock-down plays once, through
// to the end of the knock-down.

#include "BoxerFight.h"
#include "fighter/LegacyControl.h"

namespace Korvo3D::testing {
namespace {

// Each case floors player 2 with player 1's two-button punch, then samples player 2's clip name
// and clip time after every step until the Down state ends. Clip times that fail to grow count as
// restarts. A listener separately counts the default stand-up moves announced for player 2.
const Fix64 kJabRange = Fix64::FromDouble(3.2);

struct StandUp {
    const char* name;
    bool ownClip; // the defender has a stand-up clip of its own for a high knock-down
    const char* clip;
};

void PrintTo(const StandUp& standUp, std::ostream* out) {
    *out << standUp.name;
}

class StandUps : public BoxerFight, public ::testing::WithParamInterface<StandUp> {};

TEST_P(StandUps, PlayTheirClipOnceUntilTheFighterIsUp) {
    const StandUp& c = GetParam();
    TestBoxer bruno(PackCharacter("bruno"));
    // With its own clip emptied, the boxer is expected to rise with the plain standUp clip
    // instead.
    if (!c.ownClip) {
        bruno.FirstStance().basicMoves->standUpFromStandingHighHit->clip1 = ResourceRef{};
    }
    StartFight(&PackCharacter("ada"), &bruno.info);
    int standUps = 0;
    const Listening<BasicMoveReference, CharacterInfo*> listening(
        Korvo::OnBasicMove, [&](BasicMoveReference move, CharacterInfo* player) {
            standUps += move == BasicMoveReference::StandUpDefault && player == P(2).myInfo;
        });
    P(1).currentGaugePoints = Fix64(P(1).myInfo->maxGaugePoints);
    PlaceAt(-kJabRange / Fix64(2), kJabRange / Fix64(2));
    // Both buttons of the knock-out punch together.
    Press(1, "Button3");
    // Pressed before the single Step, so that step sees both buttons down.
    Press(1, "Button4");
    Step();
    Release(1, "Button3");
    Release(1, "Button4");
    int step = 0;
    for (; step < 120 && P(2).currentState != PossibleStates::Down; ++step) {
        Step();
    }
    ASSERT_EQ(P(2).currentState, PossibleStates::Down) << "the punch knocks the defender down";

    // Below zero, so a first sample at time 0 is not taken for a restart.
    Fix64 lastTime = -Fix64::One;
    int framesOfTheClip = 0;
    int restarts = 0;
    // The count carries on from the loop above, so both waits share the 600 steps.
    for (; step < 60 * 10 && P(2).currentState == PossibleStates::Down; ++step) {
        Step();
        if (P(2).myMoveSetScript->GetCurrentClipName() != c.clip) {
            continue;
        }
        const Fix64 time = P(2).legacyControl->GetCurrentClipTime();
        // A repeated time counts too: 0.2 followed by 0.2 or by 0 adds one. Steps showing another
        // clip leave lastTime alone, so replaying this clip later is also caught.
        restarts += time <= lastTime;
        lastTime = time;
        ++framesOfTheClip;
    }
    EXPECT_EQ(P(2).currentState, PossibleStates::Stand) << "up again";
    EXPECT_GT(framesOfTheClip, 10);
    EXPECT_EQ(restarts, 0) << "the clip runs on";
    EXPECT_EQ(standUps, 1);
}

INSTANTIATE_TEST_SUITE_P(Fighters, StandUps,
                         ::testing::Values(StandUp{"OwnClip", true, "standUpFromStandingHighHit"},
                                           StandUp{"PlainStandUp", false, "standUp"}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace Korvo3D::testing
