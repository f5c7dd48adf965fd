#pragma once

// Writing records as content files: the format the reader reads, with keys in field-list order,
// so that load -> write -> load gives the same records and the same bytes.

#include "definitions/ContentMessage.h"
#include "definitions/RecordType.h"

#include <optional>
#include <string>
#include <string_view>

namespace Korvo3D {

// Names the objects that a record refers to (assets, records in files of their own).
class ReferenceNamer {
public:
    virtual ~ReferenceNamer() = default;
    virtual std::optional<std::string> IdOf(const void* object) const = 0;
};

enum class AssetReferences {
    ById,      // content files: the referenced asset's id; an asset without one is an error
    Described, // debug dumps: the id when known, else "<MoveInfo>"
    Refused,   // in-memory copies: a reference to an asset cannot be copied and is an error
};

struct WriteOptions {
    // Leave out fields that hold their construction default (content files).
    bool onlyChangedFields = true;
    // Write records stored in files of their own inline instead of by id (dumps, copies).
    bool inlineFileRecords = false;
    AssetReferences assets = AssetReferences::ById;
};

// The "$type" and "$id" an asset file starts with.
struct AssetHeader {
    std::string_view type;
    std::string_view id;
};

// The record as JSON text ending with a newline. Faults (a reference to an object without an
// id, a number JSON cannot hold, a record that contains itself) are reported against the file.
std::string WriteRecordText(const RecordType& type, const void* record, const WriteOptions& options,
                            const ReferenceNamer* namer, const AssetHeader* header, std::string_view file,
                            ContentReport& report);

} // namespace Korvo3D
