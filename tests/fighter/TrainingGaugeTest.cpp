// The training room's gauge refill on the boxers of the default pack: one refill, which a use of
// the gauge puts off until the refill time after that use, and which fills only as far as a
// gauge gain may.

#include "FightWorld.h"
#include "definitions/DebugOptions.h"

namespace Korvo3D::testing {
namespace {

class TrainingGauge : public FightWorld {
protected:
    // The fight in the training room, with player 1's gauge refilled two seconds after its last
    // use and player 1 out of the defender's reach. Only the refill time's twin is set: the
    // simulation reads it, not the float beside it.
    void StartTraining(CharacterInfo* player1 = &PackCharacter("ada")) {
        TrainingModeOptions& training = *world.config->trainingModeOptions;
        training.p1Gauge = LifeBarTrainingMode::Refill;
        training._refillTime = 2;
        StartFight(player1, &PackCharacter("bruno"));
        Korvo::gameMode = GameMode::TrainingRoom;
        PlaceAt(Fix64(-8), Fix64(8));
        Gauge() = Max();
    }
    static Fix64& Gauge() { return P(1).myInfo->currentGaugePoints; }
    static Fix64 Max() { return Fix64(P(1).myInfo->maxGaugePoints); }

    // Throws the gauge move, which takes half the gauge on the last step of this.
    void UseHalfTheGauge() {
        Press(1, "Button3");
        Press(1, "Button4");
        for (int i = 0; i < 10 && Gauge() == Max(); ++i) {
            Step();
        }
        Release(1, "Button3");
        Release(1, "Button4");
        EXPECT_EQ(Gauge(), Max() / Fix64(2)) << "the move took half the gauge";
    }
};

TEST_F(TrainingGauge, RefillsTheRefillTimeAfterItsLastUse) {
    StartTraining();
    // The refill keeps coming round on its own; a use in between puts it off.
    Step(60);
    UseHalfTheGauge();
    // The refill's two seconds of steps count from the step of the use itself.
    const int refillSteps = 2 * Korvo::fps;
    for (int step = 1; step < refillSteps - 1; ++step) {
        Step();
        ASSERT_LT(Gauge(), Max()) << "refilled too early, " << step << " steps after the use";
    }
    Step();
    EXPECT_EQ(Gauge(), Max()) << "refilled once the refill time has passed";
}

TEST_F(TrainingGauge, LifeAndGaugeStartAtTheirAuthoredShares) {
    // The twins only, as above; player 2 keeps the defaults (full life, empty gauge).
    TrainingModeOptions& training = *world.config->trainingModeOptions;
    training._p1StartingLife = 50;
    training._p1StartingGauge = 25;
    world.CreateHumanHub();
    Korvo::gameMode = GameMode::TrainingRoom;
    world.StartGameWith(&PackCharacter("ada"), &PackCharacter("bruno"));
    const Fix64 life(P(1).myInfo->lifePoints);
    EXPECT_EQ(P(1).myInfo->currentLifePoints, life / Fix64(2));
    EXPECT_EQ(Gauge(), Max() / Fix64(4));
    EXPECT_EQ(P(2).myInfo->currentLifePoints, Fix64(P(2).myInfo->lifePoints));
    EXPECT_EQ(P(2).myInfo->currentGaugePoints, Fix64::Zero);

    // A new round gives back the same share of life.
    P(1).myInfo->currentLifePoints = Fix64(1);
    P(1).ResetData(true);
    EXPECT_EQ(P(1).myInfo->currentLifePoints, life / Fix64(2));
}

TEST_F(TrainingGauge, RefillGainsNothingWhileADrainForbidsGains) {
    // A copy of the gauge move that also starts a slow drain during which the gauge may not grow.
    CharacterInfo draining = CloneObject(PackCharacter("ada"));
    std::vector<MoveInfo*>& moves = draining.moves.front()->attackMoves;
    const auto gaugeMove =
        std::find_if(moves.begin(), moves.end(), [](const MoveInfo* move) { return move->_gaugeUsage > Fix64::Zero; });
    ASSERT_NE(gaugeMove, moves.end());
    MoveInfo drain = CloneObject(**gaugeMove);
    drain.startDrainingGauge = true;
    drain._gaugeDPS = Fix64::One;
    drain.inhibitGainWhileDraining = true;
    *gaugeMove = &drain;
    StartTraining(&draining);
    UseHalfTheGauge();
    Step(4 * Korvo::fps);
    EXPECT_LT(Gauge(), Max() / Fix64(2)) << "still draining, never refilled";
    EXPECT_GT(Gauge(), Fix64::Zero);
}

} // namespace
} // namespace Korvo3D::testing
