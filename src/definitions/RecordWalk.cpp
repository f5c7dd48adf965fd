/*
 * Walks a record tree depth first, with WalkRecord and WalkValue calling each other: one handles
 * the fields of a record, the other a single value that may be a record or a list. Both extend one
 * shared path string and cut it back after each step. The visitor gets a reference to that string
 * and must copy it to keep it.
 */
#include "definitions/RecordWalk.h"

#include "definitions/ContentText.h"

namespace Korvo3D {

namespace {

void WalkValue(const ValueType& type, const void* value, std::string& path, const RecordVisit& visit);

void WalkRecord(const RecordType& type, const void* record, std::string& path, const RecordVisit& visit) {
    // The holder is visited before its fields are read, so the walk sees what the visitor changes
    // in them.
    visit(type, record, path);
    for (const FieldInfo& field : type.fields) {
        const ValueKind kind = field.type->kind;
        if (kind != ValueKind::Record && kind != ValueKind::List) {
            continue;
        }
        const std::size_t size = path.size();
        path += ContentText::PointerStep(field.key);
        WalkValue(*field.type, field.access->Get(record), path, visit);
        path.resize(size);
    }
}

void WalkValue(const ValueType& type, const void* value, std::string& path, const RecordVisit& visit) {
    if (type.kind == ValueKind::Record) {
        const void* record = type.recordGet(value);
        const RecordType& recordType = type.record();
        if (record != nullptr && !recordType.isFileRecord) {
            WalkRecord(recordType, record, path, visit);
        }
    } else if (type.kind == ValueKind::List) {
        const ValueKind elementKind = type.element->kind;
        if (elementKind != ValueKind::Record && elementKind != ValueKind::List) {
            return;
        }
        auto* list = const_cast<void*>(value);
        // The size is read once, so the visitor must not shrink a list while its elements are
        // walked.
        for (std::size_t i = 0, n = type.listSize(value); i < n; ++i) {
            const std::size_t size = path.size();
            path += ContentText::PointerStep(std::to_string(i));
            WalkValue(*type.element, type.listAt(list, i), path, visit);
            path.resize(size);
        }
    }
}

} // namespace

void WalkRecords(const RecordType& type, const void* record, const RecordVisit& visit) {
    std::string path;
    WalkRecord(type, record, path, visit);
}

} // namespace Korvo3D
