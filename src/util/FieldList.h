#pragma once

// The field list of an authored record: one visit function per record that walks its public
// fields in declaration order, giving each its JSON key. The content reader, the writer, the
// shared copier (CloneObject) and the debug dump all walk this one list, so a field is declared
// once and never parsed by hand.
//
//   struct RoundOptions { int totalRounds = 3; float timer = 99; Fix64 _timer = 99; };
//   KORVO_FIELDS(RoundOptions) {
//       KORVO_FIELD(totalRounds);
//       KORVO_FIELD(timer);
//       KORVO_FIELD(_timer);
//   }
//
// Field kinds and what they mean:
// - bool, int, int64_t, float, double, std::string, Fix64, enum class, FPVector, FPVector2,
//   FPQuaternion and the host presentation values (Vector2, Vector3, Quaternion, Color, Rect,
//   ResourceRef): plain values, copied unchanged.
// - std::shared_ptr<R> for a nested record R: null until authored; deep-copied by CloneObject
//   when R is cloneable, otherwise shared (the copy points at the same record).
// - R* for an authored asset R (KORVO_ASSET): a reference to another asset of the pack, by id;
//   always shared, never owned.
// - std::vector<T> of any of the above: a new vector whose elements are copied by these rules.

#include <concepts>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Enumerations use the names None, Success, TRUE and FALSE. The X11 headers (and a few C headers)
// define some of these as macros, which would silently rewrite the enumerations; such headers
// belong in the host backends only, after the definitions.
#if defined(None) || defined(Success) || defined(TRUE) || defined(FALSE)
#error "A platform header defined None, Success, TRUE or FALSE as a macro before the record definitions"
#endif

namespace Korvo3D {

// Declares the visit function of a record type; its body lists the fields.
#define KORVO_FIELDS(Type)                                                                                             \
    template <class Record, class Visitor>                                                                             \
    requires std::same_as<std::remove_const_t<Record>, Type>                                                           \
    void VisitFields(Record& record, Visitor& visitor)

// One field whose key is the member's name. A visitor is called as
// visitor(key, field, memberPointer); the member pointer lets a visitor reach the same field of
// a second record (the copier does).
#define KORVO_FIELD(member) KORVO_FIELD_AS(#member, member)
// One field whose key differs from the member's name (a key that is a C++ keyword: "template").
#define KORVO_FIELD_AS(key, member) visitor(key, record.member, &std::remove_cvref_t<decltype(record)>::member)

struct RecordType;

// The run-time description of a record type (RecordType.h). Each one is built in one source
// file of definitions/descriptions/, never in the files that use it: a record header declares
// its types with KORVO_RECORD_TYPE beside their field lists, in namespace Korvo3D,
//   KORVO_RECORD_TYPE(RoundOptions);
// and a description file defines them (KORVO_DESCRIBE, RecordDescription.h). A record type
// that is declared but not defined fails to link; one that is not declared fails to compile in
// the description file of any record that holds it.
template <class T> const RecordType& RecordTypeOf();

// Whether KORVO_RECORD_TYPE declared the type.
template <class T> inline constexpr bool kRecordTypeDeclared = false;

#define KORVO_RECORD_TYPE(Type)                                                                                        \
    extern template const ::Korvo3D::RecordType& RecordTypeOf<Type>();                                                 \
    template <> inline constexpr bool kRecordTypeDeclared<Type> = true

// Records that offer Clone(): deep-copied where they are held by another record.
template <class T>
concept Cloneable = requires(const T& record) {
    { record.Clone() } -> std::same_as<T>;
};

// Authored assets (CharacterInfo, MoveInfo, ...): stored in files of their own, referenced by
// id, always shared. An asset type says so with KORVO_ASSET inside its struct.
template <class T>
concept AuthoredAsset = T::kIsAuthoredAsset;

// Enumeration names, for the content files: a function found by argument-dependent lookup,
// declared beside the enumeration with
//   KORVO_ENUM_NAMES(HitType, {HitType::Mid, "Mid"}, {HitType::High, "High"});
#define KORVO_ENUM_NAMES(Enum, ...)                                                                                    \
    inline std::span<const std::pair<Enum, std::string_view>> EnumNames(Enum) {                                        \
        static constexpr std::pair<Enum, std::string_view> values[] = {__VA_ARGS__};                                   \
        return values;                                                                                                 \
    }

// Records that live in a file of their own in the content pack and are referenced by id there,
// but are otherwise ordinary records: held by std::shared_ptr, deep-copied by the copier when
// cloneable (StageOptions). Such a record says so with KORVO_FILE_RECORD inside its struct.
template <class T>
concept FileRecord = T::kIsFileRecord;

namespace detail {
// A visitor that accepts every field; used to ask whether a type has a field list.
struct FieldProbe {
    template <class F, class M> void operator()(std::string_view, F&, M) {}
};
} // namespace detail

// Types with a field list (records and assets).
template <class T>
concept HasFieldList = requires(T& record, detail::FieldProbe& probe) {
    VisitFields(record, probe);
};

template <class T> T CloneObject(const T& source);

namespace detail {

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Copies one field value by the copier's rules.
template <class T> T CopyValue(const T& value) {
    if constexpr (IsSharedPtr<T>::value) {
        using R = typename T::element_type;
        if (!value) {
            return nullptr;
        }
        if constexpr (Cloneable<std::remove_const_t<R>> && !AuthoredAsset<std::remove_const_t<R>>) {
            return std::make_shared<std::remove_const_t<R>>(CloneObject(*value));
        } else {
            return value;
        }
    } else if constexpr (IsVector<T>::value) {
        T copy;
        copy.reserve(value.size());
        for (const auto& element : value) {
            copy.push_back(CopyValue(element));
        }
        return copy;
    } else {
        // Plain values, strings, resource references and asset pointers.
        return value;
    }
}

// Walks the fields of a source and its fresh copy side by side.
template <class T> struct CloneVisitor {
    const T& source;
    T& target;
    template <class F, class M> void operator()(std::string_view, F& targetField, M member) {
        targetField = CopyValue(source.*member);
    }
};

} // namespace detail

// The shared copier: a new, default-constructed record of the same kind, then every listed
// field copied in declaration order. Nested cloneable records and vectors are copied deeply;
// other nested records, assets and host objects are shared.
template <class T> T CloneObject(const T& source) {
    T copy;
    detail::CloneVisitor<T> visitor{source, copy};
    VisitFields(copy, visitor);
    if constexpr (AuthoredAsset<T>) {
        copy.contentFile = source.contentFile;
    }
    return copy;
}

// Defines the Clone() member of a record, declared in the struct as `Type Clone() const;`.
// Used after the record's field list, in the record's namespace.
#define KORVO_CLONEABLE(Type)                                                                                          \
    inline Type Type::Clone() const {                                                                                  \
        return ::Korvo3D::CloneObject(*this);                                                                          \
    }

// Inside the struct of an authored asset (a file of its own in the pack, referenced by id).
// The asset keeps the name of the file it was loaded from ("content/characters/ada.json"; empty
// when it was made in code), not a field of its own, so that messages at run time can name it;
// copies keep it.
#define KORVO_ASSET                                                                                                    \
    static constexpr bool kIsAuthoredAsset = true;                                                                     \
    std::string contentFile

// Inside the struct of a record stored in a file of its own (see FileRecord).
#define KORVO_FILE_RECORD static constexpr bool kIsFileRecord = true

} // namespace Korvo3D
