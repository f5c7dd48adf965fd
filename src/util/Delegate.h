#pragma once

#include <cassert>
#include <functional>
#include <type_traits>

namespace Korvo3D {

template <class Signature> class Delegate;

// A callback that is a plain value: a target object and a function, two pointers and nothing
// owned. Copying it allocates nothing, so lists of callbacks (event listeners) can be copied
// freely. Two delegates are equal when they have the same target and the same function, which is
// how a listener is found again. (Delayed actions, which snapshots bring back after their objects
// may be gone, hold their object by handle instead: see Action.)
//
//   auto endRound = Delegate<void()>::Of<&FluxCapacitor::EndRound>(this);
//   auto startFight = Delegate<void()>::Of<&Korvo::StartFight>();
template <class R, class... Args> class Delegate<R(Args...)> {
public:
    constexpr Delegate() = default;

    // A free or static function.
    template <auto Function> static constexpr Delegate Of() { return Delegate(nullptr, &CallFunction<Function>); }

    // A member function of the target; the target must outlive every use of the delegate. The
    // target is held as the class that declares the function, so a function is called the same
    // way whatever class the target was given as (see Calls).
    template <auto Method, class T> static Delegate Of(T* target) {
        assert(target != nullptr && "a member function needs its object");
        using Owner = typename MethodClass<decltype(Method)>::type;
        const Owner* owner = static_cast<const Owner*>(target);
        return Delegate(const_cast<Owner*>(owner), &CallMethod<Method, Owner>);
    }

    // A callable object (a lambda kept by the caller) that outlives every use of the delegate.
    // Its identity is its address.
    template <class Callable> static Delegate Of(Callable& callable) {
        return Delegate(const_cast<std::remove_const_t<Callable>*>(&callable),
                        &CallCallable<std::remove_const_t<Callable>>);
    }

    R operator()(Args... args) const {
        assert(_call != nullptr && "calling an empty delegate");
        return _call(_target, std::forward<Args>(args)...);
    }

    explicit operator bool() const { return _call != nullptr; }
    const void* target() const { return _target; }

    // Whether this delegate calls that function (of any target): how a callback is recognised
    // for what it does rather than by its addresses.
    template <auto Function> bool Calls() const {
        if constexpr (std::is_member_function_pointer_v<decltype(Function)>) {
            return _call == &CallMethod<Function, typename MethodClass<decltype(Function)>::type>;
        } else {
            return _call == &CallFunction<Function>;
        }
    }

    friend bool operator==(const Delegate&, const Delegate&) = default;

private:
    using Call = R (*)(void*, Args...);

    template <class M> struct MethodClass;
    template <class C, class F> struct MethodClass<F C::*> { using type = C; };

    constexpr Delegate(void* target, Call call) : _target(target), _call(call) {}

    template <auto Function> static R CallFunction(void*, Args... args) {
        return std::invoke(Function, std::forward<Args>(args)...);
    }
    template <auto Method, class T> static R CallMethod(void* target, Args... args) {
        return std::invoke(Method, static_cast<T*>(target), std::forward<Args>(args)...);
    }
    template <class Callable> static R CallCallable(void* target, Args... args) {
        return std::invoke(*static_cast<Callable*>(target), std::forward<Args>(args)...);
    }

    void* _target = nullptr;
    Call _call = nullptr;
};

} // namespace Korvo3D
