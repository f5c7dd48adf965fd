// The defaults of new records: pinned to the table in docs/content-format.md, field by field
// through the record descriptions, so that the document and the code cannot drift apart.

#include "definitions/CharacterInfo.h"
#include "definitions/ContentTypes.h"
#include "definitions/ContentWriter.h"
#include "definitions/MoveInfo.h"
#include "definitions/RecordWalk.h"
#include "definitions/StanceInfo.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D::record_defaults_test {

using Json = nlohmann::json;

// The record types held by the roots, the roots included.
std::vector<const RecordType*> RecordTypesOf(const std::vector<const RecordType*>& roots) {
    std::vector<const RecordType*> types;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const RecordType&)> add = [&](const RecordType& record) {
        // Descriptions are compared by address, so each record type must have a single description
        // object.
        if (std::find(types.begin(), types.end(), &record) != types.end()) {
            return;
        }
        // Added before its fields are visited, so that a type which holds itself, directly or
        // through another, is found above and the recursion ends.
        types.push_back(&record);
        for (const FieldInfo& field : record.fields) {
            const ValueType* type = field.type;
            // Unwraps lists of lists down to the element. Only records held in place are followed
            // below; an asset field refers to a record elsewhere, whose type enters the result as
            // a root or through another field.
            while (type->kind == ValueKind::List) {
                type = type->element;
            }
            if (type->kind == ValueKind::Record) {
                add(type->record());
            }
        }
    };
    for (const RecordType* root : roots) {
        add(*root);
    }
    return types;
}

// Every record type a content pack can hold, from the kinds of asset down.
std::vector<const RecordType*> ContentRecordTypes() {
    std::vector<const RecordType*> roots;
    for (const AssetKind& kind : AssetKinds()) {
        roots.push_back(&kind.type());
    }
    return RecordTypesOf(roots);
}

// One row of the table of defaults in the content-format document.
struct DocumentedDefault {
    std::string record;
    // One row can give several fields of a record the same default; the value is kept as JSON text
    // until it is compared.
    std::vector<std::string> keys;
    std::string value;
};

std::string Unquoted(std::string_view cell) {
    // Takes the text between the first and the last backtick, so surrounding spaces go as well. A
    // cell with no backtick, or just one, comes back unchanged.
    const auto first = cell.find('`');
    const auto last = cell.rfind('`');
    return first == std::string_view::npos || first == last ? std::string(cell)
                                                            : std::string(cell.substr(first + 1, last - first - 1));
}

// The rows of the table under "## Construction defaults".
std::vector<DocumentedDefault> ReadDefaultsTable() {
    // A document that cannot be opened gives no rows, and the test that reads the table asserts
    // that there are some.
    std::ifstream document(std::string(KORVO_SOURCE_DIR) + "/docs/content-format.md");
    std::vector<DocumentedDefault> rows;
    bool inSection = false;
    for (std::string line; std::getline(document, line);) {
        if (line.starts_with("## ")) {
            // Any other heading of this level ends the section, so tables further down are not
            // read.
            inSection = line == "## Construction defaults";
        } else if (inSection && line.starts_with("| `")) {
            std::vector<std::string> cells;
            // Start stands on the space after a bar, and each cell ends at the next space and bar.
            // In "| `A` | `b` | `0` |" the first search from 1 finds 5, which gives the 3
            // characters from 2, and the next start is 7. The row must therefore end in a space
            // and a bar, and a bar after a space inside a value would split it.
            for (std::size_t start = 1, bar; (bar = line.find(" |", start)) != std::string::npos; start = bar + 2) {
                cells.push_back(line.substr(start + 1, bar - start - 1));
            }
            // A malformed row is reported and skipped, because the code below reads cells 0 to 2.
            if (cells.size() != 3) {
                ADD_FAILURE() << "a row of the defaults table without three cells: " << line;
                continue;
            }
            DocumentedDefault row{Unquoted(cells[0]), {}, Unquoted(cells[2])};
            // Splits the keys at the commas. Without a further comma the end is the size of the
            // cell, so the last key is still taken, and start then passes the end and stops the
            // loop. The space after a comma falls away in Unquoted.
            for (std::size_t start = 0; start < cells[1].size();) {
                const auto comma = std::min(cells[1].find(',', start), cells[1].size());
                row.keys.push_back(Unquoted(std::string_view(cells[1]).substr(start, comma - start)));
                start = comma + 1;
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

// The record as the writer writes it with every field, nested records inline.
Json Written(const RecordType& type, const void* record) {
    ContentReport report;
    const WriteOptions options{false, true, AssetReferences::Described};
    // The parse may throw here, unlike that of the documented values, so writer output that is not
    // JSON fails the test.
    return Json::parse(WriteRecordText(type, record, options, nullptr, nullptr, type.name, report));
}

// Fixed-point numbers are written as raw integers with 32 fraction bits, so 0.5 becomes
// 2147483648. Anything but a number passes through unchanged and shows up as a difference in the
// comparison.
Json RawOf(const Json& number) {
    return number.is_number() ? Json(FPLibrary::Fix64::FromDouble(number.get<double>()).RawValue()) : number;
}

// A documented value in the form the writer gives it: fixed-point numbers as raws, and a record
// as a new one with the fields the value lists.
Json AsWritten(const Json& value, const ValueType& type, const std::string& where) {
    switch (type.kind) {
    case ValueKind::Fix64:
        return RawOf(value);
    case ValueKind::FPVector:
    case ValueKind::FPVector2:
    case ValueKind::FPQuaternion:
    case ValueKind::FPRect: {
        // The components are converted in a copy and keep their names, so the result has the same
        // shape as the writer's object.
        Json raws = value;
        for (auto& component : raws) {
            component = RawOf(component);
        }
        return raws;
    }
    case ValueKind::List: {
        Json elements = Json::array();
        for (const Json& element : value) {
            elements.push_back(AsWritten(element, *type.element, where));
        }
        return elements;
    }
    case ValueKind::Record: {
        // Null means that the field holds no record, and it is compared as null.
        if (!value.is_object()) {
            return value;
        }
        const RecordType& record = type.record();
        // Starts from a new record and replaces only the listed fields, so {} stands for a record
        // with all its own defaults and the document need not repeat them. Nested values take the
        // same path, each by the type of its field.
        Json written = Written(record, record.create().get());
        for (const auto& [key, fieldValue] : value.items()) {
            const int field = record.FindField(key);
            if (field < 0) {
                // A misspelt key would otherwise just add a member to the expected value; the
                // failure names the record and the key.
                ADD_FAILURE() << where << ": " << record.name << " has no field \"" << key << "\"";
                continue;
            }
            written[key] = AsWritten(fieldValue, *record.fields[static_cast<std::size_t>(field)].type, where);
        }
        return written;
    }
    default:
        // Floats, integers, texts and enumeration names are compared just as the document gives
        // them.
        return value;
    }
}

// Decides whether a default may go without a row in the document: false, an empty text, a null, an
// empty list or zeros throughout.
bool IsZero(const Json& written, const ValueType& type) {
    switch (type.kind) {
    case ValueKind::Bool:
        return written == false;
    case ValueKind::String:
    case ValueKind::ResourceRef:
        return written == "" || written.is_null();
    case ValueKind::Enum:
        // Enumerations are written by name, so the zero value is found by its name. One that has
        // no value 0 can never pass and always needs a row.
        return std::any_of(type.enumValues.begin(), type.enumValues.end(),
                           [&](const EnumValue& e) { return e.value == 0 && written == e.name; });
    case ValueKind::Record:
    case ValueKind::Asset:
        // A field for which a new record makes a nested record is not zero, even if everything
        // inside is, so it has to be listed.
        return written.is_null();
    case ValueKind::List:
        return written.empty();
    default:
        // Numbers, and vectors, colours and rectangles of them.
        return written.is_object() ? std::all_of(written.begin(), written.end(), [](const Json& c) { return c == 0; })
                                   : written == 0;
    }
}

// Works in both directions. First each row must name an existing field, once; then each field of a
// new record must equal its row or, without one, be zero. A new field with a nonzero default fails
// until the document lists it.
TEST(RecordDefaults, EveryDefaultIsTheOneTheContentFormatDocumentLists) {
    const auto rows = ReadDefaultsTable();
    ASSERT_FALSE(rows.empty()) << "docs/content-format.md has no table under \"## Construction defaults\"";
    const auto types = ContentRecordTypes();
    std::map<std::pair<std::string, std::string>, std::string> documented;
    for (const DocumentedDefault& row : rows) {
        const auto type =
            std::find_if(types.begin(), types.end(), [&](const RecordType* t) { return t->name == row.record; });
        for (const std::string& key : row.keys) {
            // The first half guards the second: an unknown record name leaves type at the end,
            // which must not be dereferenced.
            EXPECT_TRUE(type != types.end() && (*type)->FindField(key) >= 0)
                << row.record << "." << key << ": the document lists a field that no record of a pack has";
            // When a field is listed twice, emplace keeps the first value and reports the second
            // as a failure.
            EXPECT_TRUE(documented.emplace(std::pair(row.record, key), row.value).second)
                << row.record << "." << key << ": listed twice";
        }
    }
    for (const RecordType* type : types) {
        const auto record = type->create();
        const Json written = Written(*type, record.get());
        for (const FieldInfo& field : type->fields) {
            const std::string where = std::string(type->name) + "." + std::string(field.key);
            const Json& actual = written.at(std::string(field.key));
            const auto listed = documented.find({std::string(type->name), std::string(field.key)});
            if (listed == documented.end()) {
                EXPECT_TRUE(IsZero(actual, *field.type))
                    << where << ": a new record holds " << actual.dump() << ", which the document does not list";
                continue;
            }
            // With exceptions turned off, text that is not JSON gives a discarded value, which
            // lets the next line fail with the field's name.
            const Json value = Json::parse(listed->second, nullptr, false);
            ASSERT_FALSE(value.is_discarded()) << where << ": the document's value is not JSON: " << listed->second;
            // Both sides are in the writer's form: 0.5 documented for a fixed-point field is
            // compared as 2147483648.
            EXPECT_EQ(actual, AsWritten(value, *field.type, where))
                << where << ": the document says " << listed->second;
        }
    }
}

// Records that a new record makes for its fields are its own, one per field: two fields sharing
// one would change together.
TEST(RecordDefaults, NestedRecordsOfANewRecordAreEachItsOwn) {
    for (const RecordType* type : ContentRecordTypes()) {
        const auto record = type->create();
        // A new set for each type, because once a record is freed its addresses may be used again
        // by the next one.
        std::set<const void*> seen;
        WalkRecords(*type, record.get(), [&](const RecordType& nested, const void* held, const std::string& path) {
            // The insertion fails when an address has been met before, that is, when two fields
            // hold the same object.
            EXPECT_TRUE(seen.insert(held).second)
                << type->name << path << ": the " << nested.name << " of another field";
        });
    }
}

// The fixed-point twins of the records of characters, moves and stances start equal to their
// floats (a few twins of the configuration's options start at 0; the table above shows them),
// the rectangles' cached corners agree with them, and no key is listed twice.
TEST(RecordDefaults, FixedPointTwinsStartEqualToTheirFloatsAndKeysAreUnique) {
    const auto types =
        RecordTypesOf({&RecordTypeOf<CharacterInfo>(), &RecordTypeOf<MoveInfo>(), &RecordTypeOf<StanceInfo>()});
    for (const RecordType* type : types) {
        const auto record = type->create();
        const Json written = Written(*type, record.get());
        for (const TwinFields& twin : type->twins) {
            const FieldInfo& fixed = type->fields[twin.fixedField];
            const Json& raws = written.at(std::string(fixed.key));
            const Json& floats = written.at(std::string(type->fields[twin.floatField].key));
            const auto value = [](const Json& raw) {
                // Divides by 2 to the power of 32, the scale of the raws, so 4294967296 reads as
                // 1.0.
                return static_cast<double>(raw.get<std::int64_t>()) / 4294967296.0;
            };
            if (floats.is_number()) {
                // Compared with a tolerance, because a float and a fixed-point number round the
                // same decimal differently.
                EXPECT_NEAR(value(raws), floats.get<double>(), 1e-6) << type->name << "." << fixed.key;
                continue;
            }
            // Vectors are compared component by component under the same names; a component that
            // the fixed twin lacks makes at() throw and fails the test.
            for (const auto& [component, number] : floats.items()) {
                EXPECT_NEAR(value(raws.at(component)), number.get<double>(), 1e-6)
                    << type->name << "." << fixed.key << "." << component;
            }
        }
        for (const FieldInfo& field : type->fields) {
            if (field.type->kind == ValueKind::FPRect) {
                // The cast is valid only because the kind was checked first; Get gives the field's
                // untyped address inside the record.
                const auto& rect = *static_cast<const FPLibrary::FPRect*>(field.access->Get(record.get()));
                // The corner is stored beside the position and size, so code that changes those
                // has to refresh it. A rectangle at (1, 3) of size 2 by 4 must hold (3, 7, 0).
                EXPECT_EQ(rect.bottomRight, FPLibrary::FPVector(rect.x + rect.width, rect.y + rect.height, 0))
                    << type->name << "." << field.key << ": the cached corners";
            }
        }
        // Only neighbours are compared, so this relies on keyOrder placing equal keys side by
        // side. Starting at 1 leaves nothing to compare for a record with fewer than two fields.
        for (std::size_t i = 1; i < type->keyOrder.size(); ++i) {
            EXPECT_NE(type->fields[type->keyOrder[i - 1]].key, type->fields[type->keyOrder[i]].key)
                << type->name << ": a key listed twice";
        }
    }
}

} // namespace Korvo3D::record_defaults_test
