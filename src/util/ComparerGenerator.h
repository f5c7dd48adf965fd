#pragma once

// ComparerGenerator: turns a comparison function into a comparer object.

#include <functional>
#include <utility>

namespace Korvo3D {

class ComparerGenerator {
public:
    // Compares by the comparison it was made with: negative, zero or positive as x is before,
    // equal to or after y. Also usable as a strict ordering (operator()) for the standard sorts.
    template <class T> class ComparerImplementation {
    public:
        explicit ComparerImplementation(std::function<int(const T&, const T&)> comparison)
            : _comparison(std::move(comparison)) {}
        int Compare(const T& x, const T& y) const { return _comparison(x, y); }
        bool operator()(const T& x, const T& y) const { return _comparison(x, y) < 0; }

    private:
        std::function<int(const T&, const T&)> _comparison;
    };

    template <class T> static ComparerImplementation<T> GetComparer(std::function<int(const T&, const T&)> comparison) {
        return ComparerImplementation<T>(std::move(comparison));
    }
};

} // namespace Korvo3D
