#pragma once

// The number of fields of a state record, counted by the compiler: the most initialisers an
// aggregate accepts. A walk over a record states beside itself how many fields it covers, and a
// static_assert compares that with this count, so a field added to a record and forgotten in its
// walk stops the build.
//
// What counts as one field: each direct member and each base (a base record is one initialiser;
// its own fields are counted with its own walk). A member that is a C array would be counted once
// per element, through brace elision; records holding one say so in their walk.

#include <cstddef>
#include <type_traits>

namespace Korvo3D::FluxFields {

namespace detail {

// Stands for an initialiser of any field type.
struct AnyField {
    template <class T> operator T() const;
};

template <class T, class... Fields>
concept InitialisableFrom = requires {
    T{std::declval<Fields>()...};
};

// Past this many the count stops: a record that large is split, or holds an array.
inline constexpr std::size_t MaxFields = 64;

template <class T, class... Fields> consteval std::size_t CountFields() {
    if constexpr (sizeof...(Fields) < MaxFields && InitialisableFrom<T, Fields..., AnyField>) {
        return CountFields<T, Fields..., AnyField>();
    } else {
        return sizeof...(Fields);
    }
}

} // namespace detail

template <class T>
requires std::is_aggregate_v<T>
inline constexpr std::size_t FieldCount = detail::CountFields<T>();

} // namespace Korvo3D::FluxFields
