/*
 * Checks handlers that bind a target to a function, and events that call their handlers in the
 * order they were added. Listeners write to a shared log, so one comparison shows who was called,
 * with which value and in what order. The last test changes the event from inside a handler.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvo3D {
namespace {

// Does not own the log; several listeners write to the same one.
struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void Heard(int value) { calls->push_back(name + std::to_string(value)); }
};

using IntEvent = Event<int>;
using Handler = IntEvent::Handler;

TEST(DelegateTest, EqualWhenTargetAndFunctionAreTheSame) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"};
    Listener b{&calls, "b"};
    EXPECT_EQ(Handler::Of<&Listener::Heard>(&a), Handler::Of<&Listener::Heard>(&a));
    EXPECT_NE(Handler::Of<&Listener::Heard>(&a), Handler::Of<&Listener::Heard>(&b));
    EXPECT_FALSE(Handler());
    Handler::Of<&Listener::Heard> (&b)(7);
    EXPECT_EQ(calls, std::vector<std::string>{"b7"});
}

TEST(EventTest, ListenersAreCalledInOrderAndRemovedOnce) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"};
    Listener b{&calls, "b"};
    IntEvent event;
    EXPECT_FALSE(event.HasListeners());
    event.Add(Handler::Of<&Listener::Heard>(&a));
    event.Add(Handler::Of<&Listener::Heard>(&b));
    event.Add(Handler::Of<&Listener::Heard>(&a));
    event.Raise(1);
    // a was added twice and one removal takes away one entry, the later one: the second raise
    // gives a2 before b2, where removing the first would give b2 before a2.
    event.Remove(Handler::Of<&Listener::Heard>(&a));
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1", "a2", "b2"}));

    calls.clear();
    // b is already listening, so Replace must leave it called once, not twice.
    event.Replace(Handler::Of<&Listener::Heard>(&b));
    event.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a3", "b3"}));
}

TEST(EventTest, ChangesWhileRaisingTakeEffectAsTheyShould) {
    std::vector<std::string> calls;
    Listener late{&calls, "late"};
    Listener removed{&calls, "removed"};
    IntEvent event;
    // Kept in a variable because the handler is removed below by building an equal one from the
    // same function object.
    std::function<void(int)> first = [&](int value) {
        calls.push_back("first" + std::to_string(value));
        event.Remove(Handler::Of<&Listener::Heard>(&removed));
        event.Add(Handler::Of<&Listener::Heard>(&late));
    };
    event.Add(Handler::Of(first));
    event.Add(Handler::Of<&Listener::Heard>(&removed));
    event.Raise(1);
    EXPECT_EQ(calls, std::vector<std::string>{"first1"}) << "removed is skipped, late waits for the next raise";
    calls.clear();
    // Removed before the second raise, since it would otherwise add late once more.
    event.Remove(Handler::Of(first));
    event.Raise(2);
    EXPECT_EQ(calls, std::vector<std::string>{"late2"});
}

} // namespace
} // namespace Korvo3D
