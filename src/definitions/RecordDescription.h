#pragma once

// Builds record descriptions from their field lists. Included only by the description files
// (definitions/descriptions/), each of which defines the descriptions of a few record types:
//
//   #include "definitions/RecordDescription.h"
//   #include "definitions/RoundOptions.h"
//   namespace Korvo3D {
//   KORVO_DESCRIBE(RoundOptions);
//   }
//
// A description refers to the descriptions of the records it holds only through RecordTypeOf,
// which their own headers declare as defined elsewhere (KORVO_RECORD_TYPE), so a description
// file builds its own types and no others.

#include "definitions/RecordType.h"

#include <memory>
#include <string>
#include <string_view>

namespace Korvo3D {

namespace detail {

// Collects the field list of R into a description. Records are plain structs, so a field lies
// at the same distance from the start of every record of its type: measured once on a probe.
template <class R> struct DescriptionBuilder {
    RecordType& type;
    const R& probe;
    template <class F, class M> void operator()(std::string_view key, F& field, M) {
        const auto offset = reinterpret_cast<const char*>(&field) - reinterpret_cast<const char*>(&probe);
        type.AddField(key, ValueTypeOf<F>(), offset);
    }
};

template <class R> RecordType MakeRecordDescription() {
    RecordType type;
    type.name = TypeName<R>();
    type.isAsset = AuthoredAsset<R>;
    type.isFileRecord = FileRecord<R>;
    type.size = sizeof(R);
    type.create = []() -> std::shared_ptr<void> { return std::make_shared<R>(); };
    if constexpr (requires(const R& r) {
                      { r.ValidateStoredForm() } -> std::same_as<std::string>;
                  }) {
        type.validateStoredForm = [](const void* r) { return static_cast<const R*>(r)->ValidateStoredForm(); };
    }
    R probe;
    DescriptionBuilder<R> builder{type, probe};
    VisitFields(probe, builder);
    type.Finish(&probe);
    return type;
}

} // namespace detail

template <class T> const RecordType& RecordTypeOf() {
    static_assert(HasFieldList<T>, "a record type without a field list");
    // Without the declaration, a description file would quietly build the description of every
    // record it holds, and of theirs, again.
    static_assert(kRecordTypeDeclared<T>, "declare the record type with KORVO_RECORD_TYPE beside its field list, and "
                                          "define it with KORVO_DESCRIBE in a description file");
    static const RecordType type = detail::MakeRecordDescription<T>();
    return type;
}

// The description of a record type, built here once for the whole program; in namespace Korvo3D.
#define KORVO_DESCRIBE(Type) template const RecordType& RecordTypeOf<Type>()

} // namespace Korvo3D
