/*
 * Converts skeletons, clips and bakes between JSON text and their structs, in both directions.
 * Reading goes through ReadDocument, which parses the text and hands the document, a Reader and a
 * fresh value to the function for that kind of file. Those functions put a fallback in place of a
 * wrong field and carry on, so one pass can collect many problems; a single problem makes the
 * whole result a failure, and the half-filled value is dropped. Writing builds an ordered JSON
 * document and lays it out through Text. Skeletons and clips are written as decimals picked to
 * read back to the same Fix64, bakes as the raw integers themselves.
 */
#include "animation/AnimationFormat.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>

namespace Korvo3D {

using FPLibrary::Fix64;
using FPLibrary::FPQuaternion;
using FPLibrary::FPVector;
// Ordered, so that messages and written files follow the order of the source.
using Json = nlohmann::ordered_json;

namespace {

// Distances and angles stay well inside the Fix64 range, and so do the squared lengths that
// posing and the simulation's distance tests form from them.
constexpr double kMaxCoordinate = 10000;
// In seconds. The lower bound is still well above zero as a Fix64 (a raw of 4294967), so a clip
// that reads without errors meets AnimationClip's rule that its length is greater than zero.
constexpr double kMinClipLength = 0.001;
// Also the upper bound for key times when the clip's own length could not be read.
constexpr double kMaxClipLength = 600;
// Shared by clips and bakes, so a bake cannot carry a rate that a clip file would be refused for.
constexpr int64_t kMaxFrameRate = 240;
// Hand-written quaternions ([0, 0.7071, 0, 0.7071]) are accepted and normalised; anything
// further from unit length is more likely a mistake than a rotation.
constexpr double kQuaternionTolerance = 0.01;
// A quaternion this close to unit length is kept as it is: normalising it again could move its
// last bits, and written files must read back to the same raws.
constexpr Fix64 kUnitTolerance = Fix64::FromRaw(int64_t{1} << 12);
// WriteBake stamps both values on a bake and ReadBakeDocument compares them. The version is that
// of the file layout; a change in what the baker computes is counted by
// AnimationBaker::kBakerVersion instead.
constexpr const char* kBakeFormat = "korvo-animation-bake";
constexpr int64_t kBakeVersion = 1;
// Containers whose one-line form fits are written on one line.
constexpr size_t kLineWidth = 100;

// Stands in for a bone rotation that cannot be read, and is the value at which BoneJson leaves the
// rotation out.
const FPQuaternion kIdentity = FPQuaternion::identity;

// Whole numbers are printed without a fraction, so a limit reads "10000" and not "10000.0". The
// 1e15 bound keeps the cast inside the range of long long.
std::string NumberText(double value) {
    if (value == std::floor(value) && std::abs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    return Json(value).dump();
}

// What a wrong value was, for messages: scalars as written (long strings cut), containers by kind.
std::string Describe(const Json& value) {
    // Containers are named by kind because their dumped text could be as long as the file.
    if (value.is_object()) {
        return "an object";
    }
    if (value.is_array()) {
        return "an array of " + std::to_string(value.size()) + (value.size() == 1 ? " value" : " values");
    }
    std::string text = value.dump();
    constexpr size_t kMaxText = 40;
    if (text.size() > kMaxText) {
        size_t cut = kMaxText;
        // text[cut] is the first byte to be dropped. While it is a continuation byte (10xxxxxx)
        // the cut would fall inside a character, so it moves back. With a three-byte character at
        // bytes 39 to 41, text[40] is a continuation byte, cut becomes 39 where the character
        // starts, and 39 bytes are kept.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut; // never split a UTF-8 sequence
        }
        text = text.substr(0, cut) + "...";
    }
    return text;
}

// Dumping through JSON adds the quotes and also escapes quotes and line breaks inside the name, so
// a message stays on one line.
std::string Quoted(std::string_view text) {
    return Json(std::string(text)).dump();
}

// Extends a JSON pointer by one step. The root is the empty string, so Child("", "name") gives
// "/name"; a key is escaped first, so "a/b" under "/bodyParts" gives "/bodyParts/a~1b" and cannot
// be taken for two steps.
std::string Child(const std::string& at, std::string_view key) {
    return at + "/" + AnimationFormat::PointerToken(key);
}
std::string Child(const std::string& at, size_t index) {
    return at + "/" + std::to_string(index);
}

// The accepted names, joined for an error message. Enum{} serves to pick the EnumNames overload of
// the type, so a new enum needs such an overload before it can be used here, in EnumName or in
// EnumValue.
template <class Enum> std::string EnumList() {
    std::string list;
    for (const auto& [value, name] : EnumNames(Enum{})) {
        list += (list.empty() ? "" : ", ") + std::string(name);
    }
    return list;
}

// The inverse of Reader::EnumValue for listed values. A value without a name comes out as its
// number, which keeps messages readable, but EnumValue accepts listed names only.
template <class Enum> std::string EnumName(Enum value) {
    for (const auto& [candidate, name] : EnumNames(Enum{})) {
        if (candidate == value) {
            return std::string(name);
        }
    }
    return std::to_string(static_cast<int>(value));
}

// Whether a document must have a field: a missing required field is a problem of the document.
enum class Presence { Required, Optional };

// Walks a parsed document, checking each value before it is read and collecting every problem
// as "<file>: <json pointer>: <what>".
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Problems in the order they were found. ReadDocument returns success only while this is
    // empty, which is why the functions below may store fallbacks after a failed check: the value
    // holding them is never handed out.
    std::vector<std::string> errors;

    // With file "walk.json" and `at` "/bones/2/parent" the entry starts "walk.json:
    // /bones/2/parent: ". The root's pointer is empty and would leave a gap in the message, hence
    // "(root)".
    void Fail(const std::string& at, const std::string& what) {
        errors.push_back(file_ + ": " + (at.empty() ? std::string("(root)") : at) + ": " + what);
    }
    void Expected(const std::string& at, const std::string& what, const Json& got) {
        Fail(at, "expected " + what + ", got " + Describe(got));
    }

    // An object whose keys are all among `known`; unknown keys are reported (they are typos
    // far more often than anything else).
    bool Object(const Json& value, const std::string& at, std::initializer_list<std::string_view> known) {
        if (!value.is_object()) {
            Expected(at, "an object", value);
            return false;
        }
        // Unknown keys do not change the result: true only says that the value is an object. The
        // caller therefore still reads the known fields and reports their problems in the same
        // pass.
        for (const auto& item : value.items()) {
            if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
                Fail(Child(at, item.key()), "unknown key");
            }
        }
        return true;
    }

    bool Array(const Json& value, const std::string& at) {
        if (!value.is_array()) {
            Expected(at, "an array", value);
            return false;
        }
        return true;
    }

    // object[key], or null when absent; a missing required key is reported.
    const Json* Field(const Json& object, const std::string& at, const char* key, Presence presence) {
        const auto found = object.find(key);
        if (found == object.end()) {
            if (presence == Presence::Required) {
                Fail(at, "missing " + Quoted(key));
            }
            return nullptr;
        }
        // The pointer refers into the document, so it must not outlive it. A key present with the
        // value null is not absent: it gives a non-null pointer, and the type check that follows
        // reports it.
        return &*found;
    }

    // Both bounds are inclusive, and a JSON integer counts as a number too. On failure the problem
    // is already recorded, so callers only choose a fallback.
    std::optional<double> Number(const Json& value, const std::string& at, double min, double max) {
        if (!value.is_number()) {
            Expected(at, "a number", value);
            return std::nullopt;
        }
        const double number = value.get<double>();
        // Written as "not inside the range" so that a NaN, for which both comparisons are false,
        // would be refused as well.
        if (!(number >= min && number <= max)) {
            Expected(at, "a number from " + NumberText(min) + " to " + NumberText(max), value);
            return std::nullopt;
        }
        return number;
    }

    // The range is checked on the double, before the conversion, so FromDouble is only given
    // values within the caller's bounds.
    std::optional<Fix64> Decimal(const Json& value, const std::string& at, double min, double max) {
        const auto number = Number(value, at, min, max);
        return number ? std::optional(Fix64::FromDouble(*number)) : std::nullopt;
    }

    std::optional<int64_t> Integer(const Json& value, const std::string& at, int64_t min, int64_t max) {
        // nlohmann counts unsigned values as integers too, and get<int64_t> would turn one above
        // the int64_t maximum into a negative number. So 9223372036854775808 is refused here,
        // before the range check could be misled. A number written with a fraction, such as 2.0,
        // is stored as a double and refused as well.
        const bool fits = value.is_number_integer() &&
                          !(value.is_number_unsigned() &&
                            value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()));
        if (!fits) {
            Expected(at, "an integer", value);
            return std::nullopt;
        }
        const int64_t number = value.get<int64_t>();
        if (number < min || number > max) {
            Expected(at, "an integer from " + std::to_string(min) + " to " + std::to_string(max), value);
            return std::nullopt;
        }
        return number;
    }

    // Accepts the full int64_t range, since each 64-bit pattern is a Fix64. Integers keep bake
    // values free of decimal rounding.
    std::optional<Fix64> Raw(const Json& value, const std::string& at) {
        const auto raw = Integer(value, at, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
        return raw ? std::optional(Fix64::FromRaw(*raw)) : std::nullopt;
    }

    std::optional<bool> Bool(const Json& value, const std::string& at) {
        if (!value.is_boolean()) {
            Expected(at, "true or false", value);
            return std::nullopt;
        }
        return value.get<bool>();
    }

    // Unlike Name, this accepts an empty string. Bakes need that: the AnimationBaker::Bake
    // overload without file bytes leaves inputHash empty.
    std::optional<std::string> String(const Json& value, const std::string& at) {
        if (!value.is_string()) {
            Expected(at, "a string", value);
            return std::nullopt;
        }
        return value.get<std::string>();
    }

    std::optional<std::string> Name(const Json& value, const std::string& at) {
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
            Expected(at, "a name", value);
            return std::nullopt;
        }
        return value.get<std::string>();
    }

    // Names are compared exactly, including case. A value that is not a string and a string that
    // is not a listed name get the same message, built from the caller's `what`.
    template <class Enum>
    std::optional<Enum> EnumValue(const Json& value, const std::string& at, const std::string& what) {
        if (value.is_string()) {
            for (const auto& [candidate, name] : EnumNames(Enum{})) {
                if (name == value.get_ref<const std::string&>()) {
                    return candidate;
                }
            }
        }
        Expected(at, what, value);
        return std::nullopt;
    }

    // An array of count numbers (one of the allowed counts), each within the coordinate range.
    std::optional<std::vector<double>> Numbers(const Json& value, const std::string& at,
                                               std::initializer_list<size_t> counts, const std::string& what) {
        if (!value.is_array() || std::find(counts.begin(), counts.end(), value.size()) == counts.end()) {
            Expected(at, what, value);
            return std::nullopt;
        }
        std::vector<double> numbers;
        // A bad element does not end the loop, so each one is reported under its own index. It is
        // also not stored, and the size comparison at the end notices that: three elements with
        // one bad leave two numbers, and the result is empty.
        for (size_t i = 0; i < value.size(); ++i) {
            if (const auto number = Number(value[i], Child(at, i), -kMaxCoordinate, kMaxCoordinate)) {
                numbers.push_back(*number);
            }
        }
        return numbers.size() == value.size() ? std::optional(numbers) : std::nullopt;
    }

    std::optional<FPVector> Position(const Json& value, const std::string& at) {
        const auto n = Numbers(value, at, {3}, "3 numbers (x, y, z)");
        if (!n) {
            return std::nullopt;
        }
        return FPVector(Fix64::FromDouble((*n)[0]), Fix64::FromDouble((*n)[1]), Fix64::FromDouble((*n)[2]));
    }

    // Unlike Position, this applies no coordinate limit, because the values are raws and not
    // distances in units.
    std::optional<FPVector> RawVector(const Json& value, const std::string& at) {
        if (!value.is_array() || value.size() != 3) {
            Expected(at, "3 integers (Fix64 raws of x, y, z)", value);
            return std::nullopt;
        }
        // All three are read before they are tested together, so that a bad x does not hide a bad
        // y or z.
        const auto x = Raw(value[0], Child(at, 0));
        const auto y = Raw(value[1], Child(at, 1));
        const auto z = Raw(value[2], Child(at, 2));
        return x && y && z ? std::optional(FPVector(*x, *y, *z)) : std::nullopt;
    }

    // Three numbers are Euler degrees (turned about z, then x, then y), four a quaternion.
    std::optional<FPQuaternion> Rotation(const Json& value, const std::string& at) {
        const auto n = Numbers(value, at, {3, 4}, "3 numbers (Euler degrees) or 4 (a quaternion x, y, z, w)");
        if (!n) {
            return std::nullopt;
        }
        // The number of elements picks the meaning; Numbers has already made sure there are 3 or
        // 4. The coordinate limit covers the Euler degrees too, so angles beyond a full turn are
        // accepted up to 10000.
        const auto& v = *n;
        if (v.size() == 3) {
            // Unit like every rotation read, which is what lets a written file read back exactly.
            return Unit(FPQuaternion::Euler(Fix64::FromDouble(v[0]), Fix64::FromDouble(v[1]), Fix64::FromDouble(v[2])));
        }
        // Measured on the doubles as written, before any truncation to Fix64. For [0, 0.7071, 0,
        // 0.7071] the length is about 0.99999, well within the tolerance of 0.01; [0, 1, 0, 1] has
        // length 1.414 and is refused.
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
        if (!(std::abs(length - 1) <= kQuaternionTolerance)) {
            Fail(at, "expected a quaternion of length 1, got length " + NumberText(length));
            return std::nullopt;
        }
        return Unit(FPQuaternion(Fix64::FromDouble(v[0]), Fix64::FromDouble(v[1]), Fix64::FromDouble(v[2]),
                                 Fix64::FromDouble(v[3])));
    }

private:
    // Compares the squared length, with a tolerance of 4096 raws or about 9.5e-7. The hand-written
    // 0.7071 pair has a squared length near 0.99998, about 1.9e-5 off, so it is normalised; a
    // quaternion already within the tolerance passes through with its bits unchanged.
    static FPQuaternion Unit(FPQuaternion q) {
        if (Fix64::Abs(FPQuaternion::Dot(q, q) - Fix64::One) > kUnitTolerance) {
            q.Normalize();
        }
        return q;
    }

    std::string file_;
};

// nlohmann's message without its "[json.exception.<kind>.<id>] " prefix.
std::string Reason(const nlohmann::json::exception& error) {
    const std::string what = error.what();
    const size_t end = what.find("] ");
    // A message without the prefix is returned whole.
    return end == std::string::npos ? what : what.substr(end + 2);
}

// Parses text; a syntax error is reported with its line and column.
std::optional<Json> Parse(std::string_view text, Reader& reader) {
    // parse_error derives from nlohmann's general exception, so its handler has to come first;
    // otherwise the position would be lost.
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        size_t line = 1, column = 1;
        const size_t end = std::min<size_t>(error.byte > 0 ? error.byte - 1 : 0, text.size());
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        // nlohmann puts its own line and column before the reason. They are cut off, since the
        // message already gives the position where other problems have a JSON pointer. If the text
        // does not have that form, it is kept whole.
        std::string what = Reason(error);
        const size_t columnAt = what.find("column ");
        const size_t reasonAt = columnAt == std::string::npos ? std::string::npos : what.find(": ", columnAt);
        if (reasonAt != std::string::npos) {
            what = what.substr(reasonAt + 2);
        }
        reader.Fail("line " + std::to_string(line) + ", column " + std::to_string(column), "invalid JSON: " + what);
    } catch (const nlohmann::json::exception& error) {
        // A number too large for a double, for one.
        reader.Fail("", "invalid JSON: " + Reason(error));
    }
    return std::nullopt;
}

// Runs a reader over a document and turns its findings into a result.
template <class T, class Read>
ContentResult<T> ReadDocument(std::string_view text, const std::string& file, Read read) {
    // T needs a default constructor, and `read` is called as read(document, reader, value). It
    // returns nothing: what it adds to reader.errors alone decides between success and failure.
    Reader reader(file);
    T value{};
    try {
        // After a syntax error there is no document to walk, so the parse error is the only
        // problem reported.
        if (const auto document = Parse(text, reader)) {
            read(*document, reader, value);
        }
    } catch (const nlohmann::json::exception& error) {
        // Every value is checked before it is read; this is a last line of defence.
        reader.Fail("", "cannot read: " + Reason(error));
    }
    if (!reader.errors.empty()) {
        return ContentResult<T>::Failure(std::move(reader.errors));
    }
    // Decided at compile time: a type with a `source` member gets the file name, and for others
    // the statement is left out.
    if constexpr (requires { value.source; }) {
        value.source = file; // later messages (the baker's) name the file too
    }
    return ContentResult<T>::Success(std::move(value));
}

// ---- Skeleton ----

// The bone named at `at`, which must be listed before the bone being read.
std::optional<int> ParentBone(Reader& r, const Json& value, const std::string& at, const Skeleton& earlier,
                              const Json& allBones) {
    // `earlier` holds only the bones already read, so the index returned is smaller than that of
    // the bone being read. A skeleton accepted here therefore has no parent cycles, and walking
    // its bones in order meets each parent before its children.
    const auto name = r.Name(value, at);
    if (!name) {
        return std::nullopt;
    }
    const int index = earlier.FindBone(*name);
    if (index >= 0) {
        return index;
    }
    // Only chooses the message: a wrong order and an unknown name need different corrections. A
    // bone naming itself counts as listed but not earlier. The entries of allBones have not all
    // been checked yet, so each is tested for being an object with a name before it is indexed;
    // nlohmann's const operator[] requires the key to exist.
    const bool listedLater = std::any_of(allBones.begin(), allBones.end(), [&](const Json& bone) {
        return bone.is_object() && bone.contains("name") && bone["name"] == *name;
    });
    r.Fail(at,
           listedLater ? "expected a bone listed before this one, got " + Quoted(*name) : "no bone " + Quoted(*name));
    return std::nullopt;
}

// Reads one bone and appends it to the skeleton whatever its problems. The fields are independent
// of each other, so each wrong one is reported.
void ReadBone(Reader& r, const Json& value, const std::string& at, const Json& allBones, Skeleton& skeleton) {
    Bone bone;
    if (r.Object(value, at, {"name", "parent", "position", "rotation", "length", "radius"})) {
        if (const Json* f = r.Field(value, at, "name", Presence::Required)) {
            if (auto name = r.Name(*f, Child(at, "name"))) {
                // The bone itself is not in the skeleton yet, so a hit here is an earlier bone
                // with the same name. Names have to be unique because parents, regions, body parts
                // and clip tracks refer to bones by name.
                const int previous = skeleton.FindBone(*name);
                if (previous >= 0) {
                    r.Fail(Child(at, "name"),
                           "bone " + Quoted(*name) + " is already defined at /bones/" + std::to_string(previous));
                }
                bone.name = std::move(*name);
            }
        }
        if (const Json* f = r.Field(value, at, "parent", Presence::Optional)) {
            // -1 means no parent, which is how BoneJson reads a negative index. It is also the
            // fallback after ParentBone has reported a problem.
            bone.parent = ParentBone(r, *f, Child(at, "parent"), skeleton, allBones).value_or(-1);
        }
        if (const Json* f = r.Field(value, at, "position", Presence::Optional)) {
            bone.position = r.Position(*f, Child(at, "position")).value_or(FPVector());
        }
        if (const Json* f = r.Field(value, at, "rotation", Presence::Optional)) {
            bone.rotation = r.Rotation(*f, Child(at, "rotation")).value_or(kIdentity);
        }
        if (const Json* f = r.Field(value, at, "length", Presence::Optional)) {
            bone.length = r.Decimal(*f, Child(at, "length"), 0, kMaxCoordinate).value_or(Fix64());
        }
        if (const Json* f = r.Field(value, at, "radius", Presence::Optional)) {
            bone.radius = r.Decimal(*f, Child(at, "radius"), 0, kMaxCoordinate).value_or(Fix64());
        }
    }
    // Kept even when broken, so that later bones keep their file indices.
    skeleton.bones.push_back(std::move(bone));
}

// Differs from ParentBone in having no order rule: it is called once the bones have been read, so
// a region or body part may name whichever bone it likes.
std::optional<int> NamedBone(Reader& r, const Json& value, const std::string& at, const Skeleton& skeleton) {
    const auto name = r.Name(value, at);
    if (!name) {
        return std::nullopt;
    }
    const int index = skeleton.FindBone(*name);
    if (index < 0) {
        r.Fail(at, "no bone " + Quoted(*name));
        return std::nullopt;
    }
    return index;
}

void ReadBodyParts(Reader& r, const Json& value, const std::string& at, Skeleton& skeleton) {
    // Reader::Object does not fit here, since it wants a fixed list of keys, while these keys are
    // body part names checked one by one below.
    if (!value.is_object()) {
        r.Expected(at, "an object", value);
        return;
    }
    for (const auto& item : value.items()) {
        const std::string itemAt = Child(at, item.key());
        // The key is wrapped in a Json value so that EnumValue can check and report it like a
        // field's value.
        const auto part = r.EnumValue<BodyPart>(Json(item.key()), itemAt, "a body part");
        if (!part) {
            continue;
        }
        if (*part == BodyPart::none) {
            r.Fail(itemAt, "none cannot be mapped to a bone");
            continue;
        }
        if (const auto bone = NamedBone(r, item.value(), itemAt, skeleton)) {
            skeleton.bodyParts.push_back({*part, *bone});
        }
    }
}

// `claimed` maps each body part to the pointer of the region that took it first, and is shared by
// the calls for one skeleton. Only the first region is entered, so a second and a third duplicate
// both name that one.
void ReadRegion(Reader& r, const Json& value, const std::string& at, std::map<BodyPart, std::string>& claimed,
                Skeleton& skeleton) {
    if (!r.Object(value, at, {"bone", "bodyPart", "shape", "radius", "offset", "length", "collisionType", "type"})) {
        return;
    }
    BoneRegion region;
    if (const Json* f = r.Field(value, at, "bone", Presence::Required)) {
        // Index 0 is only a filler: NamedBone has recorded the problem, so the skeleton is not
        // handed out.
        region.bone = NamedBone(r, *f, Child(at, "bone"), skeleton).value_or(0);
    }
    if (const Json* f = r.Field(value, at, "bodyPart", Presence::Required)) {
        const std::string partAt = Child(at, "bodyPart");
        if (const auto part = r.EnumValue<BodyPart>(*f, partAt, "a body part")) {
            region.bodyPart = *part;
            if (*part == BodyPart::none) {
                r.Expected(partAt, "a body part other than none", *f);
            } else if (const auto previous = claimed.find(*part); previous != claimed.end()) {
                // The simulation gives every region of a body part the same baked position.
                r.Fail(partAt, EnumName(*part) + " already has a region at " + previous->second);
            } else {
                claimed.emplace(*part, at);
            }
        }
    }
    // The shape has to be read before the length, because it decides whether a length is required
    // or refused.
    if (const Json* f = r.Field(value, at, "shape", Presence::Optional)) {
        region.shape = r.EnumValue<RegionShape>(*f, Child(at, "shape"), "a shape (" + EnumList<RegionShape>() + ")")
                           .value_or(RegionShape::circle);
    }
    if (const Json* f = r.Field(value, at, "radius", Presence::Required)) {
        region.radius = r.Decimal(*f, Child(at, "radius"), 0, kMaxCoordinate).value_or(Fix64());
    }
    if (const Json* f = r.Field(value, at, "offset", Presence::Optional)) {
        region.offset = r.Decimal(*f, Child(at, "offset"), -kMaxCoordinate, kMaxCoordinate).value_or(Fix64());
    }
    // A capsule must give its length, and every other shape must not have one. RegionJson follows
    // the same rule, so what it writes passes this check.
    const Json* length =
        r.Field(value, at, "length", region.shape == RegionShape::capsule ? Presence::Required : Presence::Optional);
    if (length != nullptr && region.shape != RegionShape::capsule) {
        r.Fail(Child(at, "length"), "only a capsule has a length");
    } else if (length != nullptr) {
        region.length = r.Decimal(*length, Child(at, "length"), 0, kMaxCoordinate).value_or(Fix64());
    }
    if (const Json* f = r.Field(value, at, "collisionType", Presence::Optional)) {
        region.collisionType = r.EnumValue<CollisionType>(*f, Child(at, "collisionType"),
                                                          "a collision type (" + EnumList<CollisionType>() + ")")
                                   .value_or(CollisionType::bodyCollider);
    }
    if (const Json* f = r.Field(value, at, "type", Presence::Optional)) {
        region.type = r.EnumValue<HitBoxType>(*f, Child(at, "type"), "a height (" + EnumList<HitBoxType>() + ")")
                          .value_or(HitBoxType::high);
    }
    skeleton.regions.push_back(region);
}

// Bones are read first because body parts and regions look up their bones in the finished list.
void ReadSkeletonDocument(const Json& doc, Reader& r, Skeleton& skeleton) {
    if (!r.Object(doc, "", {"name", "bones", "bodyParts", "regions"})) {
        return;
    }
    if (const Json* f = r.Field(doc, "", "name", Presence::Required)) {
        skeleton.name = r.Name(*f, "/name").value_or("");
    }
    const Json* bones = r.Field(doc, "", "bones", Presence::Required);
    if (bones == nullptr || !r.Array(*bones, "/bones")) {
        return; // regions and body parts name bones: nothing more to check without them
    }
    // Reported without returning, so the other sections are still checked, though a bone they name
    // will then be reported as missing.
    if (bones->empty()) {
        r.Fail("/bones", "a skeleton needs at least one bone");
    }
    for (size_t i = 0; i < bones->size(); ++i) {
        ReadBone(r, (*bones)[i], Child("/bones", i), *bones, skeleton);
    }
    if (const Json* f = r.Field(doc, "", "bodyParts", Presence::Optional)) {
        ReadBodyParts(r, *f, "/bodyParts", skeleton);
    }
    if (const Json* f = r.Field(doc, "", "regions", Presence::Optional); f != nullptr && r.Array(*f, "/regions")) {
        // Lives for one document, so body parts are unique within a skeleton and not across files.
        std::map<BodyPart, std::string> claimed;
        for (size_t i = 0; i < f->size(); ++i) {
            ReadRegion(r, (*f)[i], Child("/regions", i), claimed, skeleton);
        }
    }
}

// ---- Clip ----

void ReadKeyRotations(Reader& r, const Json& value, const std::string& at, Fix64 time, int keyIndex,
                      AnimationClip& clip) {
    // The keys are bone names, which cannot be checked here because a clip does not hold its
    // skeleton; only an empty name is refused.
    if (!value.is_object()) {
        r.Expected(at, "an object", value);
        return;
    }
    for (const auto& item : value.items()) {
        const std::string itemAt = Child(at, item.key());
        if (item.key().empty()) {
            r.Fail(itemAt, "expected a bone name");
            continue;
        }
        const auto rotation = r.Rotation(item.value(), itemAt);
        if (!rotation) {
            continue;
        }
        // Tracks are created in the order in which bones are first named, and Pose::rotations
        // follows that order. keyIndex is stored when the track is created and not updated by
        // later keys.
        auto track = std::find_if(clip.tracks.begin(), clip.tracks.end(),
                                  [&](const BoneTrack& t) { return t.bone == item.key(); });
        if (track == clip.tracks.end()) {
            clip.tracks.push_back({item.key(), keyIndex, {}});
            track = clip.tracks.end() - 1;
        }
        // Appending keeps a track sorted because ReadKeys passes on strictly increasing times, and
        // a JSON object holds a bone's name once per key. SampleTrack depends on this: it searches
        // by halves and divides by the gap between two keys.
        track->keys.push_back({time, *rotation});
    }
}

void ReadKeys(Reader& r, const Json& keys, std::optional<double> length, AnimationClip& clip) {
    // The last accepted time, as written for messages and as a Fix64 for comparing. A refused time
    // does not replace it, so one bad key does not spoil the next: for 0, 0.5, 0.2, 0.6 only 0.2
    // is reported, since 0.6 is compared with 0.5.
    std::optional<std::pair<double, Fix64>> previous;
    for (size_t i = 0; i < keys.size(); ++i) {
        const Json& key = keys[i];
        const std::string at = Child("/keys", i);
        if (!r.Object(key, at, {"time", "root", "rotations"})) {
            continue;
        }
        std::optional<Fix64> time;
        if (const Json* f = r.Field(key, at, "time", Presence::Required)) {
            const auto seconds = r.Number(*f, Child(at, "time"), 0, length.value_or(kMaxClipLength));
            if (seconds && previous && Fix64::FromDouble(*seconds) <= previous->second) {
                // Compared as Fix64: two different decimals can share a raw, and a zero-length
                // span between keys cannot be interpolated.
                r.Expected(Child(at, "time"), "a time after the previous key's " + NumberText(previous->first), *f);
            } else if (seconds) {
                time = Fix64::FromDouble(*seconds);
                previous = {{*seconds, *time}};
            }
        }
        const Json* root = r.Field(key, at, "root", Presence::Optional);
        const Json* rotations = r.Field(key, at, "rotations", Presence::Optional);
        // A key without either would set nothing. ClipKeysJson never writes such a key, because it
        // takes its times from existing root and rotation keys.
        if (root == nullptr && rotations == nullptr) {
            r.Fail(at, "expected \"root\" or \"rotations\" in a key");
        }
        if (root != nullptr) {
            const auto position = r.Position(*root, Child(at, "root"));
            if (position && time) {
                clip.rootMotion.push_back({*time, *position});
            }
        }
        if (rotations != nullptr) {
            // The rotations are read even when the time was refused, so that their own problems
            // are reported too. The zero time they then get never leaves this code, because the
            // time's problem fails the document.
            ReadKeyRotations(r, *rotations, Child(at, "rotations"), time.value_or(Fix64()), static_cast<int>(i), clip);
        }
    }
}

void ReadClipDocument(const Json& doc, Reader& r, AnimationClip& clip) {
    if (!r.Object(doc, "", {"name", "length", "wrapMode", "frameRate", "keys"})) {
        return;
    }
    if (const Json* f = r.Field(doc, "", "name", Presence::Required)) {
        clip.name = r.Name(*f, "/name").value_or("");
    }
    // Kept apart from clip.length, which gets 1 when the field cannot be read. ReadKeys must not
    // test key times against that made-up length, so it receives the empty optional and uses the
    // general limit instead.
    std::optional<double> length;
    if (const Json* f = r.Field(doc, "", "length", Presence::Required)) {
        length = r.Number(*f, "/length", kMinClipLength, kMaxClipLength);
        clip.length = Fix64::FromDouble(length.value_or(1));
    }
    if (const Json* f = r.Field(doc, "", "wrapMode", Presence::Optional)) {
        clip.wrapMode = r.EnumValue<WrapMode>(*f, "/wrapMode", "a wrap mode (" + EnumList<WrapMode>() + ")")
                            .value_or(WrapMode::Default);
    }
    if (const Json* f = r.Field(doc, "", "frameRate", Presence::Optional)) {
        clip.frameRate = static_cast<int>(r.Integer(*f, "/frameRate", 1, kMaxFrameRate).value_or(60));
    }
    // The keys come last because their times are bounded by the length read above. An empty array
    // is accepted: without keys the root stays at the origin and there are no tracks.
    if (const Json* f = r.Field(doc, "", "keys", Presence::Required); f != nullptr && r.Array(*f, "/keys")) {
        ReadKeys(r, *f, length, clip);
    }
}

// ---- Bake ----

void ReadBakedRegion(Reader& r, const Json& value, const std::string& at, AnimationMap& frame) {
    if (!r.Object(value, at, {"bodyPart", "mappedPosition"})) {
        return;
    }
    auto region = std::make_shared<HitBoxMap>();
    if (const Json* f = r.Field(value, at, "bodyPart", Presence::Required)) {
        // none is accepted here, unlike in a skeleton's regions, as it is one of the listed names.
        region->bodyPart = r.EnumValue<BodyPart>(*f, Child(at, "bodyPart"), "a body part").value_or(BodyPart::none);
    }
    if (const Json* f = r.Field(value, at, "mappedPosition", Presence::Required)) {
        region->mappedPosition = r.RawVector(*f, Child(at, "mappedPosition")).value_or(FPVector());
    }
    frame.hitBoxMaps.push_back(std::move(region));
}

// `index` is the frame's place in the array and thus the number it must carry. As it comes from
// the file and not from the frames stored so far, a frame that is not an object does not make the
// following ones look misnumbered.
void ReadBakedFrame(Reader& r, const Json& value, const std::string& at, size_t index, BakedClip& bake) {
    if (!r.Object(value, at, {"frame", "hitBoxMaps", "deltaDisplacement"})) {
        return;
    }
    auto frame = std::make_shared<AnimationMap>();
    if (const Json* f = r.Field(value, at, "frame", Presence::Required)) {
        // The simulation finds a frame's map by number and falls back on the last one, so the
        // maps must be every frame from 0, in order.
        if (const auto number = r.Integer(*f, Child(at, "frame"), 0, std::numeric_limits<int>::max())) {
            if (*number != static_cast<int64_t>(index)) {
                r.Expected(Child(at, "frame"), "frame " + std::to_string(index), *f);
            }
            // Equal to the index in every bake that is handed out, since a mismatch has been
            // reported by now.
            frame->frame = static_cast<int>(*number);
        }
    }
    const std::string mapsAt = Child(at, "hitBoxMaps");
    if (const Json* f = r.Field(value, at, "hitBoxMaps", Presence::Required); f != nullptr && r.Array(*f, mapsAt)) {
        for (size_t i = 0; i < f->size(); ++i) {
            ReadBakedRegion(r, (*f)[i], Child(mapsAt, i), *frame);
        }
    }
    if (const Json* f = r.Field(value, at, "deltaDisplacement", Presence::Required)) {
        frame->deltaDisplacement = r.RawVector(*f, Child(at, "deltaDisplacement")).value_or(FPVector());
    }
    bake.map.animationMaps.push_back(std::move(frame));
}

void ReadBakeDocument(const Json& doc, Reader& r, BakedClip& bake) {
    if (!r.Object(doc, "",
                  {"format", "version", "skeleton", "clip", "inputHash", "frameRate", "length", "bakeSpeed", "speed",
                   "animationMaps"})) {
        return;
    }
    // A wrong format or version is reported but the reading goes on, so a file of another kind
    // gives further messages from the fields below.
    if (const Json* f = r.Field(doc, "", "format", Presence::Required); f != nullptr && *f != kBakeFormat) {
        r.Expected("/format", Quoted(kBakeFormat), *f);
    }
    if (const Json* f = r.Field(doc, "", "version", Presence::Required); f != nullptr && *f != kBakeVersion) {
        r.Expected("/version", "version " + std::to_string(kBakeVersion), *f);
    }
    // These fields must be present but may be empty. The inputHash is only carried along as text
    // here; comparing it with the inputs is a separate step.
    const auto text = [&](const char* key, std::string& out) {
        if (const Json* f = r.Field(doc, "", key, Presence::Required)) {
            out = r.String(*f, Child("", key)).value_or("");
        }
    };
    text("skeleton", bake.skeleton);
    text("clip", bake.map.clip.path);
    text("inputHash", bake.inputHash);
    if (const Json* f = r.Field(doc, "", "frameRate", Presence::Required)) {
        bake.frameRate = static_cast<int>(r.Integer(*f, "/frameRate", 1, kMaxFrameRate).value_or(60));
    }
    if (const Json* f = r.Field(doc, "", "length", Presence::Required)) {
        bake.map.length = r.Raw(*f, "/length").value_or(Fix64());
    }
    if (const Json* f = r.Field(doc, "", "bakeSpeed", Presence::Required)) {
        bake.map.bakeSpeed = r.Bool(*f, "/bakeSpeed").value_or(false);
    }
    if (const Json* f = r.Field(doc, "", "speed", Presence::Required)) {
        bake.speed = r.Raw(*f, "/speed").value_or(Fix64::One);
    }
    if (const Json* f = r.Field(doc, "", "animationMaps", Presence::Required);
        f != nullptr && r.Array(*f, "/animationMaps")) {
        // i is used twice: in the pointer for messages and as the frame number expected there.
        for (size_t i = 0; i < f->size(); ++i) {
            ReadBakedFrame(r, (*f)[i], Child("/animationMaps", i), i, bake);
        }
    }
}

// ---- Writing ----

// A Fix64 as the shortest decimal that reads back to the same raw (reading truncates toward
// zero, so 0.1 written stays 0.1 although its raw is not exactly a tenth). Whole values are
// written as integers.
Json Decimal(Fix64 value) {
    const int64_t raw = value.RawValue();
    // The low 32 bits of a raw are its fraction. When they are all zero the value is whole, for
    // negative numbers too, so 2 is written as 2 and not 2.0.
    if ((static_cast<uint64_t>(raw) & 0xFFFFFFFFULL) == 0) {
        return value.AsLong();
    }
    // The middle of the doubles that truncate to this raw; exact below the coordinate limit.
    const double middle = (static_cast<double>(raw) + (raw > 0 ? 0.5 : -0.5)) / 4294967296.0;
    // Tries one more digit at a time until the text reads back to the same raw. For 0.1 the raw is
    // 429496729 and the middle about 0.09999999998; one digit rounds this to 0.1, which truncates
    // to 429496729 again, so 0.1 is written. Starting from the middle leaves room for rounding
    // either way, where the raw's own value lies on the edge and could fall to the neighbouring
    // raw.
    for (int digits = 1; digits <= 17; ++digits) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*g", digits, middle);
        const double candidate = std::strtod(text, nullptr);
        if (Fix64::FromDouble(candidate) == value) {
            return candidate;
        }
    }
    return value.AsDouble(); // exact, and always reads back
}

Json Decimals(const FPVector& v) {
    return Json::array({Decimal(v.x), Decimal(v.y), Decimal(v.z)});
}
Json Decimals(const FPQuaternion& q) {
    return Json::array({Decimal(q.x), Decimal(q.y), Decimal(q.z), Decimal(q.w)});
}
// For bakes, whose numbers go back through Reader::RawVector. An integer needs no search for a
// decimal and gives the same bits on reading.
Json Raws(const FPVector& v) {
    return Json::array({v.x.RawValue(), v.y.RawValue(), v.z.RawValue()});
}

// One-line text with a space after each comma and colon.
std::string Inline(const Json& value) {
    if (!value.is_structured()) {
        return value.dump();
    }
    const bool object = value.is_object();
    std::string out(1, object ? '{' : '[');
    for (const auto& item : value.items()) {
        // More than the opening bracket is in the text, so an item came before this one.
        if (out.size() > 1) {
            out += ", ";
        }
        // For arrays nlohmann's items() gives the index as the key, which must not be written.
        if (object) {
            out += Json(item.key()).dump() + ": ";
        }
        out += Inline(item.value());
    }
    out += object ? '}' : ']';
    return out;
}

// Indented text in which any container that fits on a line stays on one line: small vectors
// and keys read at a glance, and the output is the same bytes for the same document.
// `column` is where the value starts on its line.
void Pretty(const Json& value, size_t indent, size_t column, std::string& out) {
    // `indent` is that of the line the value starts on, and `column` also counts the key before
    // it. A scalar or an empty container cannot be split, so it is written flat even when it
    // passes the limit.
    const std::string flat = Inline(value);
    if (!value.is_structured() || value.empty() || column + flat.size() <= kLineWidth) {
        out += flat;
        return;
    }
    const bool object = value.is_object();
    out += object ? '{' : '[';
    bool first = true;
    for (const auto& item : value.items()) {
        // The comma is written before the second and later items, so none is left after the last
        // one, which JSON would not allow.
        out += first ? "\n" : ",\n";
        first = false;
        const std::string key = object ? Json(item.key()).dump() + ": " : "";
        out.append(indent + 2, ' ');
        out += key;
        // The child starts after its own key. With indent 4 and the key "position", which takes 12
        // characters with quotes, colon and space, the value starts at column 18 and stays on the
        // line up to 82 characters.
        Pretty(item.value(), indent + 2, indent + 2 + key.size(), out);
    }
    out += '\n';
    out.append(indent, ' ');
    out += object ? '}' : ']';
}

std::string Text(const Json& document) {
    std::string out;
    Pretty(document, 0, 0, out);
    out += '\n';
    return out;
}

// Leaves out a missing parent and values of zero or identity to keep files short. Reading back
// then relies on Bone starting out with those same values, so a change of its defaults would
// change what a written file means.
Json BoneJson(const Skeleton& skeleton, const Bone& bone) {
    // nlohmann turns a braced list of pairs that each begin with a string into an object, which is
    // why the doubled braces are needed even for a single field.
    Json json = {{"name", bone.name}};
    if (bone.parent >= 0) {
        // Parents are indices in memory but names in the file. The index must be within
        // skeleton.bones; it is not checked here.
        json["parent"] = skeleton.bones[static_cast<size_t>(bone.parent)].name;
    }
    if (bone.position != FPVector()) {
        json["position"] = Decimals(bone.position);
    }
    if (bone.rotation != kIdentity) {
        json["rotation"] = Decimals(bone.rotation);
    }
    if (bone.length != Fix64::Zero) {
        json["length"] = Decimal(bone.length);
    }
    if (bone.radius != Fix64::Zero) {
        json["radius"] = Decimal(bone.radius);
    }
    return json;
}

// Writes the optional fields even at their usual values, so a region's text does not depend on
// BoneRegion's defaults. Only the length is conditional, because ReadRegion refuses it on shapes
// other than a capsule.
Json RegionJson(const Skeleton& skeleton, const BoneRegion& region) {
    Json json = {{"bone", skeleton.bones[static_cast<size_t>(region.bone)].name},
                 {"bodyPart", EnumName(region.bodyPart)},
                 {"shape", EnumName(region.shape)},
                 {"radius", Decimal(region.radius)},
                 {"offset", Decimal(region.offset)}};
    if (region.shape == RegionShape::capsule) {
        json["length"] = Decimal(region.length);
    }
    json["collisionType"] = EnumName(region.collisionType);
    json["type"] = EnumName(region.type);
    return json;
}

// Keys are written as the file holds them: one key per distinct time, naming what is keyed then.
Json ClipKeysJson(const AnimationClip& clip) {
    // Root and bone keys are stored apart, so the file's keys are rebuilt from their times. A root
    // keyed at 0 and 1 and a bone keyed at 0 and 0.5 give three keys: root and rotation at 0,
    // rotation alone at 0.5, root alone at 1.
    std::vector<Fix64> times;
    for (const PositionKey& key : clip.rootMotion) {
        times.push_back(key.time);
    }
    for (const BoneTrack& track : clip.tracks) {
        for (const RotationKey& key : track.keys) {
            times.push_back(key.time);
        }
    }
    // std::unique removes only neighbouring equals, so the times have to be sorted first. The sort
    // also gives the increasing order ReadKeys demands.
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    Json keys = Json::array();
    for (const Fix64 time : times) {
        Json key = {{"time", Decimal(time)}};
        // Times match by exact equality, which works because each entry of `times` was copied from
        // a key.
        const auto root = std::find_if(clip.rootMotion.begin(), clip.rootMotion.end(),
                                       [time](const PositionKey& k) { return k.time == time; });
        if (root != clip.rootMotion.end()) {
            key["root"] = Decimals(root->position);
        }
        Json rotations = Json::object();
        // Going through the tracks in clip order keeps that order for a clip that was read: its
        // bones are first named in the same sequence when the text is read again.
        for (const BoneTrack& track : clip.tracks) {
            const auto found = std::find_if(track.keys.begin(), track.keys.end(),
                                            [time](const RotationKey& k) { return k.time == time; });
            if (found != track.keys.end()) {
                rotations[track.bone] = Decimals(found->rotation);
            }
        }
        if (!rotations.empty()) {
            key["rotations"] = std::move(rotations);
        }
        keys.push_back(std::move(key));
    }
    return keys;
}

} // namespace

// Escapes a key for use in a JSON pointer: "a/b~c" becomes "a~1b~0c". The tilde needs its own
// escape, or a key that really contains "~1" would read as a slash. Going character by character
// in one pass keeps the tilde of a new "~1" from being escaped again.
std::string AnimationFormat::PointerToken(std::string_view key) {
    std::string token;
    for (const char c : key) {
        if (c == '~') {
            token += "~0";
        } else if (c == '/') {
            token += "~1";
        } else {
            token += c;
        }
    }
    return token;
}

ContentResult<Skeleton> AnimationFormat::ReadSkeleton(std::string_view text, const std::string& file) {
    return ReadDocument<Skeleton>(text, file, ReadSkeletonDocument);
}

std::string AnimationFormat::WriteSkeleton(const Skeleton& skeleton) {
    Json bones = Json::array();
    for (const Bone& bone : skeleton.bones) {
        bones.push_back(BoneJson(skeleton, bone));
    }
    Json bodyParts = Json::object();
    for (const BodyPartBone& entry : skeleton.bodyParts) {
        // Body parts become object keys, so if a skeleton built in code lists one twice, the later
        // bone replaces the earlier. Skeletons that were read have each part once.
        bodyParts[EnumName(entry.bodyPart)] = skeleton.bones[static_cast<size_t>(entry.bone)].name;
    }
    Json regions = Json::array();
    for (const BoneRegion& region : skeleton.regions) {
        regions.push_back(RegionJson(skeleton, region));
    }
    return Text({{"name", skeleton.name}, {"bones", bones}, {"bodyParts", bodyParts}, {"regions", regions}});
}

ContentResult<AnimationClip> AnimationFormat::ReadClip(std::string_view text, const std::string& file) {
    return ReadDocument<AnimationClip>(text, file, ReadClipDocument);
}

// The clip's source and the tracks' firstKey are not written, as they describe the file a clip
// came from. ReadDocument and ReadKeyRotations set them anew when the text is read.
std::string AnimationFormat::WriteClip(const AnimationClip& clip) {
    return Text({{"name", clip.name},
                 {"length", Decimal(clip.length)},
                 {"wrapMode", EnumName(clip.wrapMode)},
                 {"frameRate", clip.frameRate},
                 {"keys", ClipKeysJson(clip)}});
}

ContentResult<BakedClip> AnimationFormat::ReadBake(std::string_view text, const std::string& file) {
    return ReadDocument<BakedClip>(text, file, ReadBakeDocument);
}

// Frames are written in stored order under their own numbers, so they must already run from 0
// without gaps for ReadBake to accept the text. The frame and region pointers are followed without
// a check and must not be null.
std::string AnimationFormat::WriteBake(const BakedClip& bake) {
    Json frames = Json::array();
    for (const auto& frame : bake.map.animationMaps) {
        Json regions = Json::array();
        for (const auto& region : frame->hitBoxMaps) {
            regions.push_back(
                {{"bodyPart", EnumName(region->bodyPart)}, {"mappedPosition", Raws(region->mappedPosition)}});
        }
        frames.push_back(
            {{"frame", frame->frame}, {"hitBoxMaps", regions}, {"deltaDisplacement", Raws(frame->deltaDisplacement)}});
    }
    // The length and speed are raws like the positions: a length of 1.5 seconds is written as
    // 6442450944. The frame rate is a plain integer.
    return Text({{"format", kBakeFormat},
                 {"version", kBakeVersion},
                 {"skeleton", bake.skeleton},
                 {"clip", bake.map.clip.path},
                 {"inputHash", bake.inputHash},
                 {"frameRate", bake.frameRate},
                 {"length", bake.map.length.RawValue()},
                 {"bakeSpeed", bake.map.bakeSpeed},
                 {"speed", bake.speed.RawValue()},
                 {"animationMaps", frames}});
}

} // namespace Korvo3D
