/*
 * Pins down how delegates compare and how an Event keeps its list of them, including when the list
 * changes during a raise. Handlers are made from a member function and a target, or from a
 * std::function, and equality between them is what Remove, Replace and Contains rely on. Most
 * checks compare a shared log of strings, so both the calls made and their order count.
 */
#include "util/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvo3D {
namespace {

// Logs its name followed by the value, so "a" hearing 1 adds "a1". The log is borrowed and must
// outlive the listener.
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

struct Loud {
    virtual ~Loud() = default;
    int volume = 0;
};
// Listener is not its first base: the listener part of it lies at another address.
struct LoudListener : Loud, Listener {};

TEST(DelegateTest, AFunctionIsRecognisedWhateverClassItsTargetWasGivenAs) {
    std::vector<std::string> calls;
    LoudListener both;
    both.calls = &calls;
    both.name = "both";
    // Converting to the Listener part moves the pointer. The handler has to hold the moved
    // address, or the same listener given as derived and as base would compare unequal and could
    // not be removed.
    const Handler byDerived = Handler::Of<&Listener::Heard>(&both);
    const Handler byBase = Handler::Of<&Listener::Heard>(static_cast<Listener*>(&both));
    EXPECT_EQ(byDerived, byBase);
    EXPECT_EQ(byDerived.target(), static_cast<const Listener*>(&both));
    EXPECT_TRUE(byDerived.Calls<&Listener::Heard>());
    EXPECT_FALSE(Handler().Calls<&Listener::Heard>());
    byDerived(3);
    EXPECT_EQ(calls, std::vector<std::string>{"both3"});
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
    // a was added twice and one Remove takes out one entry, the later one: a, b, a becomes a, b,
    // which is why the second raise logs a2 before b2.
    event.Remove(Handler::Of<&Listener::Heard>(&a));
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1", "a2", "b2"}));

    calls.clear();
    // b is already listed, so Replace leaves it there once, where a plain Add would have made it
    // log b3 twice.
    event.Replace(Handler::Of<&Listener::Heard>(&b));
    event.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a3", "b3"}));
}

TEST(EventTest, ChangesWhileRaisingTakeEffectAsTheyShould) {
    std::vector<std::string> calls;
    Listener late{&calls, "late"};
    Listener removed{&calls, "removed"};
    IntEvent event;
    // Kept in a named variable because the same object is handed to Handler::Of again later, to
    // remove it.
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
    // Without this, the second raise would run first again and add late a second time. As it is,
    // late was added once and logs once.
    event.Remove(Handler::Of(first));
    event.Raise(2);
    EXPECT_EQ(calls, std::vector<std::string>{"late2"});
}

TEST(EventTest, ListenersPickedForRemovalGoAlsoWhileTheEventIsRaised) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"};
    Listener b{&calls, "b"};
    IntEvent event;
    // Makes a predicate that matches handlers by target alone, whatever function they call.
    auto aimedAt = [](const void* target) { return [target](const Handler& h) { return h.target() == target; }; };
    std::function<void(int)> dropsB = [&](int value) {
        calls.push_back("drops" + std::to_string(value));
        event.RemoveWhere(aimedAt(&b));
    };
    event.Add(Handler::Of(dropsB));
    event.Add(Handler::Of<&Listener::Heard>(&b));
    event.Add(Handler::Of<&Listener::Heard>(&a));
    event.Add(Handler::Of<&Listener::Heard>(&b));
    // The list is dropsB, b, a, b. dropsB runs first and removes both b entries, and a, standing
    // between them, is still called.
    event.Raise(1);
    event.RemoveWhere(aimedAt(&a));
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"drops1", "a1", "drops2"}));
    EXPECT_FALSE(event.Contains(Handler::Of<&Listener::Heard>(&b)));
}

} // namespace
} // namespace Korvo3D
