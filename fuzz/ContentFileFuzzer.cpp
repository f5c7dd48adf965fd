// One asset file read as the pack loader reads it once every file's id is known: the JSON text
// parsed, its "$type" and "$id" read, then its fields, with references resolved against the
// default pack. A file read without errors must write back to text that reads back to the same
// record.

#include "FuzzSupport.h"

#include "definitions/ContentPack.h"
#include "definitions/ContentReader.h"
#include "definitions/ContentWriter.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using namespace Korvo3D;

const ContentPack* defaultPack = nullptr;

// References by id into the default pack, checked for kind as the loader checks them.
class DefaultPackResolver final : public ReferenceResolver {
public:
    void* FindAsset(std::string_view id, std::string_view typeName, std::string& error) const override {
        return Find(id, typeName, error).get();
    }
    std::shared_ptr<void> FindFileRecord(std::string_view id, std::string_view typeName,
                                         std::string& error) const override {
        return Find(id, typeName, error);
    }

private:
    static std::shared_ptr<void> Find(std::string_view id, std::string_view typeName, std::string& error) {
        const ContentPack::Entry* entry = defaultPack->EntryById(id);
        if (entry == nullptr || entry->kind->name != typeName) {
            error = "no such asset of that kind";
            return nullptr;
        }
        return entry->object;
    }
};

// The record's fields read from the text into a new record of the kind; null after errors.
std::shared_ptr<void> ReadAsset(std::string_view text, const AssetKind*& kind, std::string& id, ContentReport& report) {
    const auto document = ContentDocument::Parse(text, "fuzz.json", report);
    if (document == nullptr) {
        if (report.Ok()) {
            Fuzz::Broken("a document was refused without an error");
        }
        return nullptr;
    }
    std::string type;
    if (!document->ReadHeader(type, id, report) || (kind = FindAssetKind(type)) == nullptr) {
        return nullptr;
    }
    std::shared_ptr<void> record = kind->type().create();
    ReadOptions options;
    RecordBudget budget(options.limits.records);
    options.budget = &budget;
    const DefaultPackResolver resolver;
    document->ReadRecord(kind->type(), record.get(), &resolver, options, true, report);
    return report.Ok() ? record : nullptr;
}

std::string Write(const AssetKind& kind, const std::string& id, const void* record, ContentReport& report) {
    const PackNamer namer(defaultPack);
    const AssetHeader header{kind.name, id};
    return WriteRecordText(kind.type(), record, {}, &namer, &header, "fuzz.json", report);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    static ContentLoadResult loaded = ContentPack::Load(KORVO_FUZZ_CONTENT);
    if (loaded.pack == nullptr) {
        Fuzz::Broken("the default pack does not load");
    }
    defaultPack = loaded.pack.get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ContentReport report;
    const AssetKind* kind = nullptr;
    std::string id;
    const std::shared_ptr<void> record = ReadAsset(Fuzz::AsText(data, size), kind, id, report);
    if (record == nullptr) {
        return 0;
    }
    ContentReport written;
    const std::string text = Write(*kind, id, record.get(), written);
    if (!written.Ok()) {
        return 0; // a value the format cannot hold, reported as such
    }
    ContentReport reread;
    const AssetKind* rereadKind = nullptr;
    std::string rereadId;
    const std::shared_ptr<void> again = ReadAsset(text, rereadKind, rereadId, reread);
    if (again == nullptr) {
        const std::string why = reread.errors.empty() ? "no error" : reread.errors.front().ToString();
        Fuzz::Broken("the text written for a record is refused (" + why + "):\n" + text);
    }
    if (Write(*rereadKind, rereadId, again.get(), written) != text) {
        Fuzz::Broken("a record written, read and written again changes:\n" + text);
    }
    return 0;
}
