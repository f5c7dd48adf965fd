/*
 * Plays short button scripts through a SimpleAI, one fixed update at a time, and compares what it
 * holds with sequences worked out by hand. The fixture owns the script and the view of the
 * fighters that the opponent asks for; tests change either between updates. Play advances the
 * opponent and collects what Now reads back after each update. The last test goes without the
 * fixture, to update an opponent that was never initialised.
 */
#include "ai/SimpleAI.h"
#include "definitions/SimpleAIBehaviour.h"
#include "input/InputFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Korvo3D {
namespace {

using InputFixture::PlayerReferences;

// What the opponent holds on one step: horizontal, vertical, Button1.
struct Held {
    int horizontal = 0;
    int vertical = 0;
    bool punch = false;
    // Lets whole sequences of steps be compared with one EXPECT_EQ.
    friend bool operator==(const Held&, const Held&) = default;
};

std::shared_ptr<SimpleAIStep> Step(std::vector<ButtonPress> buttons, int frames) {
    auto step = std::make_shared<SimpleAIStep>();
    step->buttons = std::move(buttons);
    step->frames = frames;
    return step;
}

class SimpleAITest : public ::testing::Test {
protected:
    PlayerReferences refs;
    // The callback below returns the current value, so a change here reaches the opponent without
    // setting it up again; an empty optional stands for no fighters.
    std::optional<FightersView> view = FightersView{};
    SimpleAIBehaviour script;
    SimpleAI ai{[this](int) { return view; }};
    // The last step holds a diagonal too: it moves neither axis.

    SimpleAITest() {
        view->selfX = 0;
        view->opponentX = -3; // to the left: forward is -1
        script.steps = {Step({ButtonPress::Forward, ButtonPress::Button1}, 3), Step({ButtonPress::Down}, 0),
                        Step({ButtonPress::Back, ButtonPress::Up, ButtonPress::DownForward}, 2)};
        ai.behaviour = &script;
        ai.SetPlayer(2);
        ai.Initialize(refs.all);
    }

    Held Now() const {
        const auto value = [this](const std::shared_ptr<InputReferences>& reference) {
            const InputEvents* held = ai.GetInput(reference.get());
            EXPECT_NE(held, nullptr);
            // A missing input fails the expectation above but reads as neutral, so the test goes
            // on without dereferencing null.
            return held ? *held : InputEvents::Default;
        };
        // Held has no field for start, so each reading checks here that it stays unpressed.
        EXPECT_EQ(value(refs.start), InputEvents::Default);
        return {static_cast<int>(static_cast<int64_t>(value(refs.horizontal).axisRaw)),
                static_cast<int>(static_cast<int64_t>(value(refs.vertical).axisRaw)), value(refs.punch).button};
    }

    std::vector<Held> Play(int steps) {
        std::vector<Held> played;
        for (int i = 0; i < steps; ++i) {
            ai.DoFixedUpdate();
            played.push_back(Now());
        }
        return played;
    }
};

const Held kForwardPunch{-1, 0, true};
// Back is +1 because the opponent stands at -3, which makes forward -1.
const Held kBackUp{1, 1, false};
const Held kNeutral{};

TEST_F(SimpleAITest, PlaysStepsInOrderForTheirFramesAndLoopsWhileFree) {
    EXPECT_EQ(Now(), kNeutral);
    // One pass lasts 3 + 0 + 2 = 5 updates, so ten show two passes; the Down step with 0 frames
    // never appears.
    EXPECT_EQ(Play(10), (std::vector<Held>{kForwardPunch, kForwardPunch, kForwardPunch, kBackUp, kBackUp, kForwardPunch,
                                           kForwardPunch, kForwardPunch, kBackUp, kBackUp}));
    EXPECT_EQ(ai.ReadInput(refs.vertical.get()), InputEvents(FPLibrary::Fix64(1)));
}

TEST_F(SimpleAITest, WaitsNeutralUntilTheFighterIsFreeAgain) {
    Play(4);
    view->selfHasMove = true;
    // Four of the five updates are played, so the last one still comes out during the move; only
    // then does the wait begin.
    EXPECT_EQ(Play(3), (std::vector<Held>{kBackUp, kNeutral, kNeutral}));
    view->selfHasMove = false;
    // Walking forward keeps the script waiting even without a move, while crouching below lets it
    // restart from its first step.
    view->selfBasicMove = BasicMoveReference::MoveForward;
    EXPECT_EQ(Play(1), (std::vector<Held>{kNeutral}));
    view->selfBasicMove = BasicMoveReference::Crouching;
    view->opponentX = 5; // now to the right: forward is +1
    EXPECT_EQ(Play(2), (std::vector<Held>(2, Held{1, 0, true})));
}

TEST_F(SimpleAITest, ABehaviourChangeWaitsForTheQueueToRunDown) {
    SimpleAIBehaviour other;
    other.steps = {Step({ButtonPress::Down}, 1)};
    Play(1);
    ai.behaviour = &other;
    // The old pass has 2 + 2 updates left, and they finish before the new script's single Down
    // step starts looping.
    EXPECT_EQ(Play(4), (std::vector<Held>{kForwardPunch, kForwardPunch, kBackUp, kBackUp}));
    EXPECT_EQ(Play(2), (std::vector<Held>{Held{0, -1, false}, Held{0, -1, false}}));
}

TEST_F(SimpleAITest, StaysNeutralWithoutScriptStepsOrFighters) {
    SimpleAIBehaviour empty;
    SimpleAIBehaviour zeroFrames;
    zeroFrames.steps = {Step({ButtonPress::Button1}, 0), nullptr};
    // The cast gives the list one element type, which a bare nullptr would prevent from being
    // deduced.
    for (SimpleAIBehaviour* behaviour : {static_cast<SimpleAIBehaviour*>(nullptr), &empty, &zeroFrames}) {
        ai.behaviour = behaviour;
        EXPECT_EQ(Play(3), (std::vector<Held>(3, kNeutral)));
    }
    ai.behaviour = &script;
    view.reset();
    EXPECT_EQ(Play(3), (std::vector<Held>(3, kNeutral)));
    EXPECT_EQ(ai.inputBuffer().size(), 2u); // untouched while there is no fight
    EXPECT_EQ(ai.ReadInput(refs.punch.get()), InputEvents::Default);
}

TEST(SimpleAIUninitialised, DoesNothingBeforeItHasReferences) {
    SimpleAI ai([](int) { return std::optional<FightersView>(FightersView{}); });
    ai.DoFixedUpdate();
    EXPECT_TRUE(ai.inputBuffer().empty());
    EXPECT_TRUE(ai.inputs().empty());
}

} // namespace
} // namespace Korvo3D
