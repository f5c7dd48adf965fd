#pragma once

// MultiKeyDictionary: a two-level map, T1 -> (T2 -> T3), for filing entries under two keys.

#include <unordered_map>

namespace Korvo3D {

template <class T1, class T2, class T3>
class MultiKeyDictionary : public std::unordered_map<T1, std::unordered_map<T2, T3>> {
public:
    using Inner = std::unordered_map<T2, T3>;

    // The inner map stored for key1; an absent key1 gets a new empty inner map, stored and returned.
    Inner& operator[](const T1& key1) { return this->try_emplace(key1).first->second; }

    // Whether an inner map is stored for key1 and holds key2; never creates an inner map.
    bool ContainsKey(const T1& key1, const T2& key2) const {
        const auto outer = this->find(key1);
        return outer != this->end() && outer->second.find(key2) != outer->second.end();
    }
};

} // namespace Korvo3D
