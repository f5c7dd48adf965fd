/*
 * Turns a record into JSON text in two stages: Writer walks the record's field list and builds an
 * ordered JSON tree, then Print lays that tree out as text. Ordered JSON keeps keys in the order
 * they were inserted, which is what makes the output follow the field list. A fault does not stop
 * the walk: it goes to the report with the path of the value and leaves a null in the tree. Text
 * therefore comes back even after errors, and a caller has to look at the report before using it.
 */
#include "definitions/ContentWriter.h"

#include "definitions/ContentText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

namespace Korvo3D {

using OrderedJson = nlohmann::ordered_json;

namespace {

// Counted in bytes for a container printed on one line plus its indentation; the key before it and
// the comma after it are not included.
constexpr std::size_t kLineWidth = 100;

// The shortest text that reads back as the same float, as a JSON number ("0.37", not
// "0.3700000047683716"). Integral values keep a fraction ("99.0") so that they never look like raws.
OrderedJson FloatNumber(float value) {
    // Widening 0.37f straight to double would print the long tail. Parsing the short text instead
    // gives the double nearest to 0.37, which the JSON library prints as 0.37 again. Expects a
    // finite value; Float turns the others away first.
    const std::string text = ContentText::ShortestFloat(value);
    double number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return OrderedJson(number);
}

// Holds the state of one walk: path_ says where the walk is, open_ which records enclose it.
// Record, Value and NestedRecord call each other down the tree and share both.
class Writer {
public:
    // Options, report and the characters behind file are referred to, not copied, so they must
    // outlive the writer.
    Writer(const WriteOptions& options, const ReferenceNamer* namer, std::string_view file, ContentReport& report)
        : options_(options), namer_(namer), file_(file), report_(report) {}

    // open_ contains only the records around the current one, because each is removed when
    // finished. An object shared by two siblings is thus written twice, while one that leads back
    // to itself is refused before the recursion becomes endless.
    OrderedJson Record(const RecordType& type, const void* record) {
        if (std::find(open_.begin(), open_.end(), record) != open_.end()) {
            Error(ContentText::WithArticle(type.name) + " record that contains itself cannot be written");
            return nullptr;
        }
        open_.push_back(record);
        OrderedJson object = OrderedJson::object();
        for (std::size_t i = 0; i < type.fields.size(); ++i) {
            const FieldInfo& field = type.fields[i];
            // Has to exist before Value runs, so that a fault inside the value is reported under
            // this field's key.
            Step step(path_, field.key);
            OrderedJson value = Value(*field.type, field.access->Get(record));
            // Compares the written JSON, not the memory. A nested record that is present but holds
            // only defaults becomes {} and so still differs from the null of an unset one. As a
            // left-out field stands for its construction default, changing a default in a record
            // changes what existing files mean.
            if (options_.onlyChangedFields && value == DefaultField(type, i)) {
                continue;
            }
            object[std::string(field.key)] = std::move(value);
        }
        open_.pop_back();
        return object;
    }

private:
    using Step = ContentText::JsonPath::Step;

    void Error(std::string what) { report_.Error(std::string(file_), path_.Text(), std::move(what)); }

    // The JSON of a field of a default-constructed record, written the same way as the values it
    // is compared with; computed once per record type and thread.
    const OrderedJson& DefaultField(const RecordType& type, std::size_t field) {
        // Keyed by the address of the RecordType, so type descriptions must stay in place while
        // the thread runs. Being per thread, the cache needs no lock.
        thread_local std::unordered_map<const RecordType*, std::vector<OrderedJson>> defaults;
        auto found = defaults.find(&type);
        if (found == defaults.end()) {
            const std::shared_ptr<void> instance = type.create();
            // There is no namer for the default instance, so assets are Described: a default that
            // points to an asset gives a placeholder, not an error. Faults of the default go to a
            // report of their own because they say nothing about the record being written.
            const WriteOptions options{true, options_.inlineFileRecords, AssetReferences::Described};
            ContentReport ignored;
            Writer writer(options, nullptr, file_, ignored);
            std::vector<OrderedJson> values;
            for (const FieldInfo& f : type.fields) {
                values.push_back(writer.Value(*f.type, f.access->Get(instance.get())));
            }
            // Writing nested records in the loop may have added entries and invalidated the
            // earlier iterator, so found is taken anew. References to stored vectors survive such
            // growth, which lets a caller keep the returned one.
            found = defaults.emplace(&type, std::move(values)).first;
        }
        return found->second[field];
    }

    // Picks the C++ type from type.kind alone and casts without a check, so value must point to
    // exactly the type that the kind stands for. Null is the result for an unset pointer and also
    // for a reported fault.
    OrderedJson Value(const ValueType& type, const void* value) {
        switch (type.kind) {
        case ValueKind::Bool:
            return *static_cast<const bool*>(value);
        case ValueKind::Int:
            return *static_cast<const int*>(value);
        case ValueKind::Int64:
            return *static_cast<const std::int64_t*>(value);
        case ValueKind::Float:
            return Float(*static_cast<const float*>(value));
        case ValueKind::Double: {
            const double d = *static_cast<const double*>(value);
            if (!std::isfinite(d)) {
                Error("a number that is not finite cannot be written");
                return nullptr;
            }
            return d;
        }
        case ValueKind::String:
            return Text(*static_cast<const std::string*>(value));
        case ValueKind::Fix64:
            // The raw integer is exact, so fixed-point values are not rounded on their way through
            // a file.
            return static_cast<const FPLibrary::Fix64*>(value)->RawValue();
        case ValueKind::Enum:
            return Enumeration(type, value);
        case ValueKind::FPVector: {
            const auto& v = *static_cast<const FPLibrary::FPVector*>(value);
            // The JSON library takes a braced list of pairs that each start with a string as an
            // object, not as an array; the order here is the key order in the file.
            return {{"x", v.x.RawValue()}, {"y", v.y.RawValue()}, {"z", v.z.RawValue()}};
        }
        case ValueKind::FPVector2: {
            const auto& v = *static_cast<const FPLibrary::FPVector2*>(value);
            return {{"x", v.x.RawValue()}, {"y", v.y.RawValue()}};
        }
        case ValueKind::FPQuaternion: {
            const auto& q = *static_cast<const FPLibrary::FPQuaternion*>(value);
            return {{"x", q.x.RawValue()}, {"y", q.y.RawValue()}, {"z", q.z.RawValue()}, {"w", q.w.RawValue()}};
        }
        case ValueKind::FPRect: {
            const auto& r = *static_cast<const FPLibrary::FPRect*>(value);
            return {{"x", r.x.RawValue()},
                    {"y", r.y.RawValue()},
                    {"width", r.width.RawValue()},
                    {"height", r.height.RawValue()}};
        }
        case ValueKind::Vector2: {
            const auto& v = *static_cast<const Vector2*>(value);
            return {{"x", Float(v.x)}, {"y", Float(v.y)}};
        }
        case ValueKind::Vector3: {
            const auto& v = *static_cast<const Vector3*>(value);
            return {{"x", Float(v.x)}, {"y", Float(v.y)}, {"z", Float(v.z)}};
        }
        case ValueKind::Quaternion: {
            const auto& q = *static_cast<const Quaternion*>(value);
            return {{"x", Float(q.x)}, {"y", Float(q.y)}, {"z", Float(q.z)}, {"w", Float(q.w)}};
        }
        case ValueKind::Color: {
            const auto& c = *static_cast<const Color*>(value);
            return {{"r", Float(c.r)}, {"g", Float(c.g)}, {"b", Float(c.b)}, {"a", Float(c.a)}};
        }
        case ValueKind::Rect: {
            const auto& r = *static_cast<const Rect*>(value);
            return {{"x", Float(r.x)}, {"y", Float(r.y)}, {"width", Float(r.width)}, {"height", Float(r.height)}};
        }
        case ValueKind::ResourceRef:
            return Text(static_cast<const ResourceRef*>(value)->path);
        case ValueKind::Record:
            return NestedRecord(type, value);
        case ValueKind::Asset:
            return AssetReference(type, value);
        // Trimming does not drop elements: one changed element writes the whole list, though
        // record elements still leave out their own default fields.
        case ValueKind::List: {
            OrderedJson array = OrderedJson::array();
            // listAt wants a mutable list; the elements are only read here.
            auto* list = const_cast<void*>(value);
            const std::size_t size = type.listSize(value);
            for (std::size_t i = 0; i < size; ++i) {
                Step step(path_, i);
                array.push_back(Value(*type.element, type.listAt(list, i)));
            }
            return array;
        }
        }
        // Reached by a kind without a case above. It adds no error, so a new ValueKind needs its
        // own case.
        return nullptr;
    }

    OrderedJson Float(float value) {
        // JSON has no infinity or NaN, and the library would print null for them without a word;
        // the check turns that into a reported fault.
        if (!std::isfinite(value)) {
            Error("a number that is not finite cannot be written");
            return nullptr;
        }
        return FloatNumber(value);
    }

    OrderedJson Text(const std::string& text) {
        // The library throws when it prints invalid UTF-8. Testing here keeps Print from failing
        // later, when the path of the string is no longer known.
        if (!ContentText::IsValidUtf8(text)) {
            Error("a string that is not valid UTF-8 cannot be written");
            return nullptr;
        }
        return text;
    }

    OrderedJson Enumeration(const ValueType& type, const void* value) {
        const std::int64_t number = type.getEnum(value);
        // If two names share a value, the first one listed is written.
        for (const auto& entry : type.enumValues) {
            if (entry.value == number) {
                return std::string(entry.name);
            }
        }
        Error("the " + std::string(type.typeName) + " value " + std::to_string(number) + " has no name");
        return nullptr;
    }

    OrderedJson NestedRecord(const ValueType& type, const void* value) {
        // Null means an unset record and is written as null without an error.
        const void* record = type.recordGet(value);
        if (record == nullptr) {
            return nullptr;
        }
        const RecordType& recordType = type.record();
        // Records with files of their own become an id here, which also ends the descent; with
        // inlineFileRecords their contents are written in place.
        if (recordType.isFileRecord && !options_.inlineFileRecords) {
            return Reference(record, recordType.name);
        }
        return Record(recordType, record);
    }

    OrderedJson AssetReference(const ValueType& type, const void* value) {
        const void* asset = type.assetGet(value);
        // Tested before the policy, so an unset reference is fine even when assets are Refused.
        if (asset == nullptr) {
            return nullptr;
        }
        switch (options_.assets) {
        case AssetReferences::ById:
            return Reference(asset, type.typeName);
        case AssetReferences::Described: {
            const auto id = namer_ != nullptr ? namer_->IdOf(asset) : std::nullopt;
            return id ? *id : std::string("<").append(type.typeName).append(">");
        }
        case AssetReferences::Refused:
            Error("a reference to an authored asset (" + std::string(type.typeName) + ") cannot be serialised");
            return nullptr;
        }
        return nullptr;
    }

    OrderedJson Reference(const void* object, std::string_view typeName) {
        // Without a namer no object has an id, so every reference that gets here is an error.
        const auto id = namer_ != nullptr ? namer_->IdOf(object) : std::nullopt;
        if (!id) {
            Error("refers to " + ContentText::WithArticle(typeName) + " that is not in the pack");
            return nullptr;
        }
        return *id;
    }

    const WriteOptions& options_;
    const ReferenceNamer* namer_;
    std::string_view file_;
    ContentReport& report_;
    // Lengthened by the Step objects on the call stack, so its text fits only while the value is
    // being written.
    ContentText::JsonPath path_;
    std::vector<const void*> open_; // records being written, to refuse cycles
};

// Empty arrays and objects count as scalars, so they print as [] or {} and never open a block.
bool IsScalar(const OrderedJson& j) {
    return !j.is_structured() || j.empty();
}

std::string ScalarText(const OrderedJson& j) {
    if (j.is_array()) {
        return "[]";
    }
    if (j.is_object()) {
        return "{}";
    }
    return j.dump();
}

// Short arrays and objects of scalars stay on one line; everything else (and a whole file) gets
// one entry per line, indented by two spaces.
void Print(const OrderedJson& j, std::size_t indent, std::string& out, bool inlineAllowed = true) {
    if (IsScalar(j)) {
        out += ScalarText(j);
        return;
    }
    const bool isObject = j.is_object();
    const char open = isObject ? '{' : '[';
    const char close = isObject ? '}' : ']';
    // Looks one level down only: [[1, 2]] is split at the outer array, while the inner [1, 2] may
    // stay on one line.
    if (inlineAllowed && std::all_of(j.begin(), j.end(), IsScalar)) {
        std::string line(1, open);
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            line += first ? "" : ", ";
            first = false;
            if (isObject) {
                // Dumping the key as a JSON string adds the quotes and any escapes it needs.
                line += OrderedJson(it.key()).dump() + ": ";
            }
            line += ScalarText(*it);
        }
        line += close;
        // For example, {"x": 1, "y": 2} has 16 bytes: at indent 84 it makes exactly 100 and stays
        // on one line, at indent 86 it is split.
        if (indent + line.size() <= kLineWidth) {
            out += line;
            return;
        }
    }
    const std::string inner(indent + 2, ' ');
    out += open;
    out += '\n';
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) {
            out += ",\n";
        }
        first = false;
        out += inner;
        if (isObject) {
            out += OrderedJson(it.key()).dump() + ": ";
        }
        // inlineAllowed returns to true for the children, so only the outermost container can be
        // forced open.
        Print(*it, indent + 2, out);
    }
    out += '\n';
    out += std::string(indent, ' ');
    out += close;
}

} // namespace

// Writes the fields first, then builds the root so that "$type" and "$id" come before them.
// Without a header the root holds the fields alone.
std::string WriteRecordText(const RecordType& type, const void* record, const WriteOptions& options,
                            const ReferenceNamer* namer, const AssetHeader* header, std::string_view file,
                            ContentReport& report) {
    Writer writer(options, namer, file, report);
    OrderedJson fields = writer.Record(type, record);
    OrderedJson root = OrderedJson::object();
    if (header != nullptr) {
        root["$type"] = std::string(header->type);
        root["$id"] = std::string(header->id);
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        root[it.key()] = std::move(*it);
    }
    std::string text;
    // The false puts even a short record on several lines. A root with no entries at all still
    // prints as {}, since Print handles empty containers first.
    Print(root, 0, text, false);
    text += '\n';
    return text;
}

} // namespace Korvo3D
