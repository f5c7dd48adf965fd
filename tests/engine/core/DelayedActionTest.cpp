/*
 * Checks the countdown of delayed actions: each pass takes one step off the entries in a list and
 * runs those that are due. The hard part is a running action that changes the same list, so most
 * tests let a callback add or remove entries during the pass and then compare what ran and how
 * many steps are left. The expected results show that a pass works from the end of the list
 * towards its start, and that entries added meanwhile are left alone until the next pass.
 */
#include "engine/core/DelayedAction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Korvo3D {
namespace {

// Callbacks that log their names in the order they run. The lambdas capture this, so a Recorder
// must stay where it was made: in a copy they would still write to the first object.
struct Recorder {
    std::vector<std::string> ran;
    // The list that schedulesB and removesA change. It must be set before a countdown that runs
    // either of them.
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
        // Entries carry no name, so they are found by comparing actions: two made from the same
        // function object are equal.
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
    // b with 0 steps runs in the first pass, just as 1 step would. a goes from 3 to 2 to 1 and
    // runs in the third. The fourth pass finds an empty list and does nothing.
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
    // Still 0 and not run: the pass that added the entry did not count it.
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
    // removesA is last in the list and so comes first. It erases a, which was also due in this
    // pass but never gets to run, and b moves from index 1 to 0.
    EXPECT_EQ(recorder.ran, std::vector<std::string>{"removesA"});
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].steps, 4) << "b is counted once, not skipped nor counted twice";
}

// Entries that a running action removes are gone from the pass; every other entry present when
// the pass began is counted exactly once, wherever the removed ones lay.
TEST(DelayedActionTest, ARunningActionThatRemovesEntriesLeavesEveryOtherEntryCountedOnce) {
    // A readable form of a list entry; the name is a key in the map of callbacks.
    struct Entry {
        std::string name;
        int steps;
    };
    struct Case {
        const char* what;
        std::vector<Entry> before;
        // What "run" does when it runs: removes the first entry of each name, then schedules.
        std::vector<std::string> removes;
        std::vector<Entry> schedules;
        std::vector<Entry> after;
    };
    // Worked through for "below and above": c is counted to 4, then run removes c and b, and d is
    // still to be counted, from 5 to 4. In the last case e keeps its 3 steps, because it was added
    // during the pass.
    const Case cases[] = {
        {"below it, with one above", {{"b", 5}, {"run", 1}, {"c", 5}}, {"b"}, {}, {{"c", 4}}},
        {"above it", {{"b", 5}, {"run", 1}, {"c", 5}}, {"c"}, {}, {{"b", 4}}},
        {"its own twin, as the fight start does", {{"run", 5}, {"run", 1}, {"c", 5}}, {"run"}, {}, {{"c", 4}}},
        {"several below", {{"b", 5}, {"d", 5}, {"run", 1}, {"c", 5}}, {"b", "d"}, {}, {{"c", 4}}},
        {"one of two below", {{"b", 5}, {"d", 5}, {"run", 1}, {"c", 5}}, {"b"}, {}, {{"d", 4}, {"c", 4}}},
        {"below and above", {{"b", 5}, {"d", 5}, {"run", 1}, {"c", 5}}, {"c", "b"}, {}, {{"d", 4}}},
        {"below, then scheduling", {{"b", 5}, {"d", 5}, {"run", 1}, {"c", 5}}, {"b", "d", "c"}, {{"e", 3}}, {{"e", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DelayedAction> actions;
        std::map<std::string, std::function<void()>> callbacks;
        // These callbacks all do nothing, so only the identity of the function objects can tell
        // their entries apart.
        for (const char* name : {"b", "c", "d", "e"}) {
            callbacks[name] = [] {};
        }
        std::vector<std::string> ran;
        callbacks["run"] = [&] {
            ran.push_back("run");
            for (const std::string& name : c.removes) {
                const Action removed = Action::Of(callbacks[name]);
                // Takes the first match only. In the twin case that is the other "run" entry at
                // index 0, which has 5 steps, so the log must still show a single run.
                const auto found = std::find_if(actions.begin(), actions.end(),
                                                [&](const DelayedAction& entry) { return entry.action == removed; });
                if (found != actions.end()) {
                    actions.erase(found);
                }
            }
            for (const Entry& entry : c.schedules) {
                actions.emplace_back(Action::Of(callbacks[entry.name]), entry.steps);
            }
        };
        for (const Entry& entry : c.before) {
            actions.emplace_back(Action::Of(callbacks[entry.name]), entry.steps);
        }

        CountDownDelayedActions(actions);

        std::vector<std::pair<std::string, int>> left;
        for (const DelayedAction& entry : actions) {
            // Turns each remaining action back into its name by comparing it with the callbacks. A
            // match exists because every entry was made from this map.
            const auto named = std::find_if(callbacks.begin(), callbacks.end(), [&](const auto& callback) {
                return entry.action == Action::Of(callback.second);
            });
            left.emplace_back(named->first, entry.steps);
        }
        std::vector<std::pair<std::string, int>> expected;
        for (const Entry& entry : c.after) {
            expected.emplace_back(entry.name, entry.steps);
        }
        EXPECT_EQ(ran, std::vector<std::string>{"run"});
        EXPECT_EQ(left, expected);
    }
}

} // namespace
} // namespace Korvo3D
