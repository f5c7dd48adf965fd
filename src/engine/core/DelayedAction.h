#pragma once

#include "util/Handle.h"

#include <cassert>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace Korvo3D {

// A parameterless callback waiting in a delayed-action list, compared by target and function. A
// member function's object is held by its handle and looked up each time the action runs, so an
// action that outlives its object (one a snapshot or a replay brings back after the fighters or
// the frame loop it was made for are gone) finds nothing and is dropped instead of reaching freed
// memory. A plain value of three words: copying it with the game state allocates nothing.
//
//   auto endRound = Action::Of<&FluxCapacitor::EndRound>(this);
//   auto startFight = Action::Of<&Korvo::StartFight>();
class Action {
public:
    constexpr Action() = default;

    // A free or static function.
    template <auto Function> static constexpr Action Of() { return Action(Handle{}, nullptr, &CallFunction<Function>); }

    // A member function of an object with a handle. The object is held as the class that
    // declares the function, so a function is recognised whatever class the object was given as
    // (see Calls).
    template <auto Method, class T> static Action Of(T* target) {
        using Owner = typename MethodClass<decltype(Method)>::type;
        static_assert(std::is_base_of_v<Handled, Owner>, "a delayed action runs on an object with a handle");
        assert(target != nullptr && "a member function needs its object");
        return Action(static_cast<const Owner*>(target)->handle(), nullptr, &CallMethod<Method, Owner>);
    }

    // A callable object (a lambda kept by the caller) that outlives every use of the action. It
    // has no handle: its identity is its address.
    template <class Callable> static Action Of(Callable& callable) {
        return Action(Handle{}, const_cast<std::remove_const_t<Callable>*>(&callable),
                      &CallCallable<std::remove_const_t<Callable>>);
    }

    explicit operator bool() const { return _call != nullptr; }

    // The object of a member function while it lives (null once it is gone), the callable of a
    // callable, null for a free function.
    const void* target() const { return _target ? static_cast<const void*>(Handled::Resolve(_target)) : _callable; }
    Handle targetHandle() const { return _target; }
    // False for a member function whose object is gone: running it would do nothing.
    bool HasTarget() const { return !_target || Handled::Resolve(_target) != nullptr; }

    // Runs the callback, unless it is a member function whose object is gone; whether it ran.
    bool Run() const {
        assert(_call != nullptr && "running an empty action");
        if (!_target) {
            _call(_callable);
            return true;
        }
        Handled* object = Handled::Resolve(_target);
        if (object == nullptr) {
            return false;
        }
        _call(object);
        return true;
    }

    // Whether this action calls that function (of any object): how a callback is recognised for
    // what it does rather than by its addresses.
    template <auto Function> bool Calls() const {
        if constexpr (std::is_member_function_pointer_v<decltype(Function)>) {
            return _call == &CallMethod<Function, typename MethodClass<decltype(Function)>::type>;
        } else {
            return _call == &CallFunction<Function>;
        }
    }

    friend bool operator==(const Action&, const Action&) = default;

private:
    using Call = void (*)(void*);

    template <class M> struct MethodClass;
    template <class C, class F> struct MethodClass<F C::*> { using type = C; };

    constexpr Action(Handle target, void* callable, Call call) : _target(target), _callable(callable), _call(call) {}

    template <auto Function> static void CallFunction(void*) { std::invoke(Function); }
    // The object arrives as the Handled the handle resolved to.
    template <auto Method, class T> static void CallMethod(void* object) {
        std::invoke(Method, static_cast<T*>(static_cast<Handled*>(object)));
    }
    template <class Callable> static void CallCallable(void* callable) {
        std::invoke(*static_cast<Callable*>(callable));
    }

    Handle _target;            // a member function's object
    void* _callable = nullptr; // a callable object
    Call _call = nullptr;
};

// What a delayed action does, as a number that is the same in every build and process. The
// state digest and the sync test tell two actions apart by it (and by the player it acts on),
// since a callback's addresses differ from one process to the next.
enum class DelayedActionKind : std::uint8_t {
    Unnamed = 0, // a callback the engine does not schedule itself (a test's, say)
    StartFight = 1,
    EndRound = 2,
    NewRound = 3,
    StartNewRound = 4,
    KillCam = 5,
    ReturnTimeScale = 6,
    HitUnpause = 7,
    ResetHit = 8,
    RefillSpentGauge = 9,
    ResetLanding = 10,
    Jump = 11,
    RefillLife = 12,
    RefillGauge = 13,
    RestoreCameraSpeed = 14,
};

// Which action a callback is: its kind and the player whose fighter it acts on (0 for the hub,
// the frame loop and anything that is not a fighter's).
struct DelayedActionId {
    DelayedActionKind kind = DelayedActionKind::Unnamed;
    int player = 0;

    friend bool operator==(const DelayedActionId&, const DelayedActionId&) = default;
};

// Recognises a callback the engine schedules, by its function and its object's handle.
DelayedActionId IdentifyDelayedAction(const Action& action);
// "HitUnpause of player 1", "StartFight".
std::string DescribeDelayedAction(const DelayedActionId& id);
// The kinds that are steps of a match (its round flow and its fighters' follow-ups): leaving
// the match drops them.
bool IsMatchAction(DelayedActionKind kind);

// A callback waiting a number of simulation steps. A plain value: the synchronized list is
// saved and restored with the game state.
struct DelayedAction {
    Action action;
    int steps = 0;
    DelayedActionId id;

    DelayedAction() = default;
    DelayedAction(Action callback, int wait) : action(callback), steps(wait), id(IdentifyDelayedAction(callback)) {}

    friend bool operator==(const DelayedAction& a, const DelayedAction& b) {
        return a.action == b.action && a.steps == b.steps && a.id == b.id;
    }

private:
    friend void CountDownDelayedActions(std::vector<DelayedAction>& actions);
    friend void ScheduleDelayedAction(std::vector<DelayedAction>& actions, const DelayedAction& delayedAction);

    // Set on the entries present when a countdown begins, until it has counted them. Never
    // part of the state: outside a countdown it is false on every entry.
    bool _awaitingCount = false;
};

// One countdown of a list, walked from its last entry to its first: each entry present when
// the countdown begins loses one step, once, and one left with fewer than 1 step is removed and
// then run. Whatever a running action does to the list, the entries it removes are not counted
// any more and the entries it appends are first counted at the next countdown.
void CountDownDelayedActions(std::vector<DelayedAction>& actions);

// Appends the entry to the list; a copy of an entry being counted down waits for the next
// countdown like any other new entry.
void ScheduleDelayedAction(std::vector<DelayedAction>& actions, const DelayedAction& delayedAction);

} // namespace Korvo3D
