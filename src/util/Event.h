#pragma once

#include "util/Delegate.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Korvo3D {

// A multicast callback: listeners are called synchronously, in the order they were added.
// Raising allocates nothing. A listener may add or remove listeners while the event is being
// raised: one removed is not called any more, one added is first called at the next raise.
template <class... Args> class Event {
public:
    using Handler = Delegate<void(Args...)>;

    // The same handler may be added twice; it is then called twice.
    void Add(Handler handler) {
        if (handler) {
            _handlers.push_back(handler);
        }
    }
    // Removes the last added entry equal to the handler; nothing when there is none.
    void Remove(Handler handler) {
        const auto found = std::find(_handlers.rbegin(), _handlers.rend(), handler);
        if (found == _handlers.rend()) {
            return;
        }
        if (_raising > 0) {
            *found = Handler(); // compacted when the outermost raise ends
            _removedWhileRaising = true;
        } else {
            _handlers.erase(std::next(found).base());
        }
    }
    // Removes every entry equal to the handler, then adds it once: a listener subscribed this
    // way is never called twice per raise.
    void Replace(Handler handler) {
        while (Contains(handler)) {
            Remove(handler);
        }
        Add(handler);
    }
    // Removes every entry whose handler the predicate picks.
    template <class Predicate> void RemoveWhere(Predicate picks) {
        if (_raising == 0) {
            std::erase_if(_handlers, [&picks](const Handler& handler) { return handler && picks(handler); });
            return;
        }
        for (Handler& handler : _handlers) {
            if (handler && picks(handler)) {
                handler = Handler(); // compacted when the outermost raise ends
                _removedWhileRaising = true;
            }
        }
    }
    bool Contains(Handler handler) const {
        return std::find(_handlers.begin(), _handlers.end(), handler) != _handlers.end();
    }
    bool HasListeners() const {
        return std::any_of(_handlers.begin(), _handlers.end(), [](const Handler& h) { return bool(h); });
    }
    void Clear() {
        if (_raising > 0) {
            std::fill(_handlers.begin(), _handlers.end(), Handler());
            _removedWhileRaising = true;
        } else {
            _handlers.clear();
        }
    }

    void Raise(Args... args) {
        const std::size_t count = _handlers.size();
        ++_raising;
        for (std::size_t i = 0; i < count && i < _handlers.size(); ++i) {
            const Handler handler = _handlers[i];
            if (handler) {
                handler(args...);
            }
        }
        if (--_raising == 0 && _removedWhileRaising) {
            _handlers.erase(std::remove(_handlers.begin(), _handlers.end(), Handler()), _handlers.end());
            _removedWhileRaising = false;
        }
    }

private:
    std::vector<Handler> _handlers;
    int _raising = 0;
    bool _removedWhileRaising = false;
};

} // namespace Korvo3D
