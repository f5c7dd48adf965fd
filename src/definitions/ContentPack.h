#pragma once

// ContentPack: every authored asset of a content pack, one object per asset, owned by the pack
// and referred to by raw pointer from the records (references between assets, cycles included,
// point at the pack's objects). A pack is loaded whole or not at all: Load returns a pack only
// when no file had an error, and otherwise every error it found.
//
//   auto loaded = ContentPack::Load("content");
//   if (!loaded.pack) { for (auto& e : loaded.report.errors) log(e.ToString()); return; }
//   GlobalInfo* config = loaded.pack->Global();        // config->characters point into the pack
//   MoveInfo* jab = loaded.pack->Find<MoveInfo>("boxer_a/jab");

#include "definitions/ContentMessage.h"
#include "definitions/ContentReader.h"
#include "definitions/ContentTypes.h"
#include "definitions/ContentWriter.h"
#include "definitions/RecordType.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Korvo3D {

struct GlobalInfo;
class ContentPack;

struct ContentLoadResult {
    std::unique_ptr<ContentPack> pack; // null when any error was found
    ContentReport report;              // errors and warnings, whether loaded or not
};

class ContentPack {
public:
    struct Entry {
        std::string id;
        std::string file; // relative to the pack directory, with '/' separators
        const AssetKind* kind;
        std::shared_ptr<void> object;
    };

    ContentPack();
    ~ContentPack();
    ContentPack(const ContentPack&) = delete;
    ContentPack& operator=(const ContentPack&) = delete;

    // Loads every "*.json" file under the directory, except hidden files and folders and the
    // animation folders at the top ("animation", "skeletons", "bakes").
    // Messages name files as the directory's own name followed by the path inside it. The
    // limits bound what hostile content can make the loader allocate.
    static ContentLoadResult Load(const std::filesystem::path& directory, const ReadLimits& limits = {});

    // The global configuration; a loaded pack always has exactly one.
    GlobalInfo* Global() const;

    template <class T> T* Find(std::string_view id) const {
        return static_cast<T*>(FindObject(id, TypeName<T>()).get());
    }
    template <class T> std::shared_ptr<T> FindShared(std::string_view id) const {
        return std::static_pointer_cast<T>(FindObject(id, TypeName<T>()));
    }
    // Every asset of the kind, in the pack's order (by file when loaded).
    template <class T> std::vector<T*> All() const {
        std::vector<T*> all;
        for (const Entry& entry : entries_) {
            if (entry.kind->name == TypeName<T>()) {
                all.push_back(static_cast<T*>(entry.object.get()));
            }
        }
        return all;
    }

    const std::vector<Entry>& Entries() const { return entries_; }
    // The name messages give the pack: the directory's own name when loaded, else empty.
    const std::string& Label() const { return label_; }
    // The name messages give an entry's file: the pack directory's name and the file inside it.
    std::string FileLabel(const Entry& entry) const { return FileLabel(entry.file); }
    // The same for any file of the pack, by its path inside the pack.
    std::string FileLabel(const std::string& file) const { return label_.empty() ? file : label_ + "/" + file; }
    const Entry* EntryById(std::string_view id) const;
    const Entry* EntryOf(const void* object) const;

    // Adds a new default asset (or a given one) under an id, in its kind's folder unless a file
    // is given. An id that is taken or malformed is a programming error (ArgumentException).
    template <class T> T& Add(std::string id, std::string file = {}) {
        auto object = std::make_shared<T>();
        T& added = *object;
        AddAsset(TypeName<T>(), std::move(id), std::move(object), std::move(file));
        return added;
    }
    template <class T> void Add(std::string id, std::shared_ptr<T> object, std::string file = {}) {
        AddAsset(TypeName<T>(), std::move(id), std::move(object), std::move(file));
    }
    // The same for an object of the named kind (AssetKind::name), made by its description.
    void AddAsset(std::string_view kindName, std::string id, std::shared_ptr<void> object, std::string file = {});

    // The text of one asset's file (by default as Write writes it).
    std::string Serialize(const Entry& entry, ContentReport& report, const WriteOptions& options = {}) const;
    // Writes every asset's file under the directory (each replaced whole). When any asset
    // cannot be written, nothing is written and the report says why. Other files are left alone.
    ContentReport Write(const std::filesystem::path& directory) const;

    // The reason an id is refused, or empty: letters, digits, '_', '-', '.' and '/' between
    // non-empty segments other than "." and "..".
    static std::string InvalidIdReason(std::string_view id);

private:
    std::shared_ptr<void> FindObject(std::string_view id, std::string_view typeName) const;
    void Insert(Entry entry);

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> byId_;
    std::unordered_map<const void*, std::size_t> byObject_;
    std::string label_; // the directory's name when loaded
};

// Names objects by their id in a pack, for the writer; knows nothing without a pack.
class PackNamer final : public ReferenceNamer {
public:
    explicit PackNamer(const ContentPack* pack) : pack_(pack) {}
    std::optional<std::string> IdOf(const void* object) const override {
        const ContentPack::Entry* entry = pack_ != nullptr ? pack_->EntryOf(object) : nullptr;
        return entry != nullptr ? std::optional<std::string>(entry->id) : std::nullopt;
    }

private:
    const ContentPack* pack_;
};

} // namespace Korvo3D
