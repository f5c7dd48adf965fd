#pragma once

// Whole-record text: the debug dump of every field, and the copier's serialisation mode, which
// writes a record to an in-memory text and reads a new record back from it.

#include "definitions/RecordType.h"
#include "util/FieldList.h"

#include <string>

namespace Korvo3D {

class ContentPack;

// Every field of the record as JSON text, defaults included. References to assets are given by
// id when the pack holds the asset, otherwise as "<MoveInfo>".
std::string DumpRecord(const RecordType& type, const void* record, const ContentPack* pack = nullptr);

template <class T> std::string DumpRecord(const T& record, const ContentPack* pack = nullptr) {
    return DumpRecord(RecordTypeOf<T>(), &record, pack);
}

// Writes the source to an in-memory text and reads it back into target (a default record of
// the same type): everything reachable is a new object in the copy. A value that cannot be
// serialised (a reference to an authored asset, a number that is not finite) throws a
// SerializationException and leaves target unspecified.
void CopyBySerialization(const RecordType& type, const void* source, void* target);

// The shared copier with its mode: field by field (as Clone() does), or through serialisation.
template <class T> T CloneObject(const T& source, bool serialize) {
    if (!serialize) {
        return CloneObject(source);
    }
    T copy;
    CopyBySerialization(RecordTypeOf<T>(), &source, &copy);
    return copy;
}

} // namespace Korvo3D
