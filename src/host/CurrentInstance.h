#pragma once

#include <utility>

namespace Korvo3D {

// Gives a class one current instance per thread, reached from everywhere (the scene, the
// resource registry). Per thread, so that two engines can run side by side on two threads.
// The instance is owned elsewhere; a destroyed current instance stops being current.
template <class T> class CurrentInstance {
public:
    static T* Current() { return static_cast<T*>(_current); }
    // Returns the instance it replaces; null clears it.
    static T* SetCurrent(T* instance) { return static_cast<T*>(std::exchange(_current, instance)); }

protected:
    CurrentInstance() = default;
    CurrentInstance(const CurrentInstance&) = default;
    CurrentInstance& operator=(const CurrentInstance&) = default;
    ~CurrentInstance() {
        if (_current == this) {
            _current = nullptr;
        }
    }

private:
    static thread_local CurrentInstance* _current;
};

template <class T> thread_local CurrentInstance<T>* CurrentInstance<T>::_current = nullptr;

} // namespace Korvo3D
