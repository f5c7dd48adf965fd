/*
 * Loads a directory of JSON asset files into one owning set of objects, finds them by id or
 * address, and writes them back. Load works in two passes: the first parses each file, checks its
 * kind and id and inserts a default object; the second fills in the fields, when PackResolver can
 * already turn ids into objects. Insert is where an entry joins entries_ and the two index maps,
 * which hold positions in that vector. Faults in content collect in a ContentReport, whereas
 * AddAsset throws for a bad argument. Write turns every asset into text before it touches a file.
 */
#include "definitions/ContentPack.h"

#include "definitions/ContentReader.h"
#include "definitions/ContentText.h"
#include "definitions/ContentWriter.h"
#include "definitions/GlobalInfo.h"
#include "definitions/WholeFile.h"
#include "util/Exceptions.h"
#include "util/PathSegments.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <system_error>

namespace Korvo3D {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxIdLength = 200;

// The name messages give the pack directory: its own name, even when given as "." or "dir/".
std::string PackLabel(const fs::path& directory) {
    // A path ending in a separator has an empty filename, so "packs/boxers/" takes its name from
    // the parent path and gives "boxers".
    fs::path name = directory.filename();
    if (name.empty()) {
        name = directory.parent_path().filename();
    }
    // "." and ".." say nothing about which directory is meant, so they are resolved against the
    // file system. A root directory still has no name after that and falls back to the path as
    // given.
    if (name.empty() || name == "." || name == "..") {
        std::error_code ec;
        name = fs::weakly_canonical(directory, ec).filename();
    }
    return name.empty() ? directory.generic_string() : name.generic_string();
}

bool IsHidden(const fs::path& name) {
    return name.native().starts_with('.');
}

// Folders at the top of a pack that hold documents of formats of their own, not assets: the
// animation documents (skeletons, clips and their bakes), read by the animation tools, and the
// screen files, read by the screens.
bool IsAnimationFolder(const fs::recursive_directory_iterator& it) {
    static constexpr std::string_view kFolders[] = {"animation", "skeletons", "bakes", "screens"};
    const std::string name = it->path().filename().string();
    // Depth 0 is an entry directly in the pack directory, so a folder named "screens" further down
    // is still searched for assets.
    return it.depth() == 0 && std::find(std::begin(kFolders), std::end(kFolders), name) != std::end(kFolders);
}

// The "*.json" files under the directory, relative, sorted; hidden entries and the animation
// folders skipped.
std::vector<std::string> ListFiles(const fs::path& directory, const std::string& label, ContentReport& report) {
    std::vector<std::string> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(directory, fs::directory_options::skip_permission_denied, ec);
    // Both the constructor and increment report through ec instead of throwing. A failure ends the
    // loop, and the files found so far are still returned beside the error.
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (IsHidden(path.filename()) || IsAnimationFolder(it)) {
            // Without this the iterator would step into the skipped folder next and list its
            // files.
            it.disable_recursion_pending();
            continue;
        }
        std::error_code typeError;
        if (path.extension() == ".json" && it->is_regular_file(typeError)) {
            files.push_back(path.lexically_relative(directory).generic_string());
        }
    }
    if (ec) {
        report.Error(label, ContentText::kRoot, "cannot list the directory: " + ec.message());
    }
    // Directory iteration has no fixed order. Sorting fixes the order of entries and messages, and
    // decides which of two files with the same id counts as the duplicate.
    std::sort(files.begin(), files.end());
    return files;
}

std::string KnownKinds() {
    std::string names;
    for (const AssetKind& kind : AssetKinds()) {
        names += (names.empty() ? "" : ", ") + std::string(kind.name);
    }
    return names;
}

// Looks ids up in the pack while its files are read.
class PackResolver final : public ReferenceResolver {
public:
    // Keeps a reference, so the pack must outlive the resolver. Load creates it after the first
    // pass, when every accepted asset has its entry.
    explicit PackResolver(const ContentPack& pack) : pack_(pack) {}

    // The returned pointer does not own the object, so assets may refer to each other in cycles.
    // The object may still hold its defaults, because its own file can come later in the second
    // pass.
    void* FindAsset(std::string_view id, std::string_view typeName, std::string& error) const override {
        const ContentPack::Entry* entry = Check(id, typeName, error);
        return entry != nullptr ? entry->object.get() : nullptr;
    }
    // Hands out shared ownership, unlike FindAsset: the field that names the record keeps it alive
    // together with the pack.
    std::shared_ptr<void> FindFileRecord(std::string_view id, std::string_view typeName,
                                         std::string& error) const override {
        const ContentPack::Entry* entry = Check(id, typeName, error);
        return entry != nullptr ? entry->object : nullptr;
    }

private:
    const ContentPack::Entry* Check(std::string_view id, std::string_view typeName, std::string& error) const {
        const ContentPack::Entry* entry = pack_.EntryById(id);
        if (entry == nullptr) {
            error = "no asset has the id \"" + std::string(id) + "\"";
            return nullptr;
        }
        // The objects are stored as void pointers, so this comparison of kind names is what makes
        // the caller's cast to the expected type valid.
        if (entry->kind->name != typeName) {
            // Appended piece by piece: GCC 12 at -O3 warns falsely about `"literal" + string`.
            error = std::string("\"").append(id).append("\" is ").append(ContentText::WithArticle(entry->kind->name));
            error.append(", expected ").append(ContentText::WithArticle(typeName));
            return nullptr;
        }
        return entry;
    }

    const ContentPack& pack_;
};

// A pack has exactly one global configuration. Its absence is not reported while some file's
// kind could not be read: that file may well be the configuration.
void CheckGlobal(const ContentPack& pack, const std::string& label, bool everyKindKnown, ContentReport& report) {
    const ContentPack::Entry* first = nullptr;
    for (const ContentPack::Entry& entry : pack.Entries()) {
        if (entry.kind->name != TypeName<GlobalInfo>()) {
            continue;
        }
        if (first == nullptr) {
            first = &entry;
        } else {
            // Each further configuration is reported against the first in entry order, so three of
            // them give two errors.
            report.Error(label + "/" + entry.file, "/$type",
                         "a second GlobalInfo (the first is " + label + "/" + first->file + "); a pack has one");
        }
    }
    if (first == nullptr && everyKindKnown) {
        report.Error(label, ContentText::kRoot, "no GlobalInfo asset (the global configuration) in the pack");
    }
}

} // namespace

ContentPack::ContentPack() = default;
ContentPack::~ContentPack() = default;

ContentLoadResult ContentPack::Load(const fs::path& directory, const ReadLimits& limits) {
    ContentLoadResult result;
    ContentReport& report = result.report;
    const std::string label = PackLabel(directory);
    std::error_code ec;
    // The status call follows symbolic links, so a link to a directory is accepted. With ec
    // passed, a failure shows up in the file type rather than as an exception.
    if (const fs::file_status status = fs::status(directory, ec); status.type() != fs::file_type::directory) {
        // Named by the path as given: the pack's label alone would not say which one is meant.
        const bool missing = status.type() == fs::file_type::not_found;
        report.Error(directory.generic_string(), ContentText::kRoot,
                     missing ? "no such directory" : "not a directory: a content pack is a directory of asset files");
        return result;
    }

    // First every file's kind and id, so that references can be resolved in any order, cycles
    // included; then every file's fields.
    auto pack = std::make_unique<ContentPack>();
    // Must be set before the first Insert, which builds the file labels from it.
    pack->label_ = label;
    std::vector<std::pair<std::unique_ptr<ContentDocument>, std::size_t>> documents;
    bool everyKindKnown = true;
    // One budget serves both passes and every file, so the limit holds for the whole pack and not
    // for each file.
    RecordBudget budget(limits.records);
    for (const std::string& relative : ListFiles(directory, label, report)) {
        const std::string file = label + "/" + relative;
        std::string text;
        std::error_code sizeError;
        // On failure file_size returns the largest possible value, which would look like an
        // oversized file. The sizeError test lets such a file through to the read below, which
        // reports it if it cannot be read.
        if (fs::file_size(directory / relative, sizeError) > limits.fileBytes && !sizeError) {
            report.Error(file, ContentText::kRoot,
                         "the file is larger than " + std::to_string(limits.fileBytes >> 20) + " MiB");
            everyKindKnown = false;
            continue;
        }
        if (auto bytes = WholeFile::Read(directory / relative)) {
            text = std::move(*bytes);
        } else {
            report.Error(file, ContentText::kRoot, "cannot read the file");
            everyKindKnown = false;
            continue;
        }
        auto document = ContentDocument::Parse(text, file, report);
        std::string type;
        std::string id;
        // Either failure has already put its errors in the report. The kind counts as unknown even
        // if only the id was missing.
        if (!document || !document->ReadHeader(type, id, report)) {
            everyKindKnown = false;
            continue;
        }
        const AssetKind* kind = FindAssetKind(type);
        // The type was readable here and is not the configuration's, so everyKindKnown stays as it
        // is.
        if (kind == nullptr) {
            report.Error(file, "/$type", "unknown asset type \"" + type + "\" (known: " + KnownKinds() + ")");
            continue;
        }
        if (const std::string reason = InvalidIdReason(id); !reason.empty()) {
            report.Error(file, "/$id", reason);
            continue;
        }
        if (const Entry* other = pack->EntryById(id)) {
            report.Error(file, "/$id", "duplicate id \"" + id + "\" (" + label + "/" + other->file + " has it too)");
            continue;
        }
        // Paid before create() runs, because making a default object also makes the records it
        // holds by default.
        if (!budget.Spend(kind->type().defaultRecords, file, ContentText::kRoot, report)) {
            continue;
        }
        pack->Insert({id, relative, kind, kind->type().create()});
        // Remembers a position and not a pointer, since entries_ may move its elements as it
        // grows.
        documents.emplace_back(std::move(document), pack->entries_.size() - 1);
    }
    CheckGlobal(*pack, label, everyKindKnown, report);

    const PackResolver resolver(*pack);
    // Nothing is inserted during this pass, so the references into entries_ stay valid. Files with
    // errors do not stop the others from being read, so one load reports as much as it can.
    for (const auto& [document, index] : documents) {
        const Entry& entry = pack->entries_[index];
        ReadOptions options;
        options.budget = &budget;
        options.limits = limits;
        document->ReadRecord(entry.kind->type(), entry.object.get(), &resolver, options, true, report);
    }
    // Warnings do not hold the pack back. After an error the half-filled pack is destroyed on
    // return, with all its objects.
    if (report.Ok()) {
        result.pack = std::move(pack);
    }
    return result;
}

// Null when there is no configuration, as in a pack still being built through Add. With several,
// the first in entry order is returned.
GlobalInfo* ContentPack::Global() const {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [](const Entry& e) { return e.kind->name == TypeName<GlobalInfo>(); });
    return it == entries_.end() ? nullptr : static_cast<GlobalInfo*>(it->object.get());
}

// The pointer refers into entries_, so it holds only until the next asset is added.
const ContentPack::Entry* ContentPack::EntryById(std::string_view id) const {
    const auto it = byId_.find(std::string(id));
    return it == byId_.end() ? nullptr : &entries_[it->second];
}

// Looks up by address, so it knows the objects handed to Insert, not copies of them.
const ContentPack::Entry* ContentPack::EntryOf(const void* object) const {
    const auto it = byObject_.find(object);
    return it == byObject_.end() ? nullptr : &entries_[it->second];
}

// An id that exists under another kind gives null, just like an unknown id. Find and FindShared
// rely on this for their casts.
std::shared_ptr<void> ContentPack::FindObject(std::string_view id, std::string_view typeName) const {
    const Entry* entry = EntryById(id);
    return entry != nullptr && entry->kind->name == typeName ? entry->object : nullptr;
}

void ContentPack::AddAsset(std::string_view kindName, std::string id, std::shared_ptr<void> object, std::string file) {
    const AssetKind* kind = FindAssetKind(kindName);
    if (kind == nullptr) {
        throw ArgumentException("not a kind of asset a pack holds: " + std::string(kindName), "kindName");
    }
    if (const std::string reason = InvalidIdReason(id); !reason.empty()) {
        throw ArgumentException(reason, "id");
    }
    if (EntryById(id) != nullptr) {
        throw ArgumentException("duplicate id \"" + id + "\"", "id");
    }
    if (file.empty()) {
        // For a kind whose folder is "moves", the id "boxer_a/jab" gives "moves/boxer_a/jab.json".
        // This has to run before the id is moved into the entry.
        file = (kind->folder.empty() ? "" : std::string(kind->folder) + "/") + id + ".json";
    }
    Insert({std::move(id), std::move(file), kind, std::move(object)});
}

// The caller must have checked that the id is new: emplace keeps the older mapping for a taken
// key, while the entry would still be appended.
void ContentPack::Insert(Entry entry) {
    if (entry.kind->contentFile != nullptr) {
        *entry.kind->contentFile(entry.object.get()) = FileLabel(entry.file);
    }
    // The size before push_back is the index the entry will get. Both maps are filled first
    // because push_back moves the entry away.
    byId_.emplace(entry.id, entries_.size());
    byObject_.emplace(entry.object.get(), entries_.size());
    entries_.push_back(std::move(entry));
}

std::string ContentPack::Serialize(const Entry& entry, ContentReport& report, const WriteOptions& options) const {
    // The namer turns pointers to the pack's objects back into ids, the reverse of what
    // PackResolver does on loading.
    const PackNamer namer(this);
    const AssetHeader header{entry.kind->name, entry.id};
    return WriteRecordText(entry.kind->type(), entry.object.get(), options, &namer, &header, entry.file, report);
}

ContentReport ContentPack::Write(const fs::path& directory) const {
    ContentReport report;
    const std::string label = PackLabel(directory);
    std::vector<std::string> texts;
    for (const Entry& entry : entries_) {
        ContentReport own;
        texts.push_back(Serialize(entry, own));
        for (ContentMessage& message : own.errors) {
            // Serialize names files by their path inside the pack; the name of the target
            // directory is put in front here.
            message.file = label + "/" + message.file;
        }
        report.Append(own);
    }
    // Leaving before the write loop means that an asset that cannot be turned into text leaves the
    // directory as it was.
    if (!report.Ok()) {
        return report;
    }
    // texts runs parallel to entries_. A failed write does not end the loop, so the report names
    // each file that failed while the others are written.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::string error;
        if (!WholeFile::Write(directory / entries_[i].file, texts[i], error)) {
            report.Error(label + "/" + entries_[i].file, ContentText::kRoot, "cannot write the file: " + error);
        }
    }
    return report;
}

// Checks run from cheap to specific and the first fault wins. The quoted id is cut to 60
// characters so that a huge id cannot swell the message.
std::string ContentPack::InvalidIdReason(std::string_view id) {
    const std::string quoted = "invalid id \"" + std::string(id.substr(0, 60)) + "\": ";
    if (id.empty()) {
        return "invalid id \"\": an id is not empty";
    }
    if (id.size() > kMaxIdLength) {
        return quoted + "longer than " + std::to_string(kMaxIdLength) + " characters";
    }
    // Plain ranges keep the result independent of the locale, and bytes of non-ASCII characters
    // are refused.
    const bool charactersOk = std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.' || c == '/';
    });
    if (!charactersOk) {
        return quoted + "use letters, digits, '_', '-', '.' and '/' only";
    }
    // The character test alone accepts "a/../b". Ids become file paths in AddAsset, so the
    // segments matter too.
    if (!HasOnlyPlainSegments(id)) {
        return quoted + "'/' separates non-empty names other than \".\" and \"..\"";
    }
    return {};
}

} // namespace Korvo3D
