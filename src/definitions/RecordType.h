#pragma once

// Run-time descriptions of the authored records, built once per type from its field list. The
// content reader and writer, the debug dump, the copier's serialisation mode and the content
// checks work on these descriptions, so they are ordinary (non-template) code and the JSON
// library stays inside their source files.
//
// RecordTypeOf<T>() describes a record or asset T; ValueTypeOf<F>() describes one field type.
// The descriptions are built in the description files (definitions/descriptions/, see
// RecordDescription.h), one file per record header, so that no other file builds them.

#include "fixedmath/Color.h"
#include "fixedmath/FPQuaternion.h"
#include "fixedmath/FPRect.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/FPVector2.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Quaternion.h"
#include "fixedmath/Rect.h"
#include "fixedmath/Vector2.h"
#include "fixedmath/Vector3.h"
#include "host/ResourceRef.h"
#include "util/FieldList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Korvo3D {

// The name of a type without its namespaces ("CharacterInfo"); works on incomplete types.
template <class T> constexpr std::string_view TypeName() {
    std::string_view name = __PRETTY_FUNCTION__;
    const auto start = name.find("T = ") + 4;
    name = name.substr(start, name.find_first_of(";]", start) - start);
    const auto scope = name.rfind("::");
    return scope == std::string_view::npos ? name : name.substr(scope + 2);
}

enum class ValueKind : std::uint8_t {
    Bool,
    Int,
    Int64,
    Float,
    Double,
    String,
    Fix64,
    Enum,
    FPVector,
    FPVector2,
    FPQuaternion,
    FPRect,
    Vector2,
    Vector3,
    Quaternion,
    Color,
    Rect,
    ResourceRef,
    Record, // std::shared_ptr<R> of a nested record (or of a record stored in its own file)
    Asset,  // R* of an authored asset, shared, by id
    List,   // std::vector<T>
};

struct RecordType;

// One enumeration value and its name in the content files.
struct EnumValue {
    std::int64_t value;
    std::string_view name;
};

// How to reach a value of one field type through a type-erased pointer to it.
struct ValueType {
    ValueKind kind = ValueKind::Bool;
    std::string_view typeName; // of the enumeration, record or asset

    // Enum
    std::vector<EnumValue> enumValues;
    std::int64_t (*getEnum)(const void* value) = nullptr;
    void (*setEnum)(void* value, std::int64_t number) = nullptr;

    // Record: the record's description (a function, so that types may refer to each other).
    const RecordType& (*record)() = nullptr;
    void* (*recordGet)(const void* value) = nullptr; // the held record or null
    void* (*recordMake)(void* value) = nullptr;      // holds a new default record and returns it
    void (*recordReset)(void* value) = nullptr;      // holds null
    std::shared_ptr<void> (*recordShared)(const void* value) = nullptr;
    void (*recordAssign)(void* value, std::shared_ptr<void> record) = nullptr;

    // Asset
    void* (*assetGet)(const void* value) = nullptr;
    void (*assetSet)(void* value, void* asset) = nullptr;

    // List
    const ValueType* element = nullptr;
    std::size_t (*listSize)(const void* value) = nullptr;
    void (*listResize)(void* value, std::size_t size) = nullptr;
    void* (*listAt)(void* value, std::size_t index) = nullptr;
};

// Reaches one field of a record through a type-erased pointer to the record.
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    virtual void* Get(void* record) const = 0;
    const void* Get(const void* record) const { return Get(const_cast<void*>(record)); }
};

struct FieldInfo {
    std::string_view key;
    const ValueType* type;
    std::unique_ptr<const FieldAccess> access;
};

// A fixed-point field and the float field it is the twin of (_timer and timer).
struct TwinFields {
    std::size_t fixedField;
    std::size_t floatField;
};

struct RecordType {
    std::string_view name;
    bool isAsset = false;
    bool isFileRecord = false;
    std::size_t size = 0;              // of one record, in bytes
    std::vector<FieldInfo> fields;     // declaration order
    std::vector<std::size_t> keyOrder; // field indexes sorted by key, for lookups
    std::vector<TwinFields> twins;     // fixed-point twins with their float fields
    std::shared_ptr<void> (*create)() = nullptr;
    // Checks a record's stored form after reading (a map's sorted keys); empty when valid.
    std::string (*validateStoredForm)(const void* record) = nullptr;

    // The index of the field with that key, or -1.
    int FindField(std::string_view key) const;
    // Adds a field found that many bytes from the start of a record (in declaration order).
    void AddField(std::string_view key, const ValueType& type, std::ptrdiff_t offset);
    // Records in a default-constructed one, itself included (nested records made by construction).
    std::size_t defaultRecords = 1;

    // Fills keyOrder and twins from the fields, and defaultRecords from a default record.
    void Finish(const void* defaultRecord);
};

// The value types a record field may have besides enumerations, records, assets and lists.
template <class T>
concept PlainValue = std::same_as<T, bool> || std::same_as<T, int> || std::same_as<T, std::int64_t> ||
    std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, std::string> ||
    std::same_as<T, FPLibrary::Fix64> || std::same_as<T, FPLibrary::FPVector> ||
    std::same_as<T, FPLibrary::FPVector2> || std::same_as<T, FPLibrary::FPQuaternion> ||
    std::same_as<T, FPLibrary::FPRect> || std::same_as<T, Vector2> || std::same_as<T, Vector3> ||
    std::same_as<T, Quaternion> || std::same_as<T, Color> || std::same_as<T, Rect> || std::same_as<T, ResourceRef>;

template <class T> const ValueType& ValueTypeOf();

namespace detail {

inline ValueType BasicType(ValueKind kind, std::string_view typeName) {
    ValueType type;
    type.kind = kind;
    type.typeName = typeName;
    return type;
}

template <class T> struct IsVectorOf : std::false_type {};
template <class T, class A> struct IsVectorOf<std::vector<T, A>> : std::true_type {};

template <class T> struct IsSharedRecord : std::false_type {};
template <class T> struct IsSharedRecord<std::shared_ptr<T>> : std::true_type {};

template <class T> constexpr ValueKind PlainKindOf() {
    if constexpr (std::is_same_v<T, bool>) {
        return ValueKind::Bool;
    } else if constexpr (std::is_same_v<T, int>) {
        return ValueKind::Int;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return ValueKind::Int64;
    } else if constexpr (std::is_same_v<T, float>) {
        return ValueKind::Float;
    } else if constexpr (std::is_same_v<T, double>) {
        return ValueKind::Double;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ValueKind::String;
    } else if constexpr (std::is_same_v<T, FPLibrary::Fix64>) {
        return ValueKind::Fix64;
    } else if constexpr (std::is_same_v<T, FPLibrary::FPVector>) {
        return ValueKind::FPVector;
    } else if constexpr (std::is_same_v<T, FPLibrary::FPVector2>) {
        return ValueKind::FPVector2;
    } else if constexpr (std::is_same_v<T, FPLibrary::FPQuaternion>) {
        return ValueKind::FPQuaternion;
    } else if constexpr (std::is_same_v<T, FPLibrary::FPRect>) {
        return ValueKind::FPRect;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return ValueKind::Vector2;
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return ValueKind::Vector3;
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return ValueKind::Quaternion;
    } else if constexpr (std::is_same_v<T, Color>) {
        return ValueKind::Color;
    } else if constexpr (std::is_same_v<T, Rect>) {
        return ValueKind::Rect;
    } else if constexpr (std::is_same_v<T, ResourceRef>) {
        return ValueKind::ResourceRef;
    } else {
        static_assert(sizeof(T) == 0, "a field of a type the content format does not know");
    }
}

template <class E> ValueType MakeEnumType() {
    ValueType type = BasicType(ValueKind::Enum, TypeName<E>());
    for (const auto& [value, name] : EnumNames(E{})) {
        type.enumValues.push_back({static_cast<std::int64_t>(value), name});
    }
    type.getEnum = [](const void* v) { return static_cast<std::int64_t>(*static_cast<const E*>(v)); };
    type.setEnum = [](void* v, std::int64_t n) { *static_cast<E*>(v) = static_cast<E>(n); };
    return type;
}

template <class R> ValueType MakeRecordType() {
    using Ptr = std::shared_ptr<R>;
    ValueType type = BasicType(ValueKind::Record, TypeName<R>());
    type.record = &RecordTypeOf<R>;
    type.recordGet = [](const void* v) -> void* { return static_cast<const Ptr*>(v)->get(); };
    // Made by the record's own description, so that a file holding R need not build R's
    // constructor.
    type.recordMake = [](void* v) -> void* {
        auto& ptr = *static_cast<Ptr*>(v);
        ptr = std::static_pointer_cast<R>(RecordTypeOf<R>().create());
        return ptr.get();
    };
    type.recordReset = [](void* v) { static_cast<Ptr*>(v)->reset(); };
    type.recordShared = [](const void* v) -> std::shared_ptr<void> { return *static_cast<const Ptr*>(v); };
    type.recordAssign = [](void* v, std::shared_ptr<void> r) {
        *static_cast<Ptr*>(v) = std::static_pointer_cast<R>(std::move(r));
    };
    return type;
}

// An asset reference needs nothing of the asset type but its name, so a field may refer to an
// asset kind that is only declared (such a reference can only be empty until the kind exists).
template <class R> ValueType MakeAssetType() {
    ValueType type = BasicType(ValueKind::Asset, TypeName<R>());
    type.assetGet = [](const void* v) -> void* { return *static_cast<R* const*>(v); };
    type.assetSet = [](void* v, void* asset) { *static_cast<R**>(v) = static_cast<R*>(asset); };
    return type;
}

template <class T> ValueType MakeListType() {
    using E = typename T::value_type;
    ValueType type = BasicType(ValueKind::List, {});
    type.element = &ValueTypeOf<E>();
    type.listSize = [](const void* v) { return static_cast<const T*>(v)->size(); };
    type.listResize = [](void* v, std::size_t n) { static_cast<T*>(v)->resize(n); };
    type.listAt = [](void* v, std::size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
    return type;
}

template <class T> ValueType MakeValueType() {
    if constexpr (std::is_enum_v<T>) {
        return MakeEnumType<T>();
    } else if constexpr (IsSharedRecord<T>::value) {
        return MakeRecordType<typename T::element_type>();
    } else if constexpr (std::is_pointer_v<T>) {
        return MakeAssetType<std::remove_cv_t<std::remove_pointer_t<T>>>();
    } else if constexpr (IsVectorOf<T>::value) {
        return MakeListType<T>();
    } else {
        return BasicType(PlainKindOf<T>(), {});
    }
}

} // namespace detail

// Built once on first use; read-only afterwards. A record's own description is reached through
// RecordTypeOf, defined in the record's description file, so a field of record type costs
// every file that uses it a pointer to that function and nothing more.
template <class T> const ValueType& ValueTypeOf() {
    static const ValueType type = detail::MakeValueType<T>();
    return type;
}

} // namespace Korvo3D
