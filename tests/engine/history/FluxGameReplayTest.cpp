/*
 * Exercises the replay file format through round trips, a stored file in the first format and
 * deliberately damaged bytes, and then checks what the streaming writer does to the path it
 * records to. Sample() is the shared replay, and the byte offsets below fit its serialized form
 * alone. A damage case copies those bytes, overwrites a field with Put, mends the header with
 * Reseal when the fault lies in the body, and passes the result to Parse. The writer tests either
 * call Write or go through Open, Begin, Frame and Finish in that order, then look at what is left
 * on disk.
 */
#include "engine/history/FluxGameReplay.h"

#include "definitions/WholeFile.h"
#include "support/TempDirectory.h"
#include "util/Fnv1a.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <sys/stat.h>

namespace Korvo3D {
namespace {

namespace fs = std::filesystem;
using FPLibrary::Fix64;
using test_support::TempDirectory;
using ::testing::HasSubstr;

// The header has a 4-byte version at byte 8, then this 8-byte body length at 12 and an 8-byte
// checksum at 20, which puts the start of the body at 28. Each body field is a 4-byte length
// followed by its content, hence the (4 + n) pairs below.
constexpr std::size_t kLengthAt = 12;
constexpr std::size_t kChecksumAt = 20;
constexpr std::size_t kBodyAt = 28;
// In Sample()'s body: the seed field follows label, hash, two characters and the stage; the
// inputs field follows seed, rounds, the timer and the initial state.
constexpr std::size_t kSeedAt = kBodyAt + (4 + 7) + (4 + 8) + (4 + 3) + (4 + 5) + (4 + 4);
// With the sample's texts the seed field starts at 28 + 11 + 12 + 7 + 9 + 8 = 75, so this is 75 +
// 8 + 8 + 12 = 103.
constexpr std::size_t kStateAt = kSeedAt + (4 + 4) + (4 + 4) + (4 + 8);
// The initial state takes a length and a 4-byte format, 8 bytes in all, and the last 4 skip the
// length of the inputs field. This is therefore the content of that field, at 115: an 8-byte first
// frame number, then the inputs from 123 on.
constexpr std::size_t kFirstFrameAt = kStateAt + (4 + 4) + 4;
constexpr std::size_t kFirstInputAt = kFirstFrameAt + 8;

// Two frames, 0 and 1, whose values differ between players and frames so that swapped or shifted
// inputs show up. The lengths of the five texts and numbers are built into the offsets above, and
// the stored first-version file is compared with this replay, so changing a value here breaks one
// or both.
FluxGameReplay Sample() {
    FluxGameReplay replay;
    replay.setup = {"content", 0x0123456789abcdefull, "ada", "bruno", "ring", -7, 3, Fix64(20)};
    const NetworkButtonPress jab = NetworkButtonPress::Button1;
    replay.Record(0, FrameInput(), FrameInput(Fix64(-1), Fix64::Zero, NetworkButtonPress::None, 2));
    // Raw -3 is a tiny negative fraction, so losing either the sign or the low bits of an axis
    // would fail the comparison.
    replay.Record(1, FrameInput(Fix64::FromRaw(-3), Fix64::One, jab, FrameInput::NullSelectedOption), FrameInput());
    replay.finalDigest = 0xfeedfacecafebeefull;
    return replay;
}

// Overwrites in place the low size bytes of value, least significant first: Put(b, 8, 3, 4) writes
// 03 00 00 00 at byte 8. The string is not grown, so at + size must lie within it.
void Put(std::string& bytes, std::size_t at, std::uint64_t value, std::size_t size) {
    for (std::size_t n = 0; n < size; ++n) {
        bytes[at + n] = static_cast<char>((value >> (8 * n)) & 0xFF);
    }
}

// Header length and checksum made to fit the body again, so a damaged field is what is read.
void Reseal(std::string& bytes) {
    Put(bytes, kLengthAt, bytes.size() - kBodyAt, 8);
    // The hash covers the body alone, so the length just written into the header does not affect
    // it. The body must have its final bytes by now, which is why Reseal comes after every edit.
    Put(bytes, kChecksumAt, Fnv1a::Hash(std::string_view(bytes).substr(kBodyAt)), 8);
}

// The same frames with the same inputs, and the same set-up and digest.
void ExpectSameReplay(const FluxGameReplay& replay, const FluxGameReplay& expected) {
    EXPECT_EQ(replay.setup, expected.setup);
    EXPECT_EQ(replay.finalDigest, expected.finalDigest);
    EXPECT_EQ(replay.FirstFrame(), expected.FirstFrame());
    // A fatal failure leaves this helper but not the test that called it. Stopping here keeps the
    // loop from asking one replay for frames that the other lacks.
    ASSERT_EQ(replay.FrameCount(), expected.FrameCount());
    for (std::int64_t frame = replay.FirstFrame(); frame < replay.FirstFrame() + replay.FrameCount(); ++frame) {
        FrameInput got1, got2, want1, want2;
        ASSERT_TRUE(replay.TryGetInputs(frame, got1, got2));
        ASSERT_TRUE(expected.TryGetInputs(frame, want1, want2));
        EXPECT_EQ(got1, want1) << frame;
        EXPECT_EQ(got2, want2) << frame;
    }
}

// Goes through the disk once and compares three ways: the values read back, the file against
// Serialize(), and the replay read against the one written when both are serialized again.
TEST(FluxGameReplay, RoundTripsThroughItsFile) {
    const FluxGameReplay written = Sample();
    TempDirectory temp;
    const auto path = temp.Path() / "match.korvoreplay";
    std::string error;
    ASSERT_TRUE(written.Write(path, error)) << error;

    const auto read = FluxGameReplay::Read(path);
    ASSERT_TRUE(read.replay) << read.error;
    ExpectSameReplay(*read.replay, written);
    EXPECT_EQ(read.replay->initialStateFormat, FluxGameReplay::NoInitialState);
    FrameInput past1, past2;
    // The sample ends at frame 1, so frame 2 is the first one past the end.
    EXPECT_FALSE(read.replay->TryGetInputs(2, past1, past2));
    EXPECT_EQ(WholeFile::Read(path), written.Serialize()) << "the file as it was written streamed is the whole one";
    EXPECT_EQ(read.replay->Serialize(), written.Serialize());
}

// Keeps old recordings readable: the file is a fixed input and must not be regenerated by the
// current writer, or this would turn into a second round trip.
TEST(FluxGameReplay, ReadsTheFirstVersionOfTheFile) {
    // Written by the first version's writer from Sample().
    const auto read = FluxGameReplay::Read(KORVO_SOURCE_DIR "/tests/engine/history/replays/sample-v1.korvoreplay");
    ASSERT_TRUE(read.replay) << read.error;
    ExpectSameReplay(*read.replay, Sample());
}

TEST(FluxGameReplay, EachDamageIsRefusedWithItsReason) {
    const std::string good = Sample().Serialize();
    struct Damage {
        const char* name;
        std::function<void(std::string&)> apply;
        const char* reason;
    };
    // Every damage past the header is resealed, so the reader gets to the field itself.
    auto resealed = [](std::function<void(std::string&)> edit) {
        // The edit is captured by value because the returned function runs later, in the loop
        // below, when the argument of the outer call is gone. Edit first, then reseal, since an
        // edit may change the size of the body.
        return [edit](std::string& b) {
            edit(b);
            Reseal(b);
        };
    };
    // The inputs field still holds two frames, so moving its first frame moves the whole range.
    // With the largest 64-bit number the end of the range would overflow, and with MaxFrames - 1 =
    // 5183999 the second frame falls one past the limit.
    auto firstFrame = [&](std::int64_t frame) {
        return resealed([frame](std::string& b) { Put(b, kFirstFrameAt, static_cast<std::uint64_t>(frame), 8); });
    };
    // Cases that test the header's own checks are left unsealed, because Reseal would restore the
    // length and checksum and hide the damage. The others change one thing in the body and expect
    // the message of the check for that very field.
    const std::vector<Damage> damages = {
        {"empty file", [](std::string& b) { b.clear(); }, "truncated: 0 bytes"},
        {"wrong magic", [](std::string& b) { b[0] = 'X'; }, "not a replay file"},
        {"unknown version", [](std::string& b) { Put(b, 8, 3, 4); }, "replay version 3 is not supported"},
        {"version zero", [](std::string& b) { Put(b, 8, 0, 4); }, "replay version 0 is not supported"},
        {"truncated body", [](std::string& b) { b.pop_back(); }, "truncated: the body should be"},
        {"bytes after the body", [](std::string& b) { b.push_back('\0'); }, "damaged: the body should be"},
        {"absurd body length", [](std::string& b) { Put(b, kLengthAt, 1ull << 40, 8); }, "absurd body length"},
        {"flipped body byte", [](std::string& b) { b[b.size() - 3] ^= 0x10; }, "does not match its checksum"},
        {"field longer than the body", resealed([](std::string& b) { Put(b, kBodyAt, 0xFFFFFFFFu, 4); }),
         "field \"content label\" claims 4294967295 bytes"},
        {"text too long", resealed([](std::string& b) {
             // One byte over the limit of 4096, and really present in the body, so the field fits
             // and its length limit is what refuses it.
             const std::string label(FluxGameReplay::MaxTextBytes + 1, 'x');
             // Cuts out the old label, a 4-byte length and 7 characters, and puts the long one in
             // its place. All later fields move by 4097 - 7 = 4090 bytes, so none of the other
             // offsets may be used after this.
             b = b.substr(0, kBodyAt) + std::string(4, '\0') + label + b.substr(kBodyAt + 4 + 7);
             Put(b, kBodyAt, label.size(), 4);
         }),
         "at most 4096"},
        {"seed of the wrong size", resealed([](std::string& b) {
             // The extra byte and the length of 5 agree with each other, so the fields after the
             // seed can still be found and the size itself is the sole fault.
             b.insert(kSeedAt + 4, 1, '\0');
             Put(b, kSeedAt, 5, 4);
         }),
         "field \"seed\" holds 5 bytes, not 4"},
        {"rounds out of range", resealed([](std::string& b) { Put(b, kSeedAt + 8 + 4, 1000, 4); }),
         "field \"rounds\" is 1000, out of range (0 to 99)"},
        {"negative round timer", resealed([](std::string& b) { Put(b, kSeedAt + 16 + 4, ~0ull, 8); }),
         "field \"round timer\" is -1, out of range (0 to 3600, raw fixed point)"},
        {"unknown initial state", resealed([](std::string& b) { Put(b, kStateAt + 4, 9, 4); }),
         "initial state format 9 is unknown"},
        {"inputs from the last frame a counter holds", firstFrame(std::numeric_limits<std::int64_t>::max()),
         "field \"inputs\" holds 2 frames from frame 9223372036854775807, outside the frames 0 to 5183999"},
        {"inputs from a negative frame", firstFrame(-1), "holds 2 frames from frame -1, outside"},
        {"inputs running past the last frame", firstFrame(FluxGameReplay::MaxFrames - 1),
         "holds 2 frames from frame 5183999, outside"},
        {"inputs in part frames", resealed([](std::string& b) {
             // 8 bytes of first frame, 84 of inputs and 1 extra make 93. The 85 bytes after the
             // frame number are not a multiple of 42, the size of one frame for both players.
             b.insert(kFirstInputAt, 1, '\0');
             Put(b, kFirstFrameAt - 4, 8 + 2 * 42 + 1, 4);
         }),
         "field \"inputs\" holds 93 bytes, not a first frame followed by whole frames of 42"},
        {"axis beyond full tilt", resealed([](std::string& b) { Put(b, kFirstInputAt, Fix64::ONE + 1, 8); }),
         "player 1's input of frame 0 has an axis of 4294967297 (raw fixed point), outside -1 to 1"},
        {"bits of no button", resealed([](std::string& b) { Put(b, kFirstInputAt + 21 + 16, 1u << 20, 4); }),
         "player 2's input of frame 0 has button bits 0x00100000 that are no button"},
        {"missing fields", resealed([](std::string& b) { b.resize(b.size() - 12); }), "ends before field"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Each case starts from a fresh copy, so damages do not add up.
        std::string bytes = good;
        damage.apply(bytes);
        const auto read = FluxGameReplay::Parse(bytes, "match.korvoreplay");
        EXPECT_FALSE(read.replay);
        EXPECT_THAT(read.error, HasSubstr(damage.reason));
        // The second argument of Parse is the name that errors begin with; no file is opened under
        // it.
        EXPECT_THAT(read.error, ::testing::StartsWith("match.korvoreplay: "));
    }
}

TEST(FluxGameReplay, AFirstVersionFileWhosePlayersDisagreeIsRefused) {
    auto bytes = WholeFile::Read(KORVO_SOURCE_DIR "/tests/engine/history/replays/sample-v1.korvoreplay");
    // In the first format each player has a separate inputs field. Player 1's content starts at
    // 115 and is 50 bytes long, and after the 4-byte length of the next field player 2's first
    // frame is at 169.
    ASSERT_TRUE(bytes);
    // Player 2's field (after player 1's 8 + 2 * 21 bytes) starts a frame later.
    Put(*bytes, kFirstFrameAt + 8 + 2 * 21 + 4, 1, 8);
    Reseal(*bytes);
    EXPECT_THAT(FluxGameReplay::Parse(*bytes, "old").error,
                HasSubstr("player 2's inputs (2 frames from frame 1) do not cover player 1's (2 frames from frame 0)"));
}

TEST(FluxGameReplay, OnlyARegularFileIsRead) {
    const TempDirectory temp;
    EXPECT_THAT(FluxGameReplay::Read(temp.Path()).error, HasSubstr("is a directory, not a replay file"));
    EXPECT_THAT(FluxGameReplay::Read(temp.Path() / "none.korvoreplay").error, HasSubstr("cannot be read"));
    // A blocking open of a fifo for reading waits until something opens it for writing, and
    // nothing does here. Read must therefore look at the kind of the file first, or the test would
    // hang.
    const fs::path fifo = temp.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THAT(FluxGameReplay::Read(fifo).error, HasSubstr("is a fifo, not a replay file"));
}

// What recording to a path leaves there.
struct Target {
    const char* name;
    std::function<fs::path(const fs::path& folder)> make; // the path to record to, made in the folder
    const char* refusal;                                  // empty when the recording is written
    // May be an empty function, given as {} in the table, when there is nothing beyond the common
    // checks; the loop tests for that before calling it.
    std::function<void(const fs::path& folder)> check;    // what must hold after Finish
};

// Runs Write against each kind of thing that can sit at the target path. A case expects either the
// full recording or a refusal with the path in front, and its check then looks at whatever was
// there before.
TEST(FluxGameReplayWriter, ReplacesOnlyARegularFileAndMakesNoFolder) {
    const std::string bytes = Sample().Serialize();
    const std::vector<Target> targets = {
        {"a new file", [](const fs::path& d) { return d / "match.korvoreplay"; }, "", {}},
        {"a regular file",
         [](const fs::path& d) {
             std::string error;
             // The old content differs from the recording, so reading back the sample's bytes
             // proves that it was replaced.
             WholeFile::Write(d / "match.korvoreplay", "old", error);
             return d / "match.korvoreplay";
         },
         "",
         {}},
        {"a symbolic link to a regular file",
         [](const fs::path& d) {
             std::string error;
             WholeFile::Write(d / "real.korvoreplay", "old", error);
             // The link is relative and so resolves within its own folder, to the file written one
             // line above.
             fs::create_symlink("real.korvoreplay", d / "link.korvoreplay");
             return d / "link.korvoreplay";
         },
         "",
         [&](const fs::path& d) {
             EXPECT_TRUE(fs::is_symlink(d / "link.korvoreplay")) << "the link stays a link";
             EXPECT_EQ(WholeFile::Read(d / "real.korvoreplay"), bytes) << "the file it points to has the recording";
         }},
        {"a scratch name taken by another file",
         [](const fs::path& d) {
             // The scratch file's usual name is the target with .tmp added. Writing through this
             // link would send the recording to the null device, so the result read back from the
             // target would be wrong.
             fs::create_symlink("/dev/null", d / "match.korvoreplay.tmp");
             return d / "match.korvoreplay";
         },
         "",
         [](const fs::path& d) {
             EXPECT_TRUE(fs::is_symlink(d / "match.korvoreplay.tmp")) << "what is not the writer's is left alone";
         }},
        {"a directory",
         [](const fs::path& d) {
             fs::create_directory(d / "match.korvoreplay");
             return d / "match.korvoreplay";
         },
         "is a directory; a recording replaces only a regular file",
         [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "match.korvoreplay")); }},
        {"a fifo",
         [](const fs::path& d) {
             ::mkfifo((d / "match.korvoreplay").c_str(), 0600);
             return d / "match.korvoreplay";
         },
         "is a fifo; a recording replaces only a regular file",
         [](const fs::path& d) { EXPECT_TRUE(fs::is_fifo(d / "match.korvoreplay")); }},
        {"a symbolic link to a device",
         [](const fs::path& d) {
             // Renaming a finished file onto this path would replace the link itself, which the
             // is_symlink check would notice.
             fs::create_symlink("/dev/null", d / "match.korvoreplay");
             return d / "match.korvoreplay";
         },
         "is a symbolic link to a device; a recording replaces only a regular file",
         [](const fs::path& d) { EXPECT_TRUE(fs::is_symlink(d / "match.korvoreplay")); }},
        {"a symbolic link to nothing",
         [](const fs::path& d) {
             fs::create_symlink("gone.korvoreplay", d / "match.korvoreplay");
             return d / "match.korvoreplay";
         },
         "is a symbolic link to nothing",
         {}},
        {"a file in a folder that does not exist", [](const fs::path& d) { return d / "new" / "match.korvoreplay"; },
         "the folder", [](const fs::path& d) { EXPECT_FALSE(fs::exists(d / "new")) << "no folder is made"; }},
    };
    for (const Target& target : targets) {
        SCOPED_TRACE(target.name);
        // A folder of its own for each case keeps the names, many of which are the same, from
        // clashing.
        const TempDirectory temp;
        const fs::path path = target.make(temp.Path());
        std::string error;
        const bool written = Sample().Write(path, error);
        // An empty refusal marks a case that must succeed. Reading through the path follows a
        // link, so the same comparison serves for plain files and for links to them.
        if (*target.refusal == '\0') {
            EXPECT_TRUE(written) << error;
            EXPECT_EQ(WholeFile::Read(path), bytes);
        } else {
            EXPECT_FALSE(written);
            EXPECT_THAT(error, HasSubstr(target.refusal));
            EXPECT_THAT(error, ::testing::StartsWith(path.generic_string() + ": "));
        }
        if (target.check) {
            target.check(temp.Path());
        }
        for (const auto& entry : fs::directory_iterator(temp.Path())) {
            // Symbolic links are let through because one case puts its own link at the scratch
            // name; a regular file ending in .tmp must be the writer's.
            EXPECT_FALSE(entry.path().extension() == ".tmp" && !entry.is_symlink())
                << "scratch file left: " << entry.path();
        }
    }
}

TEST(FluxGameReplayWriter, WritesAPathWithoutAFolder) {
    const TempDirectory temp;
    const fs::path before = fs::current_path();
    // The name below has no parent part, so the folder to write in has to be taken as the current
    // one. The working directory belongs to the whole process and is changed just for that call.
    fs::current_path(temp.Path());
    std::string error;
    const bool written = Sample().Write("match.korvoreplay", error);
    // Restored before any expectation and before the temporary folder is removed, so a failure
    // cannot leave later tests in a folder that is gone.
    fs::current_path(before);
    EXPECT_TRUE(written) << error;
    EXPECT_EQ(WholeFile::Read(temp.Path() / "match.korvoreplay"), Sample().Serialize());
}

TEST(FluxGameReplayWriter, TheFramesReachTheDiskAsTheyComeAndAnUnfinishedFileIsRemoved) {
    const TempDirectory temp;
    const fs::path path = temp.Path() / "match.korvoreplay";
    std::string error;
    WholeFile::Write(path, "old", error);
    // 10000 frames of 42 bytes make 420000 bytes. Allowing 65536 of them to be still in memory,
    // the scratch file must already be larger than 354464 bytes, which a writer that kept
    // everything until Finish would not reach.
    constexpr std::int64_t kFrames = 10000;
    {
        // The scope ends without a call to Finish, so the writer's destructor has to remove the
        // scratch file and leave the old target as it was.
        FluxGameReplayWriter writer;
        ASSERT_TRUE(writer.Open(path, error)) << error;
        writer.Begin(Sample().setup);
        for (std::int64_t frame = 0; frame < kFrames; ++frame) {
            writer.Frame(frame, FrameInput(NetworkButtonPress::Button1, 0), FrameInput());
        }
        // What the writer still holds is less than a write's worth.
        EXPECT_GT(fs::file_size(path.string() + ".tmp"), std::uintmax_t{kFrames * 42 - (1u << 16)});
        EXPECT_EQ(WholeFile::Read(path), "old") << "the target is untouched until the recording is finished";
    }
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
    EXPECT_EQ(WholeFile::Read(path), "old");
}

TEST(FluxGameReplayWriter, ATargetThatChangedKindMeanwhileIsLeftAlone) {
    const TempDirectory temp;
    const fs::path path = temp.Path() / "match.korvoreplay";
    FluxGameReplayWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path, error)) << error;
    writer.Begin(Sample().setup);
    writer.Frame(0, FrameInput(), FrameInput());
    // Nothing was at the path when Open looked, so the kind of the target has to be checked again
    // in Finish, before the recording is moved there.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(writer.Finish(std::nullopt, error));
    EXPECT_THAT(error, HasSubstr("has become a fifo meanwhile"));
    EXPECT_TRUE(fs::is_fifo(path));
    // The writer still exists at this point, so it is the failed Finish that cleans up, not the
    // destructor.
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
}

TEST(FluxGameReplayWriter, RefusesFramesOutOfOrder) {
    const TempDirectory temp;
    FluxGameReplayWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(temp.Path() / "match.korvoreplay", error)) << error;
    writer.Begin(Sample().setup);
    writer.Frame(0, FrameInput(), FrameInput());
    // Frame 1 is missing. The fault is not reported by this call but kept until Finish, which then
    // refuses the recording and creates no target.
    writer.Frame(2, FrameInput(), FrameInput());
    EXPECT_FALSE(writer.Finish(std::nullopt, error));
    EXPECT_THAT(error, HasSubstr("frame 2 came after frame 0"));
    EXPECT_FALSE(fs::exists(temp.Path() / "match.korvoreplay"));
}

} // namespace
} // namespace Korvo3D
