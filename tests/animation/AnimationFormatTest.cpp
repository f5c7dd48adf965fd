/*
 * Holds the readers and writers of clips, skeletons and bakes to exact results. Malformed texts
 * sit in tables of ErrorCase, and ExpectErrors compares the whole error list of a read with the
 * table's. Sound texts are read, written and read again, and both the values and the written texts
 * must agree. A reader takes text and a file name that labels its errors, so the tables need no
 * files on disk; the last test alone reads real paths.
 */
#include "animation/AnimationFormat.h"

#include "animation/AnimationBaker.h"
#include "animation/AnimationFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvo3D {
namespace {

using AnimationFixtures::kClipFile;
using AnimationFixtures::kSkeletonFile;

struct ErrorCase {
    // Not owned. Literals live long enough, but the bake test passes the buffer of a local string,
    // which must outlive the table and stay unchanged while it is used.
    const char* text;
    std::vector<std::string> errors; // after the file name and ": "
};

// Read is deduced from the reader's name, so readers with different result types can share this
// helper. An overloaded name could not be passed.
template <class Read> void ExpectErrors(const std::vector<ErrorCase>& cases, const std::string& file, Read read) {
    for (const ErrorCase& c : cases) {
        std::vector<std::string> expected;
        for (const std::string& error : c.errors) {
            expected.push_back(file + ": " + error);
        }
        const auto result = read(c.text, file);
        EXPECT_FALSE(result.ok()) << c.text;
        // Whole vectors are compared, so a missing, extra or reordered error fails the case too.
        // The loop goes on after a failure, and the streamed text tells which case it was.
        EXPECT_EQ(result.errors, expected) << c.text;
    }
}

// A syntax error ends the read with one error, its line and column counted from 1: the stray brace
// after the last comma is character 29. Once the text parses, faults are gathered, so a text with
// a bad name, length and keys gives three errors at once.
TEST(AnimationFormatTest, ClipErrorsNameTheFileThePointerAndTheFault) {
    // Pointers use JSON Pointer escapes, ~0 for ~ and ~1 for /, so the bone a/b~ shows as a~1b~0.
    // Faults under rotations come in text order, not sorted by bone. The clip's length bounds its
    // key times: 1.5 is refused in a clip of length 1. Times must still rise after conversion, and
    // 0.1 and 0.1000000000001 differ by 1e-13, far less than a Fix64 step of 2^-32.
    const std::vector<ErrorCase> cases = {
        {R"({"name": "jab", "length": 1, "keys": [{"time": 0, "root": [0, 0, 0]}, {"time": "x", "root": [0, 0, 0]}]})",
         {R"(/keys/1/time: expected a number, got "x")"}},
        {R"({"name": "jab", "length": 1,})",
         {"line 1, column 29: invalid JSON: syntax error while parsing object key - unexpected '}'; expected string "
          "literal"}},
        {"",
         {"line 1, column 1: invalid JSON: syntax error while parsing value - unexpected end of input; expected "
          "'[', '{', or a literal"}},
        {R"({"name": "jab", "length": 1e400, "keys": []})", {"(root): invalid JSON: number overflow parsing '1e400'"}},
        {"[]", {"(root): expected an object, got an array of 0 values"}},
        {R"({"name": "jab", "keys": []})", {R"((root): missing "length")"}},
        {R"({"name": "jab", "lenght": 1, "length": 1, "keys": []})", {"/lenght: unknown key"}},
        {R"({"name": "", "length": 0, "keys": {}})",
         {R"(/name: expected a name, got "")", "/length: expected a number from 0.001 to 600, got 0",
          "/keys: expected an array, got an object"}},
        {R"({"name": "jab", "length": 1, "wrapMode": "loop", "frameRate": 1.5, "keys": []})",
         {R"(/wrapMode: expected a wrap mode (Default, Once, Loop, PingPong, ClampForever), got "loop")",
          "/frameRate: expected an integer, got 1.5"}},
        {R"({"name": "jab", "length": 1, "keys": [{"time": 1.5, "root": [0, 0, 0]}]})",
         {"/keys/0/time: expected a number from 0 to 1, got 1.5"}},
        {R"({"name": "jab", "length": 1, "keys": [{"time": 0.5, "root": [0, 0, 0]}, {"time": 0.5, "root": [0, 0, 0]}]})",
         {"/keys/1/time: expected a time after the previous key's 0.5, got 0.5"}},
        // Two decimals that become the same Fix64 are the same time.
        {R"({"name": "jab", "length": 1, "keys": [{"time": 0.1, "root": [0, 0, 0]},
            {"time": 0.1000000000001, "root": [0, 0, 0]}]})",
         {"/keys/1/time: expected a time after the previous key's 0.1, got 0.1000000000001"}},
        {R"({"name": "jab", "length": 1, "keys": [{"time": 0}, {"time": 1, "root": [0, "a", 0], "rotations": []}]})",
         {R"(/keys/0: expected "root" or "rotations" in a key)", R"(/keys/1/root/1: expected a number, got "a")",
          "/keys/1/rotations: expected an object, got an array of 0 values"}},
        {R"({"name": "jab", "length": 1, "keys": [{"time": 0, "rotations":
            {"arm": [0, 0], "a/b~": [0, 0, 0, 2], "": [0, 0, 0], "hand": [0, 20000, 0]}}]})",
         {"/keys/0/rotations/arm: expected 3 numbers (Euler degrees) or 4 (a quaternion x, y, z, w), got an array "
          "of 2 values",
          "/keys/0/rotations/a~1b~0: expected a quaternion of length 1, got length 2",
          "/keys/0/rotations/: expected a bone name",
          "/keys/0/rotations/hand/1: expected a number from -10000 to 10000, got 20000"}},
        {R"({"name": "jab", "length": 1, "keys": [{"time": 0, "root": [0, 0, 0], "rotation": {}}]})",
         {"/keys/0/rotation: unknown key"}},
    };
    ExpectErrors(cases, "content/animation/jab.json", AnimationFormat::ReadClip);
}

// A parent must stand earlier in the list. A bone listed later and the bone itself get one
// message, a name found nowhere gets another, so telling them apart takes the names of the whole
// list.
TEST(AnimationFormatTest, SkeletonErrorsNameTheFileThePointerAndTheFault) {
    // Errors of one bone follow the reader's order, not the text's: first the unknown key, then
    // the missing name, then bad values, with position before length and radius although the text
    // has radius first. Body parts are case-sensitive, so lefthand is refused where leftHand
    // passes. A region without a shape may not have a length, while a capsule needs one. Of two
    // regions for one body part, the later is the fault.
    const std::vector<ErrorCase> cases = {
        {R"({"name": "b", "bones": []})", {"/bones: a skeleton needs at least one bone"}},
        {R"({"name": "b"})", {R"((root): missing "bones")"}},
        {R"({"name": "b", "bones": [{"name": "hand", "parent": "arm"}, {"name": "arm"}]})",
         {R"(/bones/0/parent: expected a bone listed before this one, got "arm")"}},
        {R"({"name": "b", "bones": [{"name": "arm", "parent": "arm"}]})",
         {R"(/bones/0/parent: expected a bone listed before this one, got "arm")"}},
        {R"({"name": "b", "bones": [{"name": "root"}, {"name": "arm", "parent": "spine"}]})",
         {R"(/bones/1/parent: no bone "spine")"}},
        {R"({"name": "b", "bones": [{"name": "root"}, {"name": "root"}]})",
         {R"(/bones/1/name: bone "root" is already defined at /bones/0)"}},
        {R"({"name": "b", "bones": [{"parent": 3, "radius": -1, "length": "1", "position": [0, 0], "raduis": 1}]})",
         {"/bones/0/raduis: unknown key", R"(/bones/0: missing "name")", "/bones/0/parent: expected a name, got 3",
          "/bones/0/position: expected 3 numbers (x, y, z), got an array of 2 values",
          R"(/bones/0/length: expected a number, got "1")",
          "/bones/0/radius: expected a number from 0 to 10000, got -1"}},
        {R"({"name": "b", "bones": [{"name": "root"}], "bodyParts": {"head": "skull", "lefthand": "root", "none": "root"}})",
         {R"(/bodyParts/head: no bone "skull")", R"(/bodyParts/lefthand: expected a body part, got "lefthand")",
          "/bodyParts/none: none cannot be mapped to a bone"}},
        {R"({"name": "b", "bones": [{"name": "root"}], "regions": [
            {"bone": "hand", "bodyPart": "lefthand", "radius": 1},
            {"bone": "root", "bodyPart": "none", "radius": 1},
            {"bone": "root", "bodyPart": "head", "radius": 1},
            {"bone": "root", "bodyPart": "head", "radius": 1}]})",
         {R"(/regions/0/bone: no bone "hand")", R"(/regions/0/bodyPart: expected a body part, got "lefthand")",
          R"(/regions/1/bodyPart: expected a body part other than none, got "none")",
          "/regions/3/bodyPart: head already has a region at /regions/2"}},
        {R"({"name": "b", "bones": [{"name": "root"}], "regions": [
            {"bone": "root", "bodyPart": "head", "radius": 1, "length": 1},
            {"bone": "root", "bodyPart": "leftHand", "shape": "capsule", "radius": 1},
            {"bone": "root", "bodyPart": "rightHand", "shape": "box"},
            {"bone": "root", "bodyPart": "leftFoot", "radius": 1, "collisionType": "hit", "type": "middle"}]})",
         {"/regions/0/length: only a capsule has a length", R"(/regions/1: missing "length")",
          R"(/regions/2/shape: expected a shape (circle, capsule), got "box")", R"(/regions/2: missing "radius")",
          R"(/regions/3/collisionType: expected a collision type (bodyCollider, hitCollider, noCollider, throwCollider), got "hit")",
          R"(/regions/3/type: expected a height (high, low), got "middle")"}},
    };
    ExpectErrors(cases, kSkeletonFile, AnimationFormat::ReadSkeleton);
}

TEST(AnimationFormatTest, BakeErrorsNameTheFileThePointerAndTheFault) {
    // The fields that are sound in the first case. Length and speed are Fix64 raws: 4294967296 is
    // 2^32, which stands for 1.
    const std::string header =
        R"("format": "korvo-animation-bake", "skeleton": "tiny", "clip": "swing", "inputHash": "",
        "frameRate": 60, "length": 4294967296, "bakeSpeed": false, "speed": 4294967296)";
    // A sound frame first, so that the faulty one sits at index 1 and must be numbered 1.
    const std::string frame0 = R"({"frame": 0, "hitBoxMaps": [], "deltaDisplacement": [0, 0, 0]})";
    // Four faults in one text. The last, 18446744073709551615, is 2^64 - 1 and exceeds the largest
    // signed 64-bit integer, 2^63 - 1. The position is reported once, for having two entries; its
    // 2.5 gets no error of its own.
    const std::string bad1 = "{" + header + R"(, "version": 2, "animationMaps": [)" + frame0 +
                             R"(, {"frame": 2, "hitBoxMaps": [{"bodyPart": "rightHand", "mappedPosition": [1, 2.5]}],
                              "deltaDisplacement": [0, 18446744073709551615, 0]}]})";
    // A foreign format does not end the read: the nine missing keys are still listed after it.
    const std::vector<ErrorCase> cases = {
        {bad1.c_str(),
         {"/version: expected version 1, got 2", "/animationMaps/1/frame: expected frame 1, got 2",
          "/animationMaps/1/hitBoxMaps/0/mappedPosition: expected 3 integers (Fix64 raws of x, y, z), got an array "
          "of 2 values",
          "/animationMaps/1/deltaDisplacement/1: expected an integer, got 18446744073709551615"}},
        {R"({"format": "other"})",
         {R"(/format: expected "korvo-animation-bake", got "other")", R"((root): missing "version")",
          R"((root): missing "skeleton")", R"((root): missing "clip")", R"((root): missing "inputHash")",
          R"((root): missing "frameRate")", R"((root): missing "length")", R"((root): missing "bakeSpeed")",
          R"((root): missing "speed")", R"((root): missing "animationMaps")"}},
    };
    ExpectErrors(cases, "content/bakes/swing.bake.json", AnimationFormat::ReadBake);
}

TEST(AnimationFormatTest, SkeletonsAndClipsReadBackFromWhatIsWritten) {
    const auto skeleton = AnimationFormat::ReadSkeleton(AnimationFixtures::kSkeleton, kSkeletonFile);
    ASSERT_TRUE(skeleton.ok());
    const std::string skeletonText = AnimationFormat::WriteSkeleton(*skeleton.value);
    const auto skeletonAgain = AnimationFormat::ReadSkeleton(skeletonText, kSkeletonFile);
    ASSERT_TRUE(skeletonAgain.ok()) << skeletonAgain.errors.front();
    EXPECT_EQ(*skeletonAgain.value, *skeleton.value);
    // Compared with the first written text and not the fixture, whose spacing and number spelling
    // the writer need not keep.
    EXPECT_EQ(AnimationFormat::WriteSkeleton(*skeletonAgain.value), skeletonText);

    // Euler and hand-written quaternion keys, bones keyed at different times, root motion.
    const std::string clipText = R"({"name": "jab", "length": 0.4, "wrapMode": "PingPong", "frameRate": 30, "keys": [
        {"time": 0, "root": [0, 0, 0], "rotations": {"arm": [10, 20, 30]}},
        {"time": 0.1, "rotations": {"hand": [0, 0.7071, 0, 0.7071], "arm": [0, 0, 0]}},
        {"time": 0.25, "root": [0.3, 0.1, 0]},
        {"time": 0.3, "root": [-3.14159, 1e-9, 9999.999]},
        {"time": 0.4, "rotations": {"arm": [0, 0, -45.5]}}]})";
    // The hand rotation has a length of about 0.99999, so this read also shows that the
    // unit-length check allows some slack. The root's 1e-9 is about four Fix64 steps and would
    // vanish if too few digits were written.
    const auto clip = AnimationFormat::ReadClip(clipText, kClipFile);
    ASSERT_TRUE(clip.ok()) << clip.errors.front();
    const std::string written = AnimationFormat::WriteClip(*clip.value);
    const auto clipAgain = AnimationFormat::ReadClip(written, kClipFile);
    ASSERT_TRUE(clipAgain.ok()) << clipAgain.errors.front();
    EXPECT_EQ(*clipAgain.value, *clip.value);
    EXPECT_EQ(AnimationFormat::WriteClip(*clipAgain.value), written);
}

TEST(AnimationFormatTest, EveryRotationReadsBackToItsRaws) {
    // Rotations are written as quaternions; reading one back must not move a bit, whatever the
    // angles it came from.
    std::string keys;
    for (int i = 0; i < 200; ++i) {
        // Tenths of a degree from -360 to 359.9, different on each axis. Key 0 gives -360, -349.9
        // and -339.8; for key 195 the first axis has 195 * 37 = 7215, which wraps to 15 and gives
        // -358.5.
        const auto angle = [i](int k) { return std::to_string(((i * 37 + k * 101) % 7200) / 10.0 - 360); };
        // The comma goes before a key, except the first, because a trailing one would be a syntax
        // error.
        keys += std::string(i == 0 ? "" : ",") + R"({"time": )" + std::to_string(i) + R"(, "rotations": {"b": [)" +
                angle(0) + ", " + angle(1) + ", " + angle(2) + "]}}";
    }
    const auto clip =
        AnimationFormat::ReadClip(R"({"name": "spin", "length": 200, "keys": [)" + keys + "]}", kClipFile);
    ASSERT_TRUE(clip.ok()) << clip.errors.front();
    const auto again = AnimationFormat::ReadClip(AnimationFormat::WriteClip(*clip.value), kClipFile);
    ASSERT_TRUE(again.ok()) << again.errors.front();
    EXPECT_EQ(again.value->tracks, clip.value->tracks);
}

// Pins the layout to the byte, final line break included. The input leaves out wrapMode and
// frameRate, and the writer spells out their defaults.
TEST(AnimationFormatTest, WrittenClipIsPlainToRead) {
    const AnimationClip clip = AnimationFixtures::LoadClip(R"({"name": "step", "length": 0.5, "keys": [
        {"time": 0, "root": [0, 0, 0]}, {"time": 0.5, "root": [0.25, 0, 0], "rotations": {"arm": [0, 0, 0]}}]})");
    // A key lists just the parts it has, so the first shows no rotations. Euler angles of zero
    // come out as the identity quaternion.
    EXPECT_EQ(AnimationFormat::WriteClip(clip), R"({
  "name": "step",
  "length": 0.5,
  "wrapMode": "Default",
  "frameRate": 60,
  "keys": [
    {"time": 0, "root": [0, 0, 0]},
    {"time": 0.5, "root": [0.25, 0, 0], "rotations": {"arm": [0, 0, 0, 1]}}
  ]
}
)");
}

TEST(AnimationFormatTest, BakesReadBackToTheSameBytes) {
    const auto bake = AnimationBaker::Bake(ContentFile{kSkeletonFile, AnimationFixtures::kSkeleton},
                                           ContentFile{kClipFile, AnimationFixtures::kSwing});
    ASSERT_TRUE(bake.ok());
    const std::string text = AnimationFormat::WriteBake(*bake.value);
    const auto read = AnimationFormat::ReadBake(text, "swing.bake.json");
    ASSERT_TRUE(read.ok()) << read.errors.front();
    // Equal texts alone would miss a field the writer drops, as it would be absent from both. The
    // checks below therefore compare the value read with the one baked.
    EXPECT_EQ(AnimationFormat::WriteBake(*read.value), text);
    EXPECT_EQ(read.value->inputHash, bake.value->inputHash);
    // One second at 60 frames per second is frames 0 to 60, so 61 of them. Fatal, because frame 30
    // is indexed next.
    ASSERT_EQ(read.value->map.animationMaps.size(), 61u);
    EXPECT_EQ(read.value->map.animationMaps[30]->hitBoxMaps[1]->mappedPosition,
              bake.value->map.animationMaps[30]->hitBoxMaps[1]->mappedPosition);
}

// The reasons are the system's own wording, so these texts hold where the platform words them this
// way.
TEST(AnimationFormatTest, ContentFilesThatCannotBeReadSayWhy) {
    const auto missing = ContentFile::Read("/nonexistent/korvo/skeleton.json");
    EXPECT_EQ(missing.errors,
              (std::vector<std::string>{"/nonexistent/korvo/skeleton.json: cannot read: No such file or directory"}));
    const auto directory = ContentFile::Read(KORVO_SOURCE_DIR);
    EXPECT_EQ(directory.errors,
              (std::vector<std::string>{std::string(KORVO_SOURCE_DIR) + ": cannot read: Is a directory"}));
    const auto present = ContentFile::Read(std::string(KORVO_SOURCE_DIR) + "/CMakeLists.txt");
    ASSERT_TRUE(present.ok());
    EXPECT_NE(present.value->bytes.find("project(Korvo"), std::string::npos);
}

} // namespace
} // namespace Korvo3D
