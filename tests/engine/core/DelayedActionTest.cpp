#include "engine/core/DelayedAction.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Korvo3D {
namespace {

struct Recorder {
    std::vector<std::string> ran;
    std::vector<DelayedAction>* list = nullptr;
    std::function<void()> a = [this] { ran.push_back("a"); };
    std::function<void()> b = [this] { ran.push_back("b"); };
    // Schedules b with no steps left: it must wait for the next countdown.
    std::function<void()> schedulesB = [this] {
        ran.push_back("schedulesB");
        list->emplace_back(Action::Of(b), 0);
    };
    std::function<void()> removesA = [this] {
        ran.push_back("removesA");
        std::erase_if(*list, [this](const DelayedAction& entry) { return entry.action == Action::Of(a); });
    };
};

TEST(DelayedActionTest, AnEntryRunsAtItsNthCountdownAndZeroStepsAtTheNext) {
    Recorder recorder;
    std::vector<DelayedAction> actions{{Action::Of(recorder.a), 3}, {Action::Of(recorder.b), 0}};
    std::vector<std::vector<std::string>> perPass;
    for (int pass = 0; pass < 4; ++pass) {
        recorder.ran.clear();
        CountDownDelayedActions(actions);
        perPass.push_back(recorder.ran);
    }
    EXPECT_EQ(perPass, (std::vector<std::vector<std::string>>{{"b"}, {}, {"a"}, {}}));
    EXPECT_TRUE(actions.empty());
}

TEST(DelayedActionTest, EntriesAddedByARunningActionWaitForTheNextCountdown) {
    Recorder recorder;
    std::vector<DelayedAction> actions{{Action::Of(recorder.schedulesB), 1}};
    recorder.list = &actions;
    CountDownDelayedActions(actions);
    EXPECT_EQ(recorder.ran, std::vector<std::string>{"schedulesB"});
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].steps, 0);
    CountDownDelayedActions(actions);
    EXPECT_EQ(recorder.ran, (std::vector<std::string>{"schedulesB", "b"}));
}

TEST(DelayedActionTest, ARunningActionMayRemoveEntriesBelowIt) {
    Recorder recorder;
    std::vector<DelayedAction> actions{
        {Action::Of(recorder.a), 1}, {Action::Of(recorder.b), 5}, {Action::Of(recorder.removesA), 1}};
    recorder.list = &actions;
    CountDownDelayedActions(actions);
    EXPECT_EQ(recorder.ran, std::vector<std::string>{"removesA"});
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].steps, 4) << "b is counted once, not skipped nor counted twice";
}

} // namespace
} // namespace Korvo3D
