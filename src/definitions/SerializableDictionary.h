#pragma once

// SerializableDictionary: a map kept as two parallel lists sorted by key, so that an authored
// asset can store a map as two plain lists (_keys, _values) and use it as a map at once after
// loading, with no rebuilding step. Lookups are binary searches; inserts keep both lists sorted.

#include "definitions/RecordType.h"
#include "util/Exceptions.h"
#include "util/FieldList.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Korvo3D {

namespace detail {

template <class T> struct IsSharedPointer : std::false_type {};
template <class T> struct IsSharedPointer<std::shared_ptr<T>> : std::true_type {};

// Key types that can be empty (null) and are refused as keys.
template <class T>
concept NullableKey = std::is_pointer_v<T> || IsSharedPointer<T>::value;

template <class T> constexpr bool IsHostObject() {
    if constexpr (std::is_pointer_v<T>) {
        return AuthoredAsset<std::remove_cv_t<std::remove_pointer_t<T>>>;
    } else {
        return false;
    }
}

} // namespace detail

template <class TKey, class TValue> class SerializableDictionary {
public:
    using Pair = std::pair<TKey, TValue>;
    static constexpr int DefaultCapacity = 4;

    // The stored form: both lists have one entry per pair and _keys is strictly ascending.
    // Change them only through the map operations; the content loader checks the stored form.
    std::vector<TKey> _keys;
    std::vector<TValue> _values;

    // Whether a key or value type may be held: numbers, enumerations and the other plain values
    // of the records (fixed-point numbers, vectors, colours), records with a field list (the
    // stored records), text, and authored assets (objects of the host).
    // A shared record or string stands for the object it holds.
    template <class T> static constexpr bool CanBeSerialized() {
        if constexpr (detail::IsSharedPointer<T>::value) {
            return CanBeSerialized<typename T::element_type>();
        } else {
            return std::is_arithmetic_v<T> || std::is_enum_v<T> || PlainValue<T> || HasFieldList<T> ||
                   std::is_same_v<T, std::string> || detail::IsHostObject<T>();
        }
    }

    SerializableDictionary() : SerializableDictionary(-1) {}
    explicit SerializableDictionary(int capacity) { Reserve(capacity < 0 ? DefaultCapacity : capacity); }
    template <class Source>
    explicit SerializableDictionary(const Source& dictionary) : SerializableDictionary(-1, dictionary) {}
    // Any source of key/value pairs (a std::map, a vector of pairs, another dictionary): its
    // pairs are added in its own order, so a source with a null or repeated key fails there.
    template <class Source> SerializableDictionary(int /*capacity*/, const Source& dictionary) {
        Reserve(static_cast<int>(std::size(dictionary)));
        for (const auto& [key, value] : dictionary) {
            Add(key, value);
        }
    }

    int Count() const { return static_cast<int>(_keys.size()); }
    bool IsReadOnly() const { return false; }
    const std::vector<TKey>& Keys() const { return _keys; }
    const std::vector<TValue>& Values() const { return _values; }

    // Indexer get: the value of a present key; KeyNotFoundException otherwise.
    TValue& operator[](const TKey& key) { return _values[IndexOfExisting(key)]; }
    const TValue& operator[](const TKey& key) const { return _values[IndexOfExisting(key)]; }

    // Indexer set: replaces the value of a present key in place, or inserts the pair.
    void Set(const TKey& key, TValue value) {
        const auto [index, found] = Find(key);
        if (found) {
            _values[index] = std::move(value);
        } else {
            Insert(index, key, std::move(value));
        }
    }

    bool ContainsKey(const TKey& key) const { return Find(key).second; }

    void Add(const TKey& key, TValue value) {
        const auto [index, found] = Find(key);
        if (found) {
            throw ArgumentException("An item with the same key has already been added.", "key");
        }
        Insert(index, key, std::move(value));
    }
    void Add(const Pair& pair) { Add(pair.first, pair.second); }

    bool Remove(const TKey& key) {
        const auto [index, found] = Find(key);
        if (!found) {
            return false;
        }
        _keys.erase(_keys.begin() + static_cast<std::ptrdiff_t>(index));
        _values.erase(_values.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    }
    // Removes the pair's key whatever value it holds.
    bool Remove(const Pair& pair) { return Remove(pair.first); }

    bool TryGetValue(const TKey& key, TValue& value) const {
        const auto [index, found] = Find(key);
        value = found ? _values[index] : TValue{};
        return found;
    }

    // The key is present and its value equals the pair's value.
    bool Contains(const Pair& pair) const {
        const auto [index, found] = Find(pair.first);
        return found && _values[index] == pair.second;
    }

    void Clear() {
        _keys.clear();
        _values.clear();
    }

    // Writes the pairs in key order into the existing elements of *array from arrayIndex on.
    void CopyTo(std::vector<Pair>* array, int arrayIndex) const {
        if (array == nullptr) {
            throw ArgumentNullException("array");
        }
        if (arrayIndex < 0) {
            throw ArgumentOutOfRangeException("arrayIndex", "Non-negative number required.");
        }
        if (static_cast<std::size_t>(Count()) + static_cast<std::size_t>(arrayIndex) > array->size()) {
            throw ArgumentException("Destination array is not long enough to copy all the items in the collection.");
        }
        for (std::size_t i = 0; i < _keys.size(); ++i) {
            (*array)[static_cast<std::size_t>(arrayIndex) + i] = Pair(_keys[i], _values[i]);
        }
    }

    // Pairs in key order. Each step fails with "Collection was modified." when the number of
    // pairs changed since the enumeration began; a step after the last recorded pair ends it.
    class Enumerator {
    public:
        explicit Enumerator(const SerializableDictionary& dictionary)
            : dictionary_(&dictionary), count_(dictionary.Count()) {}
        bool MoveNext() {
            index_ = started_ ? index_ + 1 : 0;
            started_ = true;
            if (index_ >= count_) {
                index_ = count_;
                return false;
            }
            if (dictionary_->Count() != count_) {
                throw InvalidOperationException("Collection was modified.");
            }
            return true;
        }
        Pair Current() const {
            const auto i = static_cast<std::size_t>(index_);
            return Pair(dictionary_->_keys[i], dictionary_->_values[i]);
        }
        [[noreturn]] void Reset() { throw NotSupportedException("Specified method is not supported."); }

    private:
        const SerializableDictionary* dictionary_;
        int count_;
        int index_ = 0;
        bool started_ = false;
    };
    Enumerator GetEnumerator() const { return Enumerator(*this); }

    // Range-for over the pairs, by the enumerator's rules.
    struct Sentinel {};
    class Iterator {
    public:
        explicit Iterator(const SerializableDictionary& dictionary) : enumerator_(dictionary) {
            valid_ = enumerator_.MoveNext();
        }
        Pair operator*() const { return enumerator_.Current(); }
        Iterator& operator++() {
            valid_ = enumerator_.MoveNext();
            return *this;
        }
        bool operator!=(Sentinel) const { return valid_; }

    private:
        Enumerator enumerator_;
        bool valid_ = false;
    };
    Iterator begin() const { return Iterator(*this); }
    Sentinel end() const { return {}; }

    // The stored form is valid: empty when it is, a description of the fault otherwise.
    std::string ValidateStoredForm() const {
        if (_keys.size() != _values.size()) {
            return "_keys and _values differ in length (" + std::to_string(_keys.size()) + " and " +
                   std::to_string(_values.size()) + ")";
        }
        for (std::size_t i = 1; i < _keys.size(); ++i) {
            if (!(_keys[i - 1] < _keys[i])) {
                return "_keys are not in ascending order without repeats (at index " + std::to_string(i) + ")";
            }
        }
        return {};
    }

private:
    void Reserve(int capacity) {
        if (!CanBeSerialized<TKey>()) {
            throw InvalidOperationException("TKey can't be serialized.");
        }
        if (!CanBeSerialized<TValue>()) {
            throw InvalidOperationException("TValue can't be serialized.");
        }
        _keys.reserve(static_cast<std::size_t>(capacity));
        _values.reserve(static_cast<std::size_t>(capacity));
    }

    static void CheckKey(const TKey& key) {
        if constexpr (detail::NullableKey<TKey>) {
            if (key == nullptr) {
                throw ArgumentNullException("key");
            }
        }
    }

    // The key's index and whether it is present; when absent, the index where it belongs.
    std::pair<std::size_t, bool> Find(const TKey& key) const {
        CheckKey(key);
        const auto it = std::lower_bound(_keys.begin(), _keys.end(), key, std::less<TKey>{});
        const auto index = static_cast<std::size_t>(it - _keys.begin());
        return {index, it != _keys.end() && !std::less<TKey>{}(key, *it)};
    }

    std::size_t IndexOfExisting(const TKey& key) const {
        const auto [index, found] = Find(key);
        if (!found) {
            throw KeyNotFoundException();
        }
        return index;
    }

    void Insert(std::size_t index, const TKey& key, TValue value) {
        // Room first, so that a failing allocation leaves both lists as they were.
        _keys.reserve(_keys.size() + 1);
        _values.reserve(_values.size() + 1);
        _keys.insert(_keys.begin() + static_cast<std::ptrdiff_t>(index), key);
        _values.insert(_values.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
    }
};

} // namespace Korvo3D
