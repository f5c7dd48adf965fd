#include "engine/history/FluxGameReplay.h"

#include "definitions/TempDirectory.h"
#include "util/Fnv1a.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;
using ::testing::HasSubstr;

constexpr std::size_t kLengthAt = 12;
constexpr std::size_t kChecksumAt = 20;
constexpr std::size_t kBodyAt = 28;

FluxGameReplay Sample() {
    FluxGameReplay replay;
    replay.setup = {"content", 0x0123456789abcdefull, "ada", "bruno", "ring", -7, 3, Fix64(20)};
    const NetworkButtonPress jab = NetworkButtonPress::Button1;
    replay.Record(0, FrameInput(), FrameInput(Fix64(-1), Fix64::Zero, NetworkButtonPress::None, 2));
    replay.Record(1, FrameInput(Fix64::FromRaw(-3), Fix64::One, jab, FrameInput::NullSelectedOption), FrameInput());
    replay.finalDigest = 0xfeedfacecafebeefull;
    return replay;
}

void Put(std::string& bytes, std::size_t at, std::uint64_t value, std::size_t size) {
    for (std::size_t n = 0; n < size; ++n) {
        bytes[at + n] = static_cast<char>((value >> (8 * n)) & 0xFF);
    }
}

// Header length and checksum made to fit the body again, so a damaged field is what is read.
void Reseal(std::string& bytes) {
    Put(bytes, kLengthAt, bytes.size() - kBodyAt, 8);
    Put(bytes, kChecksumAt, Fnv1a::Hash(std::string_view(bytes).substr(kBodyAt)), 8);
}

TEST(FluxGameReplay, RoundTripsThroughItsFile) {
    const FluxGameReplay written = Sample();
    test_support::TempDirectory temp;
    const auto path = temp.Path() / "match.korvoreplay";
    std::string error;
    ASSERT_TRUE(written.Write(path, error)) << error;

    const auto read = FluxGameReplay::Read(path);
    ASSERT_TRUE(read.replay) << read.error;
    const FluxGameReplay& replay = *read.replay;
    EXPECT_EQ(replay.setup, written.setup);
    EXPECT_EQ(replay.finalDigest, written.finalDigest);
    EXPECT_EQ(replay.initialStateFormat, FluxGameReplay::NoInitialState);
    EXPECT_EQ(replay.FrameCount(), 2);
    for (std::int64_t frame = 0; frame < 2; ++frame) {
        FrameInput got1, got2, want1, want2;
        ASSERT_TRUE(replay.TryGetInputs(frame, got1, got2));
        ASSERT_TRUE(written.TryGetInputs(frame, want1, want2));
        EXPECT_EQ(got1, want1) << frame;
        EXPECT_EQ(got2, want2) << frame;
    }
    FrameInput past1, past2;
    EXPECT_FALSE(replay.TryGetInputs(2, past1, past2));
    EXPECT_EQ(replay.Serialize(), written.Serialize());
}

TEST(FluxGameReplay, EachDamageIsRefusedWithItsReason) {
    const std::string good = Sample().Serialize();
    // The first field is the content label: its length, then "content".
    const std::size_t labelLength = kBodyAt;
    struct Damage {
        const char* name;
        std::function<void(std::string&)> apply;
        const char* reason;
    };
    const std::vector<Damage> damages = {
        {"empty file", [](std::string& b) { b.clear(); }, "truncated: 0 bytes"},
        {"wrong magic", [](std::string& b) { b[0] = 'X'; }, "not a replay file"},
        {"unknown version", [](std::string& b) { Put(b, 8, 2, 4); }, "replay version 2 is not supported"},
        {"truncated body", [](std::string& b) { b.pop_back(); }, "truncated: the body should be"},
        {"bytes after the body", [](std::string& b) { b.push_back('\0'); }, "damaged: the body should be"},
        {"absurd body length", [](std::string& b) { Put(b, kLengthAt, 1ull << 40, 8); }, "absurd body length"},
        {"flipped body byte", [](std::string& b) { b[b.size() - 3] ^= 0x10; }, "does not match its checksum"},
        {"field longer than the body",
         [](std::string& b) {
             Put(b, labelLength, 0xFFFFFFFFu, 4);
             Reseal(b);
         },
         "field \"content label\" claims 4294967295 bytes"},
        {"text too long",
         [](std::string& b) {
             const std::string label(FluxGameReplay::MaxTextBytes + 1, 'x');
             b = b.substr(0, kBodyAt) + std::string(4, '\0') + label + b.substr(kBodyAt + 4 + 7);
             Put(b, kBodyAt, label.size(), 4);
             Reseal(b);
         },
         "at most 4096"},
        {"seed of the wrong size",
         [](std::string& b) {
             // The seed field follows label, hash, two characters and the stage.
             const std::size_t seedAt = kBodyAt + (4 + 7) + (4 + 8) + (4 + 3) + (4 + 5) + (4 + 4);
             b.insert(seedAt + 4, 1, '\0');
             Put(b, seedAt, 5, 4);
             Reseal(b);
         },
         "field \"seed\" holds 5 bytes, not 4"},
        {"unknown initial state",
         [](std::string& b) {
             // After the stage come seed, rounds and the timer, then the state's own length.
             const std::size_t stateAt =
                 kBodyAt + (4 + 7) + (4 + 8) + (4 + 3) + (4 + 5) + (4 + 4) + (4 + 4) + (4 + 4) + (4 + 8) + 4;
             Put(b, stateAt, 9, 4);
             Reseal(b);
         },
         "initial state format 9 is unknown"},
        {"missing fields",
         [](std::string& b) {
             b.resize(b.size() - 12);
             Reseal(b);
         },
         "ends before field"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        std::string bytes = good;
        damage.apply(bytes);
        const auto read = FluxGameReplay::Parse(bytes, "match.korvoreplay");
        EXPECT_FALSE(read.replay);
        EXPECT_THAT(read.error, HasSubstr(damage.reason));
        EXPECT_THAT(read.error, ::testing::StartsWith("match.korvoreplay: "));
    }
    EXPECT_THAT(FluxGameReplay::Read("/nonexistent/match.korvoreplay").error, HasSubstr("cannot be read"));
}

} // namespace
} // namespace Korvo3D
