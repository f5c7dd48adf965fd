/*
 * Builds a record's run-time description in two steps: AddField appends the fields in call order,
 * then Finish derives the sorted key order, the fixed and float twin pairs and the count of
 * records in a default instance. FindField searches the key order, so it finds nothing until
 * Finish has filled it. Finish relies on this itself, sorting first and then looking up the float
 * of each twin by key.
 */
#include "definitions/RecordType.h"

#include <algorithm>
#include <cassert>
#include <memory>

namespace Korvo3D {

namespace {

// Whether a fixed-point field of this kind can be the twin of a float field of that kind.
bool IsTwinPair(ValueKind fixedKind, ValueKind floatKind) {
    switch (fixedKind) {
    case ValueKind::Fix64:
        return floatKind == ValueKind::Float || floatKind == ValueKind::Double;
    case ValueKind::FPVector:
        return floatKind == ValueKind::Vector3 || floatKind == ValueKind::Vector2;
    case ValueKind::FPVector2:
        return floatKind == ValueKind::Vector2;
    case ValueKind::FPQuaternion:
        return floatKind == ValueKind::Quaternion;
    case ValueKind::FPRect:
        return floatKind == ValueKind::Rect;
    default:
        return false;
    }
}

// A field at a fixed distance from the start of its record.
class OffsetAccess final : public FieldAccess {
public:
    explicit OffsetAccess(std::ptrdiff_t offset) : offset_(offset) {}
    void* Get(void* record) const override { return static_cast<char*>(record) + offset_; }

private:
    std::ptrdiff_t offset_;
};

} // namespace

void RecordType::AddField(std::string_view key, const ValueType& type, std::ptrdiff_t offset) {
    // Only the address of the type and a view of the key are kept, so both must outlive the
    // description.
    fields.push_back({key, &type, std::make_unique<OffsetAccess>(offset)});
}

int RecordType::FindField(std::string_view key) const {
    const auto it = std::lower_bound(keyOrder.begin(), keyOrder.end(), key,
                                     [this](std::size_t index, std::string_view k) { return fields[index].key < k; });
    // The search stops at the first key not less than the wanted one, which may be another key or
    // the end.
    if (it == keyOrder.end() || fields[*it].key != key) {
        return -1;
    }
    return static_cast<int>(*it);
}

namespace {

std::size_t CountValue(const ValueType& type, const void* value);

std::size_t CountFields(const RecordType& type, const void* record) {
    std::size_t count = 1;
    for (const FieldInfo& field : type.fields) {
        count += CountValue(*field.type, field.access->Get(record));
    }
    return count;
}

// Records held by a value; references to assets and to records of their own file not counted.
std::size_t CountValue(const ValueType& type, const void* value) {
    if (type.kind == ValueKind::Record) {
        const void* record = type.recordGet(value);
        // The nested type's own total is added without walking into the record, so that type must
        // already be finished; until then its total is still 1.
        return record == nullptr || type.record().isFileRecord ? 0 : type.record().defaultRecords;
    }
    // The kind is tested first because element is null for anything but a list.
    if (type.kind != ValueKind::List ||
        (type.element->kind != ValueKind::Record && type.element->kind != ValueKind::List)) {
        return 0;
    }
    std::size_t count = 0;
    auto* list = const_cast<void*>(value);
    for (std::size_t i = 0, n = type.listSize(value); i < n; ++i) {
        count += CountValue(*type.element, type.listAt(list, i));
    }
    return count;
}

} // namespace

void RecordType::Finish(const void* defaultRecord) {
    keyOrder.resize(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        keyOrder[i] = i;
    }
    // Indexes are sorted, not the fields, which stay in declaration order.
    std::sort(keyOrder.begin(), keyOrder.end(),
              [this](std::size_t a, std::size_t b) { return fields[a].key < fields[b].key; });
    // Sorting puts equal keys side by side, so comparing neighbours finds every repeat.
    for (std::size_t i = 1; i < keyOrder.size(); ++i) {
        assert(fields[keyOrder[i - 1]].key != fields[keyOrder[i]].key && "a key listed twice in a field list");
    }

    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string_view key = fields[i].key;
        if (key.size() < 2 || key[0] != '_') {
            continue;
        }
        // For _timer this looks up timer; the pair is recorded only if the two kinds match.
        const int floatField = FindField(key.substr(1));
        if (floatField >= 0 &&
            IsTwinPair(fields[i].type->kind, fields[static_cast<std::size_t>(floatField)].type->kind)) {
            twins.push_back({i, static_cast<std::size_t>(floatField)});
        }
    }
    defaultRecords = CountFields(*this, defaultRecord);
}

} // namespace Korvo3D
