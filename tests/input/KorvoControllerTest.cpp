/*
 * Checks how a wrapper picks between a human and a computer controller for each input reference,
 * and that a dummy controller samples nothing. Scripted controllers hold fixed values and count
 * their updates; a frame runs DoUpdate and then DoFixedUpdate on the wrapper, and GetInput tells
 * whose value won. The choice rests on isCPU and on two hooks that report whether the game is
 * running and whether it is paused. Wrapped controllers can be set before or after Initialize, and
 * both orders are covered.
 */
#include "input/KorvoController.h"

#include "InputFixture.h"
#include "input/DummyInputController.h"

#include <gtest/gtest.h>

using FPLibrary::Fix64;

namespace Korvo3D {

using namespace InputFixture;

namespace {

struct KorvoControllerTest : ::testing::Test {
    PlayerReferences refs;
    bool gameRunning = true;
    bool paused = false;
    ScriptedController human;
    ScriptedController cpu;
    // The hooks capture this and read the flags when called, so a test can change them between
    // frames. The controller is declared last and therefore destroyed first, while the flags and
    // the scripted controllers still exist.
    KorvoController controller{ControllerHooks{[this] { return gameRunning; }, [this] { return paused; }, {}}};

    void SetUp() override {
        controller.SetHumanController(&human);
        controller.SetCpuController(&cpu);
        controller.Initialize(refs.all);
        // The human holds Start and pushes back; the computer punches and pushes forward.
        human.values.Set(refs.start.get(), InputEvents(true));
        // Opposite signs make the axis alone tell who is in charge: -1 is the human, 1 the
        // computer.
        human.values.Set(refs.horizontal.get(), InputEvents(Fix64(-1)));
        cpu.values.Set(refs.punch.get(), InputEvents(true));
        cpu.values.Set(refs.horizontal.get(), InputEvents(Fix64(1)));
    }

    void Frame() {
        controller.DoUpdate();
        controller.DoFixedUpdate();
    }
    InputEvents Value(const std::shared_ptr<InputReferences>& reference) const {
        return *controller.GetInput(reference.get());
    }
};

} // namespace

TEST_F(KorvoControllerTest, TheComputerDrivesOnlyARunningUnpausedGameAndNeverStart) {
    struct Case {
        const char* what;
        bool isCPU;
        bool running;
        bool paused;
        bool computerInCharge;
    };
    // The computer needs all three conditions: isCPU set, a running game and no pause. The last
    // three rows start from the case where all hold and then break one at a time.
    const Case cases[] = {
        {"human player", false, true, false, false},
        {"computer in a running game", true, true, false, true},
        {"computer, game paused: menus are the human's", true, true, true, false},
        {"computer, no game running", true, false, false, false},
    };
    for (const Case& c : cases) {
        controller.isCPU = c.isCPU;
        gameRunning = c.running;
        paused = c.paused;
        // The counters keep running across the table, so each case compares against the values
        // from before its own frame.
        const int cpuUpdates = cpu.updates;
        const int cpuFixedUpdates = cpu.fixedUpdates;
        const int humanUpdates = human.updates;
        Frame();
        EXPECT_EQ(cpu.updates - cpuUpdates, c.computerInCharge ? 1 : 0) << c.what;
        EXPECT_EQ(cpu.fixedUpdates - cpuFixedUpdates, c.computerInCharge ? 1 : 0) << c.what;
        EXPECT_EQ(human.updates - humanUpdates, 1) << c.what << ": the human is always sampled";

        EXPECT_EQ(Value(refs.start), InputEvents(true)) << c.what << ": Start is always the human's";
        // The human script leaves punch unset, so a press here can only come from the computer.
        EXPECT_EQ(Value(refs.punch), InputEvents(c.computerInCharge)) << c.what;
        EXPECT_EQ(Value(refs.horizontal).axisRaw, Fix64(c.computerInCharge ? 1 : -1)) << c.what;
        EXPECT_EQ(controller.UseHumanController(refs.punch.get()), !c.computerInCharge) << c.what;
    }
}

TEST_F(KorvoControllerTest, MissingControllersGiveDefaultsAndLateOnesAreInitialised) {
    // These hooks always report a running, unpaused game, so with isCPU set the only thing lacking
    // is a controller to ask.
    KorvoController lone{ControllerHooks{[] { return true; }, [] { return false; }, {}}};
    lone.isCPU = true;
    lone.Initialize(refs.all);
    lone.DoUpdate();
    lone.DoFixedUpdate();
    EXPECT_FALSE(lone.UseHumanController(refs.start.get())) << "no human to take Start from";
    for (const auto& reference : refs.all) {
        EXPECT_EQ(*lone.GetInput(reference.get()), InputEvents::Default);
    }

    ScriptedController late;
    late.values.Set(refs.punch.get(), InputEvents(true));
    lone.SetCpuController(&late);
    EXPECT_EQ(late.inputReferences().size(), refs.all.size()) << "set after Initialize: initialised at once";
    // A full frame runs after the late controller is set, before its punch is expected to show
    // through the wrapper.
    lone.DoUpdate();
    lone.DoFixedUpdate();
    EXPECT_EQ(*lone.GetInput(refs.punch.get()), InputEvents(true));

    // Initialize is not called on this one, so it has no references to pass on and must leave the
    // wrapped controller alone, both when it is set and when a fixed update arrives.
    KorvoController empty;
    ScriptedController waiting;
    empty.SetHumanController(&waiting);
    EXPECT_FALSE(waiting.hasReferences()) << "nothing to initialise it with yet";
    empty.DoFixedUpdate();
    EXPECT_EQ(waiting.fixedUpdates, 0) << "nothing happens before the references are set";
}

TEST_F(KorvoControllerTest, ThePlayerReachesBothWrappedControllers) {
    controller.SetPlayer(2);
    EXPECT_EQ(controller.player(), 2);
    EXPECT_EQ(human.player(), 2);
    EXPECT_EQ(cpu.player(), 2);
    // The computer's script holds punch, yet ReadInput on the wrapper gives the default; wrapped
    // values are reached through GetInput.
    EXPECT_EQ(controller.ReadInput(refs.punch.get()), InputEvents::Default) << "the wrapper samples nothing";

    // An opponent switched in afterwards plays for the same player.
    ScriptedController later;
    controller.SetCpuController(&later);
    EXPECT_EQ(later.player(), 2);
}

TEST(DummyInputController, HoldsOnlyWhatIsSetAndSamplesNothing) {
    PlayerReferences refs;
    ScriptedController human;
    human.values.Set(refs.punch.get(), InputEvents(true));
    DummyInputController dummy;
    dummy.SetHumanController(&human);
    dummy.Initialize(refs.all);
    dummy.DoUpdate();
    dummy.DoFixedUpdate();
    // Neither update is passed on to the human controller, although one was set, so its punch does
    // not show up below.
    EXPECT_EQ(human.updates, 0);
    EXPECT_EQ(*dummy.GetInput(refs.punch.get()), InputEvents::Default);

    InputEventsMap values;
    values.Set(refs.start.get(), InputEvents(true));
    values.Set(refs.vertical.get(), InputEvents(Fix64(-1)));
    dummy.SetInput(values);
    EXPECT_EQ(*dummy.GetInput(refs.start.get()), InputEvents(true));
    EXPECT_EQ(dummy.GetInput(refs.vertical.get())->axisRaw, Fix64(-1));
    EXPECT_EQ(*dummy.GetInput(refs.punch.get()), InputEvents::Default);
}

} // namespace Korvo3D
