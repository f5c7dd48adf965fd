#pragma once

// Visits the records nested inside a record, for checks and counts over a whole pack.

#include "definitions/RecordType.h"

#include <functional>
#include <string>

namespace Korvo3D {

// Called with each record's description, the record and its JSON path inside the walked one.
using RecordVisit = std::function<void(const RecordType& type, const void* record, const std::string& path)>;

// Visits the record itself (path "") and every record held by it through nested records and
// lists, depth first in field order. References to assets and to records stored in files of
// their own are not followed: each of those is walked as a root of its own.
void WalkRecords(const RecordType& type, const void* record, const RecordVisit& visit);

} // namespace Korvo3D
