#pragma once

// Reading records from content files. A file is parsed once into a ContentDocument; its records
// are then read through their descriptions (RecordType), with references to other assets
// resolved by id. Every fault is reported with the file, the JSON path and what is wrong, and
// reading goes on so that one pass lists them all.

#include "definitions/ContentMessage.h"
#include "definitions/RecordType.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Korvo3D {

// Finds the objects that ids in a file refer to.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // The asset with the id when it is of the named type; otherwise null with the reason in error.
    virtual void* FindAsset(std::string_view id, std::string_view typeName, std::string& error) const = 0;
    // The same for a record stored in a file of its own (shared, not owned by the holder).
    virtual std::shared_ptr<void> FindFileRecord(std::string_view id, std::string_view typeName,
                                                 std::string& error) const = 0;
};

// Limits that keep hostile content from exhausting memory or the stack.
struct ReadLimits {
    std::size_t records = 1'000'000; // records made by one load, defaults of nested records included
    std::size_t listLength = 100'000;
    std::size_t nesting = 200;
    std::size_t fileBytes = 64 << 20;
};

// The records one load may still make, shared by its files.
struct RecordBudget {
    explicit RecordBudget(std::size_t records) : total(records), left(records) {}

    std::size_t total;
    std::size_t left;
    bool exhausted = false;

    // Takes n records, or reports (once) that the load makes too many.
    bool Spend(std::size_t n, const std::string& file, const std::string& path, ContentReport& report);
};

struct ReadOptions {
    // Records stored in files of their own are read inline (in-memory copies), not by id.
    bool inlineFileRecords = false;
    RecordBudget* budget = nullptr; // null: no limit on records
    ReadLimits limits;
};

// One parsed JSON text.
class ContentDocument {
public:
    ~ContentDocument();
    ContentDocument(const ContentDocument&) = delete;
    ContentDocument& operator=(const ContentDocument&) = delete;

    // Null, with an error in the report, when the text is not valid JSON (or not UTF-8).
    static std::unique_ptr<ContentDocument> Parse(std::string_view text, std::string file, ContentReport& report);

    const std::string& File() const;

    // The "$type" and "$id" strings of an asset file; false, with errors, when they are missing.
    bool ReadHeader(std::string& type, std::string& id, ContentReport& report) const;

    // Reads the root object into a record of the described type. An asset file's "$type" and
    // "$id" are skipped when asAsset is set.
    void ReadRecord(const RecordType& type, void* record, const ReferenceResolver* resolver, const ReadOptions& options,
                    bool asAsset, ContentReport& report) const;

private:
    struct Impl;
    explicit ContentDocument(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace Korvo3D
