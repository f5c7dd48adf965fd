/*
 * Checks that a content pack survives being written to disk and loaded again. Filler walks the
 * records through their field descriptions and changes the values in place; the pack is then
 * written, loaded and written a second time, and both the dumps and the file bytes are compared.
 * Two smaller tests pin the exact text of a sparsely changed record and the stored key lists of
 * the shape records. Filling has to come after all sample entries are added, because reference
 * fields are pointed at entries of the same pack.
 */
#include "definitions/ContentPack.h"
#include "definitions/GlobalInfo.h"
#include "definitions/HitBox.h"
#include "definitions/RecordSerialization.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;
using test_support::ReadTree;
using test_support::TempDirectory;

// Bounds the descent: a record type that contains itself would otherwise be filled without end. A
// list of records uses two levels, one for the list entry and one for the record, so depth 0 leads
// to a record at depth 2.
constexpr int kMaxDepth = 5;

// Gives every field of a record a value other than its default, through the record's
// description, so that every field of every record type is written and read back.
class Filler {
public:
    explicit Filler(const ContentPack& pack) : pack_(pack) {}

    void Record(const RecordType& type, void* record, int depth) {
        if (type.validateStoredForm != nullptr) {
            return; // a map's sorted lists are tested on their own
        }
        for (const FieldInfo& field : type.fields) {
            Value(*field.type, field.access->Get(record), depth, field.key);
        }
    }

private:
    // Changes one value in place, mostly relative to what it holds, so the result differs whatever
    // the default was. The key only gives strings and resource paths a recognisable text.
    void Value(const ValueType& type, void* value, int depth, std::string_view key) {
        switch (type.kind) {
        case ValueKind::Bool: {
            auto& b = *static_cast<bool*>(value);
            b = !b;
            break;
        }
        case ValueKind::Int:
            *static_cast<int*>(value) += 7;
            break;
        case ValueKind::Int64:
            *static_cast<std::int64_t*>(value) -= 7;
            break;
        case ValueKind::Float:
            *static_cast<float*>(value) += 0.3f;
            break;
        case ValueKind::Double:
            *static_cast<double*>(value) += 0.3;
            break;
        // The accented letter and the quotes make the text depend on correct encoding and escaping
        // in both directions.
        case ValueKind::String:
            *static_cast<std::string*>(value) += "é \"q\" ~/" + std::string(key);
            break;
        case ValueKind::Fix64:
            Raw(*static_cast<Fix64*>(value));
            break;
        case ValueKind::Enum:
            // Takes the last listed value, or the first if the last is already set. With three
            // values, index 0 becomes 2 and index 2 becomes 0.
            type.setEnum(
                value,
                type.enumValues[type.getEnum(value) == type.enumValues.back().value ? 0 : type.enumValues.size() - 1]
                    .value);
            break;
        case ValueKind::FPVector: {
            auto& v = *static_cast<FPLibrary::FPVector*>(value);
            Raw(v.x), Raw(v.z);
            break;
        }
        case ValueKind::FPVector2:
            Raw(static_cast<FPLibrary::FPVector2*>(value)->y);
            break;
        case ValueKind::FPQuaternion:
            Raw(static_cast<FPLibrary::FPQuaternion*>(value)->w);
            break;
        case ValueKind::FPRect: {
            auto& r = *static_cast<FPLibrary::FPRect*>(value);
            Raw(r.width);
            // The width was set directly, so what the rect derives from it has to be recomputed.
            r.RefreshPoints();
            break;
        }
        case ValueKind::Vector2:
            static_cast<Vector2*>(value)->y -= 1.5f;
            break;
        case ValueKind::Vector3:
            static_cast<Vector3*>(value)->z += 2.25f;
            break;
        case ValueKind::Quaternion:
            static_cast<Quaternion*>(value)->x = 0.5f;
            break;
        case ValueKind::Color:
            static_cast<Color*>(value)->g = 0.75f;
            break;
        case ValueKind::Rect:
            static_cast<Rect*>(value)->height = 9.5f;
            break;
        case ValueKind::ResourceRef:
            static_cast<ResourceRef*>(value)->path = "res/" + std::string(key);
            break;
        case ValueKind::Record:
            NestedRecord(type, value, depth);
            break;
        case ValueKind::Asset:
            type.assetSet(value, AnyOf(type.typeName).get());
            break;
        case ValueKind::List:
            // Two entries: a filled one and a default one (null for records and assets).
            type.listResize(value, 2);
            // At the depth limit a list of records still gets its two entries, but the first stays
            // unfilled; lists of other kinds are filled at any depth.
            if (type.element->kind != ValueKind::Record || depth < kMaxDepth) {
                Value(*type.element, type.listAt(value, 0), depth + 1, key);
            }
            break;
        }
    }

    // A record with a file of its own is stored as a reference, so it is pointed at a pack entry
    // and not descended into. With one entry per kind, a field of the record's own type points
    // back to the record itself, which would otherwise recurse. Other records are filled in place
    // and made first if null.
    void NestedRecord(const ValueType& type, void* value, int depth) {
        const RecordType& recordType = type.record();
        if (recordType.isFileRecord) {
            type.recordAssign(value, AnyOf(recordType.name));
        } else if (depth < kMaxDepth) {
            void* record = type.recordGet(value);
            Record(recordType, record != nullptr ? record : type.recordMake(value), depth + 1);
        }
    }

    // Works on the raw value, of which 2^32 make one unit, so the change is about 0.0287 and
    // reaches the lowest bits. A detour through a float would lose them.
    static void Raw(Fix64& value) { value = Fix64::FromRaw(value.RawValue() - 123456789); }

    // Returns the first entry of the kind, or null if the pack has none.
    std::shared_ptr<void> AnyOf(std::string_view typeName) const {
        for (const auto& entry : pack_.Entries()) {
            if (entry.kind->name == typeName) {
                return entry.object;
            }
        }
        return nullptr;
    }

    // Held by reference, so the pack must outlive the filler.
    const ContentPack& pack_;
};

// Keyed by id, so two packs compare equal even if their entries are in a different order.
std::map<std::string, std::string> Dumps(const ContentPack& pack) {
    std::map<std::string, std::string> dumps;
    for (const auto& entry : pack.Entries()) {
        dumps[entry.id] = DumpRecord(entry.kind->type(), entry.object.get(), &pack);
    }
    return dumps;
}

TEST(ContentRoundTrip, EveryFieldOfEveryAssetKindSurvivesWriteAndLoad) {
    ContentPack pack;
    for (const AssetKind& kind : AssetKinds()) {
        pack.AddAsset(kind.name, "sample/" + std::string(kind.name), kind.type().create());
    }
    // Filling starts only once each kind has an entry, so that AnyOf finds a target whichever kind
    // a field refers to.
    Filler filler(pack);
    for (const auto& entry : pack.Entries()) {
        filler.Record(entry.kind->type(), entry.object.get(), 0);
    }

    const TempDirectory temp;
    const ContentReport written = pack.Write(temp.Path() / "first");
    ASSERT_TRUE(written.Ok()) << written.errors[0].ToString();
    const auto files = ReadTree(temp.Path() / "first");
    for (const auto& entry : pack.Entries()) {
        const std::string& text = files.at(entry.file);
        for (const FieldInfo& field : entry.kind->type().fields) {
            // Fields at their default are left out of the file, so a missing key means the field
            // was never really tested.
            EXPECT_NE(text.find("\"" + std::string(field.key) + "\": "), std::string::npos)
                << entry.file << " lacks " << field.key << ": the filler left it at its default";
        }
    }
    const auto loaded = ContentPack::Load(temp.Path() / "first");
    ASSERT_TRUE(loaded.pack) << loaded.report.errors[0].ToString();

    EXPECT_EQ(Dumps(*loaded.pack), Dumps(pack)) << "the same records, references included";
    ASSERT_TRUE(loaded.pack->Write(temp.Path() / "second").Ok());
    // Equal dumps show that the values survived; equal bytes also show that writing a loaded pack
    // changes nothing in the files.
    EXPECT_EQ(ReadTree(temp.Path() / "second"), ReadTree(temp.Path() / "first")) << "the same bytes";
}

TEST(ContentRoundTrip, OnlyChangedFieldsAreWrittenWithFloatsAsTheirShortestText) {
    ContentPack pack;
    auto& config = pack.Add<GlobalInfo>("global");
    config.gravity = 0.1f;
    config.musicVolume = 99;
    config._gameSpeed = Fix64(2);
    ContentReport report;
    // Only the three assigned fields appear. The fixed-point 2 is stored raw as 2 * 2^32 =
    // 8589934592, 0.1f as 0.1 without the digits of its binary rounding, and the whole number 99
    // keeps a decimal point.
    EXPECT_EQ(pack.Serialize(pack.Entries()[0], report), R"({
  "$type": "GlobalInfo",
  "$id": "global",
  "_gameSpeed": 8589934592,
  "gravity": 0.1,
  "musicVolume": 99.0
}
)");
}

// Hit boxes, hurt boxes and block areas share their shape fields; stored packs hold each with the
// keys it always had.
TEST(ContentRoundTrip, TheShapeRecordsKeepTheirStoredKeys) {
    struct Case {
        const RecordType& type;
        std::vector<std::string_view> keys;
    };
    const Case cases[] = {
        {RecordTypeOf<HitBox>(),
         {"defaultVisibility", "bodyPart", "type", "shape", "rect", "_rect", "followXBounds", "followYBounds", "radius",
          "_radius", "offSet", "_offSet", "collisionType", "position", "mappedPosition"}},
        {RecordTypeOf<HurtBox>(),
         {"bodyPart", "shape", "rect", "_rect", "followXBounds", "followYBounds", "radius", "_radius", "offSet",
          "_offSet"}},
        {RecordTypeOf<BlockArea>(),
         {"activeFramesBegin", "activeFramesEnds", "bodyPart", "shape", "rect", "_rect", "followXBounds",
          "followYBounds", "radius", "_radius", "offSet", "_offSet"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string_view> keys;
        for (const FieldInfo& field : c.type.fields) {
            keys.push_back(field.key);
        }
        // Comparing vectors pins the order as well as the names: HitBox, for example, has "type"
        // between "bodyPart" and "shape", where HurtBox has nothing.
        EXPECT_EQ(keys, c.keys) << c.type.name;
    }
}

} // namespace
} // namespace Korvo3D
