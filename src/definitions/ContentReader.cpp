/*
 * Turns the JSON text of an asset file into C++ objects, driven by run-time type descriptions.
 * ContentDocument::Parse builds the tree and refuses keys given twice, ReadHeader takes out kind
 * and id, and ReadRecord lets a Reader fill an existing object. Reader recurses from Record
 * through Value into nested records and lists, keeping the current JSON path for its messages. A
 * bad value is reported and its target keeps what it had, so one run can find many errors. A
 * RecordBudget shared between documents can stop the reading altogether.
 */
#include "definitions/ContentReader.h"

#include "definitions/ContentText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace Korvo3D {

using Json = nlohmann::json;

// Keeps the parsed tree between ReadHeader and ReadRecord, so a text is parsed once although its
// two halves are read at different times. The file name is the one put in messages.
struct ContentDocument::Impl {
    Json root;
    std::string file;
};

namespace {

// An enumeration with more values than this is reported without the list of its names, which keeps
// messages short.
constexpr std::size_t kMaxListedNames = 10;

// A short description of a JSON value for messages: the value itself when it is small.
std::string Describe(const Json& j) {
    switch (j.type()) {
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::string: {
        const auto& text = j.get_ref<const std::string&>();
        // Dumping puts the text in quotes and escapes control characters, so a string with a line
        // break still prints on one line.
        return text.size() <= 40 ? j.dump() : Json(text.substr(0, 40)).dump() + "...";
    }
    default:
        return j.dump();
    }
}

std::string QuoteNames(const std::vector<EnumValue>& values) {
    std::string names;
    for (const auto& value : values) {
        names += (names.empty() ? "" : ", ") + std::string(value.name);
    }
    return names;
}

// Lives for one ReadRecord call. It stores references to the file name, options and report, which
// must outlive it, and path_ follows the recursion down and up.
class Reader {
public:
    Reader(const std::string& file, const ReferenceResolver* resolver, const ReadOptions& options,
           ContentReport& report)
        : file_(file), resolver_(resolver), options_(options), report_(report) {}

    // Walks the keys of the JSON and not the fields of the type, so a field the file leaves out
    // keeps the value the object already has. nlohmann's default object is sorted by key, so
    // messages follow that order and not the order in the file.
    void Record(const Json& j, const RecordType& type, void* record, bool asAsset) {
        // The error was reported when the budget ran out; returning quietly avoids a flood of
        // further messages.
        if (Stopped()) {
            return;
        }
        if (!j.is_object()) {
            Error("expected an object (" + ContentText::WithArticle(type.name) + " record), got " + Describe(j));
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            // The header keys are skipped only at the top of an asset. Inside a nested record
            // "$id" is an unknown key like any other.
            if (asAsset && (key == "$type" || key == "$id")) {
                continue;
            }
            // Extends path_ while it is in scope, so that messages from the value below name this
            // key.
            Step step(path_, key);
            const int index = type.FindField(key);
            if (index < 0) {
                // Only a warning, so a file with an additional key still loads.
                report_.Warning(file_, Path(), "unknown key \"" + key + "\", ignored");
                continue;
            }
            const FieldInfo& field = type.fields[static_cast<std::size_t>(index)];
            Value(it.value(), *field.type, field.access->Get(record));
        }
        // Runs after the loop because it looks at the record as a whole. An empty result means no
        // fault; otherwise the error carries the path of the record, not that of a field.
        if (type.validateStoredForm != nullptr) {
            if (const std::string fault = type.validateStoredForm(record); !fault.empty()) {
                Error(fault);
            }
        }
    }

private:
    using Step = ContentText::JsonPath::Step;

    std::string Path() const { return path_.Text(); }
    void Error(std::string what) { report_.Error(file_, Path(), std::move(what)); }

    // The value pointer must refer to an object of exactly the C++ type that type.kind stands for;
    // every cast below depends on it. The cases differ on null: records, assets and resource paths
    // accept it as "none", while the others report it.
    void Value(const Json& j, const ValueType& type, void* value) {
        switch (type.kind) {
        case ValueKind::Bool:
            if (j.is_boolean()) {
                *static_cast<bool*>(value) = j.get<bool>();
            } else {
                Error("expected true or false, got " + Describe(j));
            }
            break;
        case ValueKind::Int:
            // The range check comes before the cast, so 2147483648 is reported instead of wrapping
            // to a negative int.
            if (const auto n = Integer(j, INT32_MIN, INT32_MAX)) {
                *static_cast<int*>(value) = static_cast<int>(*n);
            }
            break;
        case ValueKind::Int64:
            if (const auto n = Integer(j, INT64_MIN, INT64_MAX)) {
                *static_cast<std::int64_t*>(value) = *n;
            }
            break;
        case ValueKind::Float:
            // Reads as double first and compares with FLT_MAX, about 3.4e38, so 1e39 is an error.
            // Converting it to float unchecked would be undefined behaviour.
            if (const auto d = Number(j, static_cast<double>(FLT_MAX), "a float")) {
                *static_cast<float*>(value) = static_cast<float>(*d);
            }
            break;
        case ValueKind::Double:
            if (const auto d = Number(j, DBL_MAX, "a double")) {
                *static_cast<double*>(value) = *d;
            }
            break;
        case ValueKind::String:
            if (j.is_string()) {
                *static_cast<std::string*>(value) = j.get<std::string>();
            } else {
                Error("expected a string, got " + Describe(j));
            }
            break;
        case ValueKind::Fix64:
            // The file holds the raw 64-bit integer of the fixed-point number, not its decimal
            // value, so reading it involves no rounding.
            Raw(j, *static_cast<FPLibrary::Fix64*>(value));
            break;
        case ValueKind::Enum:
            Enumeration(j, type, value);
            break;
        case ValueKind::FPVector: {
            auto& v = *static_cast<FPLibrary::FPVector*>(value);
            RawComponents(j, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}});
            break;
        }
        case ValueKind::FPVector2: {
            auto& v = *static_cast<FPLibrary::FPVector2*>(value);
            RawComponents(j, {{"x", &v.x}, {"y", &v.y}});
            break;
        }
        case ValueKind::FPQuaternion: {
            auto& q = *static_cast<FPLibrary::FPQuaternion*>(value);
            RawComponents(j, {{"x", &q.x}, {"y", &q.y}, {"z", &q.z}, {"w", &q.w}});
            break;
        }
        case ValueKind::FPRect: {
            auto& r = *static_cast<FPLibrary::FPRect*>(value);
            RawComponents(j, {{"x", &r.x}, {"y", &r.y}, {"width", &r.width}, {"height", &r.height}});
            // Comes after all four components, which were written straight into the rectangle;
            // called earlier it would work from the old numbers.
            r.RefreshPoints();
            break;
        }
        case ValueKind::Vector2: {
            auto& v = *static_cast<Vector2*>(value);
            FloatComponents(j, {{"x", &v.x}, {"y", &v.y}});
            break;
        }
        case ValueKind::Vector3: {
            auto& v = *static_cast<Vector3*>(value);
            FloatComponents(j, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}});
            break;
        }
        case ValueKind::Quaternion: {
            auto& q = *static_cast<Quaternion*>(value);
            FloatComponents(j, {{"x", &q.x}, {"y", &q.y}, {"z", &q.z}, {"w", &q.w}});
            break;
        }
        case ValueKind::Color: {
            auto& c = *static_cast<Color*>(value);
            FloatComponents(j, {{"r", &c.r}, {"g", &c.g}, {"b", &c.b}, {"a", &c.a}});
            break;
        }
        case ValueKind::Rect: {
            auto& r = *static_cast<Rect*>(value);
            FloatComponents(j, {{"x", &r.x}, {"y", &r.y}, {"width", &r.width}, {"height", &r.height}});
            break;
        }
        case ValueKind::ResourceRef:
            if (j.is_string()) {
                // Only the path is stored; whether the resource exists is not looked at here.
                static_cast<ResourceRef*>(value)->path = j.get<std::string>();
            } else if (j.is_null()) {
                static_cast<ResourceRef*>(value)->path.clear();
            } else {
                Error("expected a resource path (a string) or null, got " + Describe(j));
            }
            break;
        case ValueKind::Record:
            NestedRecord(j, type, value);
            break;
        case ValueKind::Asset:
            AssetReference(j, type, value);
            break;
        case ValueKind::List:
            List(j, type, value);
            break;
        }
    }

    // An integer within [min, max]; a raw fixed-point value is an integer of the full 64-bit range.
    std::optional<std::int64_t> Integer(const Json& j, std::int64_t min, std::int64_t max, bool raw = false) {
        // Shared by the unsigned, signed and floating branches, so all three word the error alike
        // and name the limits.
        const auto outOfRange = [&] {
            Error(std::string(raw ? "raw fixed-point value" : "integer") + " out of range (" + std::to_string(min) +
                  " to " + std::to_string(max) + "), got " + Describe(j));
        };
        // The parser stores literals without a minus sign as unsigned. They are compared as
        // unsigned, because 9223372036854775808 would turn negative in a signed cast. The minimum
        // needs no test here, since each caller passes a negative one.
        if (j.is_number_unsigned()) {
            const auto n = j.get<std::uint64_t>();
            if (n > static_cast<std::uint64_t>(max)) {
                outOfRange();
                return std::nullopt;
            }
            return static_cast<std::int64_t>(n);
        }
        // Has to follow the unsigned test, because is_number_integer is also true for unsigned
        // numbers. From a parsed text only negative numbers arrive here.
        if (j.is_number_integer()) {
            const auto n = j.get<std::int64_t>();
            if (n < min || n > max) {
                outOfRange();
                return std::nullopt;
            }
            return n;
        }
        // The parser turns an integer too long for 64 bits into a double. The constant is 2 to the
        // power 63, so 99999999999999999999 is called out of range, while 1.5 and even 3.0 fall
        // through to "expected an integer".
        if (j.is_number_float() && std::fabs(j.get<double>()) >= 9223372036854775808.0) {
            outOfRange();
            return std::nullopt;
        }
        Error(std::string(raw ? "expected an integer (raw fixed-point value)" : "expected an integer") + ", got " +
              Describe(j));
        return std::nullopt;
    }

    // Accepts integers as well, so 5 reads as 5.0. The limit applies to the magnitude, so it
    // covers both signs; a tiny number such as 1e-60 passes and becomes 0 when the caller narrows
    // it to float.
    std::optional<double> Number(const Json& j, double largest, std::string_view what) {
        if (!j.is_number()) {
            Error("expected a number, got " + Describe(j));
            return std::nullopt;
        }
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > largest) {
            Error("number out of range for " + std::string(what) + ", got " + Describe(j));
            return std::nullopt;
        }
        return d;
    }

    // INT64_MIN to INT64_MAX is the full range of a raw value, so only numbers outside 64 bits and
    // non-integers are refused.
    void Raw(const Json& j, FPLibrary::Fix64& value) {
        if (const auto n = Integer(j, INT64_MIN, INT64_MAX, true)) {
            value = FPLibrary::Fix64::FromRaw(*n);
        }
    }

    // Values are given by name, matched exactly and with case; a number is refused even if it is a
    // valid value of the enumeration. An unknown name leaves the target unchanged.
    void Enumeration(const Json& j, const ValueType& type, void* value) {
        const bool listNames = type.enumValues.size() <= kMaxListedNames;
        const std::string names = listNames ? " (one of " + QuoteNames(type.enumValues) + ")" : "";
        if (!j.is_string()) {
            Error("expected the name of " + ContentText::WithArticle(type.typeName) + " value" + names + ", got " +
                  Describe(j));
            return;
        }
        const auto& name = j.get_ref<const std::string&>();
        for (const auto& entry : type.enumValues) {
            if (entry.name == name) {
                // The setter from the type description does the store, because the size of the
                // enumeration's C++ type is not known here.
                type.setEnum(value, entry.value);
                return;
            }
        }
        Error("unknown " + std::string(type.typeName) + " value " + Describe(j) + names);
    }

    // Pairs a JSON key with the member it fills, so one routine serves vectors, quaternions,
    // colours and rectangles of both number types.
    template <class C> struct Component {
        std::string_view name;
        C* target;
    };

    // An object with exactly the named components.
    template <class C, class ReadOne>
    void Components(const Json& j, std::initializer_list<Component<C>> components, ReadOne readOne) {
        if (!j.is_object()) {
            std::string names;
            for (const auto& c : components) {
                names += (names.empty() ? "" : ", ") + std::string(c.name);
            }
            Error("expected an object with " + names + ", got " + Describe(j));
            return;
        }
        // Every missing component gets its own error, and those present are still read, so {"x":
        // 1} for three components reports "y" and "z".
        for (const auto& c : components) {
            const auto it = j.find(c.name);
            if (it == j.end()) {
                Error("missing component \"" + std::string(c.name) + "\"");
                continue;
            }
            Step step(path_, c.name);
            readOne(*it, *c.target);
        }
        // With equal sizes the keys either match exactly or one is missing, and that has already
        // been reported. The slower search for unknown names therefore runs only when the counts
        // differ.
        if (j.size() != components.size()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                bool known = false;
                for (const auto& c : components) {
                    known = known || c.name == it.key();
                }
                if (!known) {
                    Step step(path_, it.key());
                    Error("unknown component \"" + it.key() + "\"");
                }
            }
        }
    }

    // The callback reports its own errors, and Components has already put the component's name on
    // the path.
    void RawComponents(const Json& j, std::initializer_list<Component<FPLibrary::Fix64>> components) {
        Components(j, components, [this](const Json& c, FPLibrary::Fix64& target) { Raw(c, target); });
    }

    void FloatComponents(const Json& j, std::initializer_list<Component<float>> components) {
        Components(j, components, [this](const Json& c, float& target) {
            if (const auto d = Number(c, static_cast<double>(FLT_MAX), "a float")) {
                target = static_cast<float>(*d);
            }
        });
    }

    // Null empties the field, a string names a record kept in a file of its own, and an object is
    // read in place. Which of the last two is allowed depends on the record type and on
    // inlineFileRecords.
    void NestedRecord(const Json& j, const ValueType& type, void* value) {
        const RecordType& recordType = type.record();
        if (j.is_null()) {
            type.recordReset(value);
            return;
        }
        if (recordType.isFileRecord && !options_.inlineFileRecords) {
            if (!j.is_string()) {
                Error("expected the id of " + ContentText::WithArticle(recordType.name) + " (a string) or null, got " +
                      Describe(j));
                return;
            }
            // Starts with the message for the case without a resolver; a resolver that fails
            // replaces it with its own reason.
            std::string error = "no pack to resolve ids in";
            auto shared = resolver_ != nullptr ? resolver_->FindFileRecord(j.get<std::string>(), recordType.name, error)
                                               : nullptr;
            if (shared) {
                // The field shares the object with the pack, so two fields naming the same id hold
                // the same record and not two copies.
                type.recordAssign(value, std::move(shared));
            } else {
                Error(error);
            }
            return;
        }
        if (!j.is_object()) {
            Error("expected an object (" + ContentText::WithArticle(recordType.name) + " record) or null, got " +
                  Describe(j));
            return;
        }
        // Both checks stand before recordMake, so nothing is allocated for a refused record. The
        // depth is tested first, so a record nested too deeply spends no budget.
        if (TooDeep() || (options_.budget != nullptr &&
                          !options_.budget->Spend(recordType.defaultRecords, file_, Path(), report_))) {
            return;
        }
        // Makes a new record and reads into it, so keys left out take the defaults of a new
        // record.
        Record(j, recordType, type.recordMake(value), false);
    }

    // Without a budget the reading is never cut short.
    bool Stopped() const { return options_.budget != nullptr && options_.budget->exhausted; }

    // Depth is that of the current path, where list indices count as well as keys: a record at
    // "/hits/3" is at depth 2. This also bounds how deeply Reader calls itself.
    bool TooDeep() {
        if (path_.Depth() < options_.limits.nesting) {
            return false;
        }
        Error("nested more than " + std::to_string(options_.limits.nesting) + " levels deep");
        return true;
    }

    // Stores only the address of the other asset, whose fields may not have been read yet. That is
    // what lets assets refer to each other in any order.
    void AssetReference(const Json& j, const ValueType& type, void* value) {
        if (j.is_null()) {
            type.assetSet(value, nullptr);
            return;
        }
        if (!j.is_string()) {
            Error("expected the id of " + ContentText::WithArticle(type.typeName) + " (a string) or null, got " +
                  Describe(j));
            return;
        }
        std::string error = "no pack to resolve ids in";
        void* asset = resolver_ != nullptr ? resolver_->FindAsset(j.get<std::string>(), type.typeName, error) : nullptr;
        if (asset != nullptr) {
            type.assetSet(value, asset);
        } else {
            Error(error);
        }
    }

    void List(const Json& j, const ValueType& type, void* value) {
        if (!j.is_array()) {
            Error("expected an array, got " + Describe(j));
            return;
        }
        // Tested before the resize, which would allocate all the entries at once.
        if (j.size() > options_.limits.listLength) {
            Error("a list of " + std::to_string(j.size()) + " entries; a list holds at most " +
                  std::to_string(options_.limits.listLength));
            return;
        }
        if (TooDeep()) {
            return;
        }
        // Emptied first so that each element starts as a fresh default. With only the second
        // resize, a default list of three read from two entries would read them over the old
        // elements, and omitted keys would keep old values.
        type.listResize(value, 0);
        type.listResize(value, j.size());
        // When the budget runs out halfway, the list keeps its full length and the remaining
        // elements stay default.
        for (std::size_t i = 0; i < j.size() && !Stopped(); ++i) {
            Step step(path_, i);
            Value(j[i], *type.element, type.listAt(value, i));
        }
    }

    // The members down to report_ belong to the caller; only path_ is the reader's own.
    const std::string& file_;
    const ReferenceResolver* resolver_;
    const ReadOptions& options_;
    ContentReport& report_;
    ContentText::JsonPath path_;
};

// Finds keys given twice in one object while a text is parsed (the parsed object keeps only the
// last one, so an authored value would silently be lost). Keys are compared by hash; the frames
// of finished objects and arrays are reused, so a parse allocates little beyond the first file.
class DuplicateKeys {
public:
    // Called by the parser for each event. The parser's depth argument is ignored because depth_
    // counts the open frames itself.
    bool operator()(int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start:
            // The new container is itself an element of the array around it, so that array is
            // counted before Push makes the new frame the innermost one.
            ElementStarts();
            Push(event == Json::parse_event_t::object_start);
            break;
        case Json::parse_event_t::key:
            Key(parsed.get_ref<const std::string&>());
            break;
        case Json::parse_event_t::value:
            ElementStarts();
            break;
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            // Only the count drops; the frame stays in frames_ with its buffers for the next
            // container at this depth.
            --depth_;
            break;
        }
        // False would tell the parser to drop the value, so duplicates are noted and the parse
        // goes on to find the rest.
        return true;
    }

    // JSON pointers of the second and later copies of each key.
    const std::vector<std::string>& Found() const { return found_; }

private:
    // One open object or array. The frames below depth_ together spell the path to the current
    // position.
    struct Frame {
        bool isObject = false;
        std::string key;                    // of an object: the current key
        std::vector<std::size_t> keyHashes; // of an object: every key so far
        std::size_t elements = 0;           // of an array: elements started so far
    };

    // Resets everything a reused frame carries except the key, which an object sets before it is
    // read.
    void Push(bool isObject) {
        if (depth_ == frames_.size()) {
            frames_.emplace_back();
        }
        Frame& frame = frames_[depth_++];
        frame.isObject = isObject;
        frame.keyHashes.clear();
        frame.elements = 0;
    }

    // Does nothing at the top level or inside an object, where the key and not a count gives the
    // position.
    void ElementStarts() {
        if (depth_ > 0 && !frames_[depth_ - 1].isObject) {
            ++frames_[depth_ - 1].elements;
        }
    }

    // Called with an object as the innermost frame, as the parser gives keys only inside objects.
    // The key is stored before the search because the path built below ends with it.
    void Key(const std::string& key) {
        Frame& frame = frames_[depth_ - 1];
        const std::size_t hash = std::hash<std::string>{}(key);
        frame.key.assign(key);
        if (std::find(frame.keyHashes.begin(), frame.keyHashes.end(), hash) != frame.keyHashes.end()) {
            std::string path;
            for (std::size_t i = 0; i < depth_; ++i) {
                const Frame& f = frames_[i];
                // The count includes the current element, so the index is one less. In {"hits":
                // [{"a": 1}, {"a": 1, "a": 2}]} the array has started two elements at the second
                // object, which gives "/hits/1/a".
                path += ContentText::PointerStep(f.isObject ? f.key : std::to_string(f.elements - 1));
            }
            found_.push_back(std::move(path));
        }
        frame.keyHashes.push_back(hash);
    }

    std::vector<Frame> frames_;
    // Number of containers open now; frames_ may be longer, because it keeps those already closed.
    std::size_t depth_ = 0;
    std::vector<std::string> found_;
};

// Reads a document only to find where it fails: the offset of the character the parser stopped
// after.
struct FailureOffset {
    // Stays empty when the text parses without a failure.
    std::optional<std::size_t> offset;

    // Each handler ignores its value and returns true, which tells the parser to go on.
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(Json::number_integer_t) { return true; }
    bool number_unsigned(Json::number_unsigned_t) { return true; }
    bool number_float(Json::number_float_t, const Json::string_t&) { return true; }
    bool string(Json::string_t&) { return true; }
    bool binary(Json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(Json::string_t&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        offset = position;
        // False ends the parse, so the offset is that of the first failure.
        return false;
    }
};

// "line L, column C" of the character at the offset, counted as the parser counts them.
std::string LineAndColumn(std::string_view text, std::size_t offset) {
    // The parser may stop past the last character when the text ends too early, so the offset is
    // held to the text's length.
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = lineStart == std::string_view::npos ? offset : offset - lineStart - 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann's message without its "[json.exception.parse_error.101] " prefix, split into where
// ("line 3, column 5") and what. A failure whose message names no place (a number beyond a
// double) is placed by reading the text again up to it.
std::pair<std::string, std::string> ParseFailure(const Json::exception& e, std::string_view document) {
    std::string text = e.what();
    // The prefix is removed only when the message really starts with it, so a message of another
    // form is kept whole.
    if (const auto end = text.find("] "); text.starts_with("[json.exception.") && end != std::string::npos) {
        text.erase(0, end + 2);
    }
    std::string where = ContentText::kRoot;
    const auto line = text.find("at line ");
    const auto reason = line == std::string::npos ? std::string::npos : text.find(": ", line);
    if (reason != std::string::npos) {
        where = text.substr(line + 3, reason - line - 3);
        text.erase(0, reason + 2);
    } else {
        FailureOffset failure;
        // The result is not needed, because the handler records the offset if the second reading
        // fails too. If it does not, the place stays the root.
        Json::sax_parse(document.begin(), document.end(), &failure);
        if (failure.offset) {
            where = LineAndColumn(document, *failure.offset);
        }
    }
    // The parser's message can quote bytes of the document, which need not be valid UTF-8.
    return {where, "invalid JSON: " + ContentText::EscapeInvalidUtf8(text)};
}

} // namespace

// Takes all n records or none. With 3 left, spending 3 succeeds and leaves 0, and a further 1
// fails. The failure is final and is reported once; later calls return false without a message.
bool RecordBudget::Spend(std::size_t n, const std::string& file, const std::string& path, ContentReport& report) {
    if (exhausted) {
        return false;
    }
    // Compared before subtracting, since an unsigned count would wrap to a huge number below zero.
    if (n > left) {
        exhausted = true;
        report.Error(file, path, "the pack makes more than " + std::to_string(total) + " records; reading stopped");
        return false;
    }
    left -= n;
    return true;
}

ContentDocument::ContentDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, because destroying the unique_ptr needs the full type.
ContentDocument::~ContentDocument() = default;

// Returns null when the text is not valid JSON or repeats a key, with the reasons in the report.
// The tree copies what it needs, so the text may go once the call returns.
std::unique_ptr<ContentDocument> ContentDocument::Parse(std::string_view text, std::string file,
                                                        ContentReport& report) {
    auto impl = std::make_unique<Impl>();
    impl->file = std::move(file);
    DuplicateKeys duplicates;
    try {
        impl->root =
            Json::parse(text.begin(), text.end(), [&duplicates](int depth, Json::parse_event_t event, Json& parsed) {
                // The lambda holds a reference because the parser takes its callback by value;
                // passing the object itself would fill a copy, and Found() here would stay empty.
                return duplicates(depth, event, parsed);
            });
    } catch (const Json::exception& e) {
        auto [where, what] = ParseFailure(e, text);
        report.Error(impl->file, std::move(where), std::move(what));
        return nullptr;
    }
    // Every repeated key is reported before the document is refused, so all of them can be
    // corrected at once.
    for (const std::string& path : duplicates.Found()) {
        report.Error(impl->file, path, "the key is given twice in one object");
    }
    if (!duplicates.Found().empty()) {
        return nullptr;
    }
    return std::unique_ptr<ContentDocument>(new ContentDocument(std::move(impl)));
}

const std::string& ContentDocument::File() const {
    return impl_->file;
}

// Checks only that both header keys are strings. Whether the kind exists and the id is well formed
// is left to the caller.
bool ContentDocument::ReadHeader(std::string& type, std::string& id, ContentReport& report) const {
    const Json& root = impl_->root;
    if (!root.is_object()) {
        report.Error(impl_->file, ContentText::kRoot, "expected an object (an asset), got " + Describe(root));
        return false;
    }
    bool ok = true;
    const auto readKey = [&](const char* key, std::string& out, const char* meaning) {
        const auto it = root.find(key);
        if (it == root.end()) {
            report.Error(impl_->file, ContentText::kRoot, std::string("missing \"") + key + "\" (" + meaning + ")");
            ok = false;
        } else if (!it->is_string()) {
            report.Error(impl_->file, ContentText::PointerStep(key), "expected a string, got " + Describe(*it));
            ok = false;
        } else {
            out = it->get<std::string>();
        }
    };
    // Both keys are read whatever the first gives, so a file lacking both gets two errors. An
    // output whose key fails is left unchanged.
    readKey("$type", type, "the kind of asset");
    readKey("$id", id, "the id other files refer to it by");
    return ok;
}

// The record must already exist and be of the described type. The tree is not changed, and success
// shows only in the report, which the caller has to check.
void ContentDocument::ReadRecord(const RecordType& type, void* record, const ReferenceResolver* resolver,
                                 const ReadOptions& options, bool asAsset, ContentReport& report) const {
    Reader reader(impl_->file, resolver, options, report);
    reader.Record(impl_->root, type, record, asAsset);
}

} // namespace Korvo3D
