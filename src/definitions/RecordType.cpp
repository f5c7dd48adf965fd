#include "definitions/RecordType.h"

#include <algorithm>
#include <cassert>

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

} // namespace

int RecordType::FindField(std::string_view key) const {
    const auto it = std::lower_bound(keyOrder.begin(), keyOrder.end(), key,
                                     [this](std::size_t index, std::string_view k) { return fields[index].key < k; });
    if (it == keyOrder.end() || fields[*it].key != key) {
        return -1;
    }
    return static_cast<int>(*it);
}

void RecordType::Finish() {
    keyOrder.resize(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        keyOrder[i] = i;
    }
    std::sort(keyOrder.begin(), keyOrder.end(),
              [this](std::size_t a, std::size_t b) { return fields[a].key < fields[b].key; });
    for (std::size_t i = 1; i < keyOrder.size(); ++i) {
        assert(fields[keyOrder[i - 1]].key != fields[keyOrder[i]].key && "a key listed twice in a field list");
    }

    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string_view key = fields[i].key;
        if (key.size() < 2 || key[0] != '_') {
            continue;
        }
        const int floatField = FindField(key.substr(1));
        if (floatField >= 0 &&
            IsTwinPair(fields[i].type->kind, fields[static_cast<std::size_t>(floatField)].type->kind)) {
            twins.push_back({i, static_cast<std::size_t>(floatField)});
        }
    }
}

} // namespace Korvo3D
