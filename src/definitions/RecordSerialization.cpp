/*
 * Turns whole records into text and back, driven by their RecordType. The dump only writes, while
 * the copy writes, parses and reads into the target. Problems gather in a ContentReport, which the
 * dump discards and the copy turns into an exception.
 */
#include "definitions/RecordSerialization.h"

#include "definitions/ContentPack.h"
#include "definitions/ContentReader.h"
#include "definitions/ContentWriter.h"
#include "util/Exceptions.h"

#include <cstdint>
#include <optional>

namespace Korvo3D {

namespace {

// Call only with a failed report: front() on an empty error list is undefined behaviour.
[[noreturn]] void ThrowFirst(const ContentReport& report) {
    const ContentMessage& first = report.errors.front();
    throw SerializationException(first.path + ": " + first.what);
}

} // namespace

std::string DumpRecord(const RecordType& type, const void* record, const ContentPack* pack) {
    const PackNamer namer(pack);
    const WriteOptions options{false, true, AssetReferences::Described};
    ContentReport ignored;
    return WriteRecordText(type, record, options, &namer, nullptr, type.name, ignored);
}

void CopyBySerialization(const RecordType& type, const void* source, void* target) {
    const WriteOptions options{false, true, AssetReferences::Refused};
    ContentReport report;
    const std::string stream = WriteRecordText(type, source, options, nullptr, nullptr, type.name, report);
    // Checked before parsing, so a record that cannot be written leaves target untouched.
    if (!report.Ok()) {
        ThrowFirst(report);
    }
    const auto document = ContentDocument::Parse(stream, std::string(type.name), report);
    if (document) {
        // A copy of a record in memory is as large as the record: no limits but nesting.
        ReadOptions readOptions;
        readOptions.inlineFileRecords = true;
        readOptions.limits.listLength = SIZE_MAX;
        document->ReadRecord(type, target, nullptr, readOptions, false, report);
    }
    // Parsing and reading share the report, so this one check covers both; after a read error
    // target may be partly filled.
    if (!report.Ok()) {
        ThrowFirst(report);
    }
}

} // namespace Korvo3D
