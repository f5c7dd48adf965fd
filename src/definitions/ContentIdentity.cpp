/*
 * Reduces the files of a content pack to one 64-bit number that depends on each file's path, size
 * and bytes. It first gathers paths from the caller's list, the pack's entries and the resource
 * paths inside their records, then hashes the files one after another. The sorted set drops
 * duplicates and fixes the order, which matters because each hash step starts from the result of
 * the one before.
 */
#include "definitions/ContentIdentity.h"

#include "definitions/ContentPack.h"
#include "definitions/RecordWalk.h"
#include "definitions/WholeFile.h"
#include "host/ResourceRef.h"
#include "util/Fnv1a.h"

#include <set>
#include <system_error>

namespace Korvo3D {

namespace fs = std::filesystem;

namespace {

// The resource paths a record names (its own fields and lists of them).
template <class Add> void ResourcePaths(const RecordType& type, const void* record, Add add) {
    for (const FieldInfo& field : type.fields) {
        const void* value = field.access->Get(record);
        if (field.type->kind == ValueKind::ResourceRef) {
            add(static_cast<const ResourceRef*>(value)->path);
        } else if (field.type->kind == ValueKind::List && field.type->element->kind == ValueKind::ResourceRef) {
            auto* list = const_cast<void*>(value);
            for (std::size_t i = 0, n = field.type->listSize(value); i < n; ++i) {
                add(static_cast<const ResourceRef*>(field.type->listAt(list, i))->path);
            }
        }
    }
}

} // namespace

std::optional<std::uint64_t> ContentIdentity::Of(const ContentPack& pack, const fs::path& directory,
                                                 const std::vector<std::string>& moreFiles) {
    std::set<std::string> files(moreFiles.begin(), moreFiles.end());
    for (const ContentPack::Entry& entry : pack.Entries()) {
        files.insert(entry.file);
        WalkRecords(entry.kind->type(), entry.object.get(), [&](const RecordType& type, const void* record, auto&) {
            ResourcePaths(type, record, [&](const std::string& path) {
                // Templates, sounds and the like are host resources by name, not files of the pack.
                std::error_code ec;
                // The id test runs first, so a path it refuses is not looked up on disk. The
                // error_code overload makes a failed lookup count as no file instead of throwing.
                if (!path.empty() && ContentPack::InvalidIdReason(path).empty() &&
                    fs::is_regular_file(directory / path, ec)) {
                    files.insert(path);
                }
            });
        });
    }
    std::uint64_t hash = Fnv1a::Offset;
    for (const std::string& file : files) {
        const std::optional<std::string> bytes = WholeFile::Read(directory / file);
        if (!bytes) {
            // One unreadable file voids the whole result, so a caller never gets a number for part
            // of the set.
            return std::nullopt;
        }
        // The path's terminator keeps "a" + "bc" apart from "ab" + "c".
        hash = Fnv1a::Hash(std::string_view(file.c_str(), file.size() + 1), hash);
        // The size and colon mark where the content starts and how far it runs: "ab" goes in as
        // "2:ab".
        hash = Fnv1a::Hash(std::to_string(bytes->size()) + ":", hash);
        hash = Fnv1a::Hash(*bytes, hash);
    }
    return hash;
}

} // namespace Korvo3D
