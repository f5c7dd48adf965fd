#pragma once

#include <cassert>
#include <functional>
#include <type_traits>

namespace Korvo3D {

template <class Signature> class Delegate;

// A callback that is a plain value: a target object and a function, two pointers and nothing
// owned. Copying it allocates nothing, so lists of callbacks (delayed actions, event listeners)
// can be saved and restored with the game state. Two delegates are equal when they have the
// same target and the same function, which is how scheduled callbacks are found again.
//
//   auto endRound = Delegate<void()>::Of<&FluxCapacitor::EndRound>(this);
//   auto startFight = Delegate<void()>::Of<&Korvo::StartFight>();
template <class R, class... Args> class Delegate<R(Args...)> {
public:
    constexpr Delegate() = default;

    // A free or static function.
    template <auto Function> static constexpr Delegate Of() { return Delegate(nullptr, &CallFunction<Function>); }

    // A member function of the target; the target must outlive every use of the delegate.
    template <auto Method, class T> static Delegate Of(T* target) {
        assert(target != nullptr && "a member function needs its object");
        return Delegate(const_cast<std::remove_const_t<T>*>(target), &CallMethod<Method, std::remove_const_t<T>>);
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

    friend bool operator==(const Delegate&, const Delegate&) = default;

private:
    using Call = R (*)(void*, Args...);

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
