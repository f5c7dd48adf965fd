// Two boxers of the default pack fighting through the hub's frame loop, driven by scripted input.

#include "FightWorld.h"
#include "fighter/FighterState.h"

namespace Korvo3D::testing {
namespace {

using Fighters = FightWorld;

// How far apart two boxers stand when a jab reaches the head.
const Fix64 kJabRange = Fix64::FromDouble(3.2);

TEST_F(Fighters, StartOnTheirSidesFacingEachOtherAndIdle) {
    StartFight();
    EXPECT_EQ(P(1).mirror, -1);
    EXPECT_EQ(P(2).mirror, 1);
    EXPECT_LT(X(1), X(2));
    EXPECT_EQ(P(1).currentState, PossibleStates::Stand);
    EXPECT_EQ(Playing(1), "");
    EXPECT_EQ(P(1).myMoveSetScript->GetCurrentClipName(), "idle");
    for (const auto& message : world.log.messages()) {
        EXPECT_NE(message.level, LogLevel::Error) << message.text;
    }
}

TEST_F(Fighters, AFighterWithoutItsModelIsReportedAndStaysOutOfTheFight) {
    CharacterInfo unmodelled = CloneObject(PackCharacter("ada"));
    unmodelled.characterTemplate = ResourceRef{"fighters/nobody"};
    BuildMatch(&unmodelled, &PackCharacter("bruno"));
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "content/characters/ada.json: /characterTemplate: the model "
                                                    "template \"fighters/nobody\" is not found"));
    ASSERT_NE(Korvo::GetPlayer1ControlsScript(), nullptr);
    EXPECT_FALSE(P(1).IsStarted());
    EXPECT_TRUE(P(2).IsStarted());
    Step(120); // neither fighter reaches for the missing one
    EXPECT_FALSE(P(2).introPlayed) << "player 2 waits for an opponent that never comes";
}

TEST_F(Fighters, DrawnBoundsSurroundTheirBodyRegions) {
    StartFight();
    const Rect bounds = P(1).myHitBoxesScript->GetBounds();
    const float x = X(1).AsFloat();
    EXPECT_LT(bounds.x, x);
    EXPECT_GT(bounds.width, x) << "the right edge";
    // The regions are the boxer's upper body, the head at about six units up.
    EXPECT_LT(bounds.y, 4.5f) << "down to the hips";
    EXPECT_GT(bounds.height, 6.0f) << "up to the top of the head";
}

// Walking: each row holds one player's horizontal axis for a second.
struct Walk {
    const char* name;
    int player;
    float axis;
    int expectedDirection; // sign of the x change
    SubStates subState;
    ButtonPress held;
};

void PrintTo(const Walk& walk, std::ostream* out) {
    *out << walk.name;
}

class Walking : public FightWorld, public ::testing::WithParamInterface<Walk> {};

TEST_P(Walking, MovesTheFighterAlongTheStage) {
    const Walk& walk = GetParam();
    StartFight();
    const Fix64 before = X(walk.player);
    Axis(walk.player, "Horizontal", walk.axis);
    Step(30);
    const Fix64 moved = X(walk.player) - before;
    EXPECT_EQ(moved > Fix64::Zero ? 1 : moved < Fix64::Zero ? -1 : 0, walk.expectedDirection);
    EXPECT_EQ(P(walk.player).currentSubState, walk.subState);
    // The direction counts as held the whole time, whatever the other axis does meanwhile.
    EXPECT_GE(P(walk.player).InputHeldDown(walk.held), Fix64(28) / Fix64(60));
    Axis(walk.player, "Horizontal", 0);
    Step(5);
    EXPECT_EQ(P(walk.player).currentSubState, SubStates::Resting) << "releasing the axis stops the walk";
}

INSTANTIATE_TEST_SUITE_P(
    Fighters, Walking,
    ::testing::Values(Walk{"P1Forward", 1, 1.0f, 1, SubStates::MovingForward, ButtonPress::Forward},
                      Walk{"P1Back", 1, -1.0f, -1, SubStates::MovingBack, ButtonPress::Back},
                      Walk{"P2Forward", 2, -1.0f, -1, SubStates::MovingForward, ButtonPress::Forward},
                      Walk{"P2Back", 2, 1.0f, 1, SubStates::MovingBack, ButtonPress::Back}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Fighters, TurnToFaceEachOtherWhenTheyCross) {
    StartFight();
    PlaceAt(Fix64(3), Fix64(-3));
    Step(2);
    EXPECT_EQ(P(1).mirror, 1) << "player 1 now stands on the right";
    EXPECT_EQ(P(2).mirror, -1);
    // Facing decides what forward means: player 1 now walks forward towards negative x.
    const Fix64 before = X(1);
    Axis(1, "Horizontal", -1.0f);
    Step(10);
    EXPECT_LT(X(1), before);
    EXPECT_EQ(P(1).currentSubState, SubStates::MovingForward);
}

TEST_F(Fighters, AreStoppedByTheWallsOfTheStage) {
    StartFight();
    const StageOptions& stage = *world.config->selectedStage;
    // Player 1 backs off to the left wall with player 2 following, then player 2 turns to the
    // right wall.
    Axis(1, "Horizontal", -1.0f);
    Axis(2, "Horizontal", -1.0f);
    Step(60 * 6);
    EXPECT_EQ(X(1), stage._leftBoundary) << "walked all the way to the wall and no further";
    Axis(1, "Horizontal", 0);
    Axis(2, "Horizontal", 1.0f);
    Step(60 * 10);
    EXPECT_LE(X(2), stage._rightBoundary);
}

TEST_F(Fighters, KeepTheirBodiesApart) {
    StartFight();
    Axis(1, "Horizontal", 1.0f);
    Axis(2, "Horizontal", -1.0f);
    Step(60 * 4);
    EXPECT_LT(X(1), X(2)) << "walking into each other never lets them pass";
    EXPECT_GE(X(2) - X(1), Fix64::One) << "the bodies keep their room";
}

TEST_F(Fighters, CrouchWhileDownIsHeldAndStandWhenReleased) {
    StartFight();
    Axis(1, "Vertical", -1.0f);
    Step(5);
    EXPECT_EQ(P(1).currentState, PossibleStates::Crouch);
    Axis(1, "Vertical", 0);
    Step(5);
    EXPECT_EQ(P(1).currentState, PossibleStates::Stand);
}

TEST_F(Fighters, AButtonStartsItsMoveWhichRunsItsFramesAndEnds) {
    StartFight();
    Tap(1, "Button1");
    Step(2);
    EXPECT_EQ(Playing(1), "Jab");
    Step(20);
    EXPECT_EQ(Playing(1), "") << "the jab ends after its frames";
}

// In a mirror match both boxers play the one character of the pack, so their moves, hits and hurt
// boxes are the same definitions. Each boxer's hit detection places the hurt boxes at its own
// body; the other's detection, later in the same frame, neither moves them nor tests against
// them, and the state each boxer saves holds its own.
TEST_F(Fighters, InAMirrorMatchEachBoxersHurtBoxesAreItsOwn) {
    StartFight("ada", "ada");
    PlaceAt(Fix64(-4), Fix64(4)); // out of reach: both jabs miss, so their hits are tested each frame
    Press(1, "Button1");
    Press(2, "Button1");
    Step();
    Release(1, "Button1");
    Release(2, "Button1");
    FighterState states[2];
    for (int i = 0;
         i < 30 && (states[0].hitBoxes.activeHurtBoxes.empty() || states[1].hitBoxes.activeHurtBoxes.empty()); ++i) {
        Step();
        P(1).SaveState(states[0]);
        P(2).SaveState(states[1]);
    }
    ASSERT_EQ(Playing(1), "Jab");
    ASSERT_EQ(Playing(2), "Jab");
    ASSERT_FALSE(states[0].hitBoxes.activeHurtBoxes.empty()) << "player 1's jab was tested";
    ASSERT_FALSE(states[1].hitBoxes.activeHurtBoxes.empty()) << "player 2's jab was tested";
    EXPECT_EQ(states[0].hitBoxes.activeHurtBoxList.data(), states[1].hitBoxes.activeHurtBoxList.data())
        << "the one hit of the shared move";
    for (const HurtBoxState& placed : states[0].hitBoxes.activeHurtBoxes) {
        EXPECT_LT(placed.position.x, Fix64::Zero) << "player 1's jab reaches from player 1, on the left";
    }
    for (const HurtBoxState& placed : states[1].hitBoxes.activeHurtBoxes) {
        EXPECT_GT(placed.position.x, Fix64::Zero) << "player 2's jab reaches from player 2, on the right";
    }
    EXPECT_EQ(Life(1), Life(2));
    EXPECT_EQ(Life(1), Fix64(P(1).myInfo->lifePoints)) << "neither was struck";
}

} // namespace
} // namespace Korvo3D::testing

namespace Korvo3D::testing {
namespace {

// One exchange: player 1 presses buttons on given frames while player 2 stands or holds back;
// what player 1 played, what player 2 took, and whether player 2 went down and got up again.
struct Exchange {
    const char* name;
    std::vector<std::pair<int, std::vector<const char*>>> presses; // (frame, buttons pressed together)
    bool defenderHoldsBack = false;
    std::vector<const char*> chain; // player 1's moves, in the order they start
    bool blocked = false;
    bool knockDown = false;
    int frames = 90;
};

struct ExchangeRecord {
    std::vector<std::string> moves;
    std::vector<int> startFrames;
    bool defenderWentDown = false;
    bool defenderBlocked = false;
};

void PrintTo(const Exchange& exchange, std::ostream* out) {
    *out << exchange.name;
}

class Exchanges : public FightWorld, public ::testing::WithParamInterface<Exchange> {
protected:
    // Plays the exchange with the fighters at jab range, recording each frame.
    ExchangeRecord Play(const Exchange& exchange) {
        if (exchange.defenderHoldsBack) {
            Axis(2, "Horizontal", 1.0f); // player 2 faces left: right is back
        }
        ExchangeRecord record;
        const MoveInfo* lastMove = nullptr;
        int lastFrame = 0;
        for (int frame = 0; frame < exchange.frames; ++frame) {
            for (const auto& [at, buttons] : exchange.presses) {
                for (const char* button : buttons) {
                    if (frame == at) {
                        Press(1, button);
                    } else if (frame == at + 1) {
                        Release(1, button);
                    }
                }
            }
            Step();
            const PlayingMove* move = P(1).GetCurrentMove();
            if (move != nullptr && (move->move != lastMove || move->currentFrame < lastFrame)) {
                record.moves.push_back(move->Info().moveName);
                record.startFrames.push_back(frame);
            }
            lastMove = move != nullptr ? move->move : nullptr;
            lastFrame = move != nullptr ? move->currentFrame : 0;
            record.defenderWentDown = record.defenderWentDown || P(2).currentState == PossibleStates::Down;
            record.defenderBlocked = record.defenderBlocked || P(2).blockStunned;
        }
        return record;
    }

    // The damage the moves deal on a hit (or on a block), from the pack.
    static Fix64 Damage(const std::vector<const char*>& moves, bool blocked) {
        Fix64 total;
        for (const char* name : moves) {
            for (const MoveInfo* move : P(1).myMoveSetScript->attackMoves) {
                if (move->moveName == name) {
                    total += blocked ? move->hits.front()->_damageOnBlock : move->hits.front()->_damageOnHit;
                }
            }
        }
        return total;
    }
};

TEST_P(Exchanges, PlayOutAsTheFrameDataSays) {
    const Exchange& exchange = GetParam();
    StartFight();
    P(1).currentGaugePoints = Fix64(P(1).myInfo->maxGaugePoints);
    PlaceAt(-kJabRange / Fix64(2), kJabRange / Fix64(2));
    const Fix64 lifeBefore = Life(2);
    const Fix64 defenderX = X(2);
    const ExchangeRecord record = Play(exchange);

    ASSERT_EQ(record.moves.size(), exchange.chain.size());
    for (std::size_t i = 0; i < exchange.chain.size(); ++i) {
        EXPECT_EQ(record.moves[i], exchange.chain[i]);
    }
    for (std::size_t i = 1; i < record.moves.size(); ++i) {
        // A link cancels the move before it has played all its frames.
        const MoveInfo* previous = nullptr;
        for (const MoveInfo* move : P(1).myMoveSetScript->attackMoves) {
            previous = move->moveName == record.moves[i - 1] ? move : previous;
        }
        ASSERT_NE(previous, nullptr);
        EXPECT_LT(record.startFrames[i] - record.startFrames[i - 1], previous->totalFrames) << record.moves[i];
    }
    if (exchange.chain.size() == 1) {
        // Combo scaling only starts with the second hit.
        EXPECT_EQ(lifeBefore - Life(2), Damage(exchange.chain, exchange.blocked));
    } else {
        EXPECT_GT(lifeBefore - Life(2), Fix64::Zero);
        EXPECT_LE(lifeBefore - Life(2), Damage(exchange.chain, exchange.blocked));
    }
    EXPECT_EQ(record.defenderBlocked, exchange.blocked);
    if (exchange.blocked) {
        EXPECT_GT(X(2), defenderX) << "a blocked punch still pushes the defender back";
    }
    EXPECT_EQ(record.defenderWentDown, exchange.knockDown);
    EXPECT_EQ(P(2).currentState, PossibleStates::Stand) << "the defender is back on their feet";
}

INSTANTIATE_TEST_SUITE_P(
    Fighters, Exchanges,
    ::testing::Values(
        Exchange{"JabLands", {{0, {"Button1"}}}, false, {"Jab"}},
        Exchange{"JabIsBlocked", {{0, {"Button1"}}}, true, {"Jab"}, true},
        Exchange{"JabCrossHookChain",
                 {{0, {"Button1"}}, {8, {"Button2"}}, {18, {"Button3"}}},
                 false,
                 {"Jab", "Cross", "Lead Hook"}},
        Exchange{"HeavyPunchKnocksDown", {{0, {"Button3", "Button4"}}}, false, {"Check Right"}, false, true, 360}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace Korvo3D::testing

namespace Korvo3D::testing {
namespace {

TEST_F(Fighters, KnockOutsEndTheRoundsAndTwoWinTheMatch) {
    std::vector<std::string> roundWinners;
    std::string matchWinner;
    const std::function<void(CharacterInfo*, CharacterInfo*)> roundEnds = [&](CharacterInfo* winner, CharacterInfo*) {
        roundWinners.push_back(winner->characterName);
    };
    const std::function<void(CharacterInfo*, CharacterInfo*)> gameEnds = [&](CharacterInfo* winner, CharacterInfo*) {
        matchWinner = winner->characterName;
    };
    StartFight();
    Korvo::OnRoundEnds.Add(Delegate<void(CharacterInfo*, CharacterInfo*)>::Of(roundEnds));
    Korvo::OnGameEnds.Add(Delegate<void(CharacterInfo*, CharacterInfo*)>::Of(gameEnds));
    const std::string ada = P(1).myInfo->characterName;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Whatever life is left, the next jab is the last punch of the round.
        P(2).currentLifePoints = Fix64::One;
        PlaceAt(-kJabRange / Fix64(2), kJabRange / Fix64(2));
        Tap(1, "Button1");
        for (int i = 0; i < 60 && !P(2).isDead; ++i) {
            Step();
        }
        EXPECT_TRUE(P(2).isDead) << "the jab knocks the defender out";
        EXPECT_EQ(Life(2), Fix64::Zero);
        for (int i = 0; i < 60 * 20 && static_cast<int>(roundWinners.size()) < round; ++i) {
            Step();
        }
        ASSERT_EQ(static_cast<int>(roundWinners.size()), round) << "the frame loop ends the round";
        EXPECT_EQ(roundWinners.back(), ada);
        EXPECT_EQ(P(1).roundsWon, round);
        if (round == 1) {
            for (int i = 0; i < 60 * 20 && (Korvo::simulated.currentRound == 1 || Korvo::simulated.lockInputs); ++i) {
                Step();
            }
            EXPECT_EQ(Korvo::simulated.currentRound, 2);
            EXPECT_FALSE(P(2).isDead) << "a new round starts with both fighters on their feet";
            EXPECT_EQ(Life(2), Fix64(P(2).myInfo->lifePoints));
        }
    }
    EXPECT_EQ(matchWinner, ada) << "two rounds of three win the match";
    Korvo::OnRoundEnds.Remove(Delegate<void(CharacterInfo*, CharacterInfo*)>::Of(roundEnds));
    Korvo::OnGameEnds.Remove(Delegate<void(CharacterInfo*, CharacterInfo*)>::Of(gameEnds));
}

} // namespace
} // namespace Korvo3D::testing
