/*
 * Tests the opponent that draws its inputs at random and the provider that adds opponents to a
 * scene. The fighters' distance, as a percentage, selects a band of probabilities; at each
 * decision the opponent draws movement, jump, crouch and attack from it and returns to neutral on
 * the next frame unless it decides again. The fixture uses a manual clock, a fixed seed and
 * probabilities of 0 or 1, so the outcome is exact. Initialize has to run before frames are
 * sampled, and calling it again restarts the decision rhythm.
 */
#include "ai/RandomAI.h"
#include "ai/SimpleAI.h"
#include "ai/StandardOpponentProvider.h"
#include "definitions/AIOptions.h"
#include "definitions/SimpleAIBehaviour.h"
#include "host/RealTimeClock.h"
#include "host/Scene.h"
#include "input/InputFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;

// Range ends are percentages of the distance. Probabilities that are left out are 0, so a band
// does only what a test names.
std::shared_ptr<AIDistanceBehaviour> Band(int begins, int ends, float forward = 0, float back = 0, float jump = 0,
                                          float crouch = 0, float attack = 0) {
    auto band = std::make_shared<AIDistanceBehaviour>();
    band->proximityRangeBegins = begins;
    band->proximityRangeEnds = ends;
    band->movingForwardProbability = forward;
    band->movingBackProbability = back;
    band->jumpingProbability = jump;
    band->crouchProbability = crouch;
    band->attackProbability = attack;
    return band;
}

TEST(RandomAIBands, FirstHoldingBandElseTheOneReachingFurthest) {
    struct Case {
        std::vector<std::pair<int, int>> bands;
        int distance;
        int expected; // index, -1 for none
    };
    // When no band holds the distance, the one with the largest end is used, whatever its
    // position: at 35, {40, 60} wins over {0, 30} in either order. Equal ends go to the later
    // band, as at 80, where both reach 60 and index 2 is expected. Without bands the result is
    // null.
    const Case cases[] = {
        {{{0, 30}, {20, 60}}, 25, 0},           {{{0, 30}, {40, 60}}, 35, 1}, {{{40, 60}, {0, 30}}, 35, 0},
        {{{0, 10}, {20, 60}, {30, 60}}, 80, 2}, {{{0, 30}, {20, 60}}, 60, 1}, {{}, 50, -1},
    };
    for (const Case& c : cases) {
        AIOptions options;
        for (auto [begins, ends] : c.bands) {
            options.distanceBehaviour.push_back(Band(begins, ends));
        }
        const AIDistanceBehaviour* expected =
            c.expected < 0 ? nullptr : options.distanceBehaviour[static_cast<std::size_t>(c.expected)].get();
        // Compares addresses: the function must return a pointer to the band held by the options,
        // not to an equal one.
        EXPECT_EQ(RandomAI::BandFor(options, c.distance), expected) << "distance " << c.distance;
    }
    // Halves round to the even number, so 12.5 becomes 12 and 37.5 becomes 38. Values outside [0,
    // 1] are clamped, and NaN counts as 0.
    const std::pair<float, int> distances[] = {{0.25f, 25}, {0.125f, 12}, {0.375f, 38}, {-1, 0}, {7, 100}, {NAN, 0}};
    for (auto [normalized, percent] : distances) {
        EXPECT_EQ(RandomAI::DistancePercent(normalized), percent) << normalized;
    }
}

class RandomAITest : public ::testing::Test {
protected:
    InputFixture::PlayerReferences refs;
    AIOptions options;
    FightersView view;
    ManualRealTimeClock clock{100};
    // The callbacks read the fixture's members at each call, so a test can change options or view
    // in place. Members are built in order of declaration, so the clock exists before the opponent
    // that refers to it.
    RandomAI ai{clock, 7, [this] { return &options; }, [this](int) { return std::optional<FightersView>(view); }};

    RandomAITest() {
        // A quarter of a second is four steps of 0.0625. Both are exact in binary, so the fourth
        // step lands on the interval without rounding error.
        options.inputFrequency = 0.25f;
        // Near: back off and punch; far: walk in and jump. Certain draws, so the choice shows.
        options.distanceBehaviour = {Band(0, 40, 0, 1, 0, 0, 1), Band(41, 100, 1, 0, 1, 0, 0)};
        view.opponentX = 2;
        ai.Initialize(refs.all);
    }

    // Horizontal, vertical, Button1 after one rendered frame a sixteenth of a second on.
    std::tuple<int, int, bool> Frame() {
        // Time moves before the update, so each call samples a later moment than the one before.
        clock.Advance(0.0625);
        ai.DoUpdate();
        const auto axis = [this](const auto& reference) {
            return static_cast<int>(static_cast<int64_t>(ai.GetInput(reference.get())->axisRaw));
        };
        // Start and the down-forward reference must stay neutral in each frame, whatever was
        // drawn.
        EXPECT_EQ(*ai.GetInput(refs.start.get()), InputEvents::Default);
        EXPECT_EQ(*ai.GetInput(refs.downForward.get()), InputEvents::Default);
        return {axis(refs.horizontal), axis(refs.vertical), ai.GetInput(refs.punch.get())->button};
    }
};

TEST_F(RandomAITest, DecidesOnlyAtItsRhythmAndReleasesInBetween) {
    view.normalizedDistance = 0.2f;
    std::vector<int> pressedFrames;
    for (int frame = 0; frame < 13; ++frame) {
        // At 20 percent the near band presses back and punch with certainty, so a neutral frame
        // can only mean that no decision was made.
        if (Frame() != std::tuple{0, 0, false}) {
            pressedFrames.push_back(frame);
        }
    }
    // The first sampling starts the clock; then every fourth frame.
    EXPECT_EQ(pressedFrames, (std::vector<int>{4, 8, 12}));
}

TEST_F(RandomAITest, WithoutAnIntervalItDecidesAtEverySamplingFromTheFirst) {
    // What the default pack configures: a decision still lasts one frame, but a direction drawn
    // again and again is held, so the opponent walks and keeps its guard up.
    options.inputFrequency = 0;
    view.normalizedDistance = 0.2f;
    // Restarts the opponent after the change of interval, since the fixture already initialized it
    // with the old one.
    ai.Initialize(refs.all);
    for (int frame = 0; frame < 6; ++frame) {
        EXPECT_EQ(Frame(), (std::tuple{-1, 0, true})) << "frame " << frame;
    }
}

TEST_F(RandomAITest, ChoicesFollowTheDistanceBandAndTheSide) {
    struct Case {
        float distance;
        float opponentX;
        bool opponentDown, moveWhenDown, attackWhenDown;
        std::tuple<int, int, bool> expected;
    };
    // A distance of 0.2 is 20 percent, the near band: away from an opponent at 2 means -1, from
    // one at -2 it means 1. At 0.9 the far band walks towards the opponent and jumps. Once the
    // opponent is down, moving and attacking each need their own option, so one can happen without
    // the other.
    const Case cases[] = {
        {0.2f, 2, false, false, false, {-1, 0, true}}, {0.2f, -2, false, false, false, {1, 0, true}},
        {0.9f, 2, false, false, false, {1, 1, false}}, {0.9f, -2, false, false, false, {-1, 1, false}},
        {0.2f, 2, true, false, false, {0, 0, false}},  {0.2f, 2, true, true, false, {-1, 0, false}},
        {0.2f, 2, true, false, true, {0, 0, true}},
    };
    for (const Case& c : cases) {
        view.normalizedDistance = c.distance;
        view.opponentX = c.opponentX;
        view.opponentState = c.opponentDown ? PossibleStates::Down : PossibleStates::Stand;
        options.moveWhenEnemyIsDown = c.moveWhenDown;
        options.attackWhenEnemyIsDown = c.attackWhenDown;
        // Lines up the rhythm for each case: four frames pass and the fifth decides. Without the
        // restart the next decision would come four frames after the previous one, and the fifth
        // frame would be neutral.
        ai.Initialize(refs.all);
        for (int frame = 0; frame < 4; ++frame) {
            Frame();
        }
        EXPECT_EQ(Frame(), c.expected) << c.distance << " " << c.opponentX << " " << c.opponentDown;
    }
}

TEST_F(RandomAITest, NeutralWithoutFightersOrBands) {
    // Its fighter callback returns no view at all, while the fixture's opponent has a view but
    // loses its bands below.
    RandomAI blind(
        clock, 7, [this] { return &options; }, [](int) { return std::optional<FightersView>(); });
    blind.Initialize(refs.all);
    options.distanceBehaviour.clear();
    for (RandomAI* opponent : {&ai, &blind}) {
        for (const auto& reference : refs.all) {
            EXPECT_EQ(opponent->ReadInput(reference.get()), InputEvents::Default);
        }
    }
}

// The values of every reference, frame after frame (values only: the references differ per call).
std::vector<InputEvents> Decisions(int seed) {
    // Each call builds its own references, options and clock, so the seed is the only difference
    // between two runs.
    InputFixture::PlayerReferences refs;
    AIOptions options;
    options.inputFrequency = 0;
    // One band covers the whole range and each chance is one half, so each frame depends on the
    // random draws; with an interval of 0 all 40 frames decide.
    options.distanceBehaviour = {Band(0, 100, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f)};
    ManualRealTimeClock clock;
    RandomAI ai(
        clock, seed, [&options] { return &options; }, [](int) { return std::optional<FightersView>(FightersView{}); });
    ai.Initialize(refs.all);
    std::vector<InputEvents> decisions;
    for (int frame = 0; frame < 40; ++frame) {
        clock.Advance(1.0 / 60);
        ai.DoUpdate();
        for (const auto& [reference, value] : ai.inputs()) {
            decisions.push_back(value);
        }
    }
    return decisions;
}

TEST(RandomAISeed, TheSameSeedRepeatsTheSameInputs) {
    EXPECT_EQ(Decisions(11), Decisions(11));
    // The seeds are fixed, so this comparison gives the same answer on each run rather than
    // failing by rare chance.
    EXPECT_NE(Decisions(11), Decisions(12));
}

TEST(StandardOpponentProvider, AddsBothOpponentsAndHandsOverTheScript) {
    ManualRealTimeClock clock;
    AIOptions options;
    StandardOpponentProvider provider(clock, 3, {}, [&options] { return &options; });
    Scene scene;
    SceneObject& hub = scene.Create("Korvo");
    AbstractInputController* simple = provider.AddSimpleAI(hub, 2);
    AbstractInputController* random = provider.AddRandomAI(hub, 2);
    // These have to be ASSERTs: the static casts further down rely on the types checked here.
    ASSERT_NE(dynamic_cast<SimpleAI*>(simple), nullptr);
    ASSERT_NE(dynamic_cast<RandomAI*>(random), nullptr);
    // The hub names the player only to the opponent in charge; a script set later must still
    // ask the view about its own fighter.
    EXPECT_EQ(simple->player(), 2);
    EXPECT_EQ(random->player(), 2);
    EXPECT_EQ(hub.GetComponent<SimpleAI>(), simple);
    SimpleAIBehaviour script;
    // The controller keeps the address of the script, not a copy, so the script must live as long
    // as it is set. Passing null at the end takes it away again.
    provider.SetBehaviour(*simple, &script);
    provider.SetBehaviour(*random, &script); // not a scripted one: ignored
    EXPECT_EQ(static_cast<SimpleAI*>(simple)->behaviour, &script);
    provider.SetBehaviour(*simple, nullptr);
    EXPECT_EQ(static_cast<SimpleAI*>(simple)->behaviour, nullptr);
}

} // namespace
} // namespace Korvo3D
