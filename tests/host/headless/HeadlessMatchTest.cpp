/*
 * Plays whole matches without a display and compares how they end, what they log and a digest of
 * the final state. ShortMatch supplies valid options that tests then alter, Make builds the match,
 * and Play runs it with an event log attached and gathers the results in Played. PlayBack feeds a
 * recording through the same route. The order matters: the log steps with the match, and digest
 * and result are taken after Run while the match still exists.
 */
#include "host/headless/HeadlessMatch.h"

#include "definitions/CharacterInfo.h"
#include "engine/core/Korvo.h"
#include "host/headless/MatchEventLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;
using ::testing::HasSubstr;

// One round of three seconds with recording on. The cap of 3600 frames lies well beyond that, so
// these matches end by the rules and not by the cap. Player 2 is given by a fuller name than the
// "bruno" listed in the refusal text below, so both forms must resolve.
HeadlessMatchOptions ShortMatch(std::int32_t seed = 7) {
    HeadlessMatchOptions options;
    options.contentDirectory = KORVO_SOURCE_DIR "/content";
    options.player1Character = "ada";
    options.player2Character = "Bruno Kane";
    options.stage = "gym";
    options.seed = seed;
    options.rounds = 1;
    options.roundTimer = Fix64(3);
    options.frameCap = 60 * 60;
    options.record = true;
    return options;
}

// Returns null after recording a failure, so callers have to check before using the match.
std::unique_ptr<HeadlessMatch> Make(HeadlessMatchOptions options) {
    auto made = HeadlessMatch::Create(std::move(options));
    EXPECT_TRUE(made.match) << (made.errors.empty() ? "" : made.errors.front());
    return std::move(made.match);
}

// What a match printed and ended in.
struct Played {
    std::string log;
    std::uint64_t digest = 0;
    std::int64_t frames = 0;
    FluxGameReplay recording;
    HeadlessMatchEnd end = HeadlessMatchEnd::Running;
};

Played Play(HeadlessMatchOptions options, MatchEventLog::Format format = MatchEventLog::Format::Text) {
    Played played;
    auto match = Make(std::move(options));
    if (!match) {
        // The result keeps its defaults, with the end still Running, so later comparisons fail
        // instead of crashing.
        return played;
    }
    std::ostringstream out;
    MatchEventLog log(out, format);
    match->onStep = [&log](std::int64_t) { log.Step(); };
    played.end = match->Run();
    // StateDigest is static and reads the engine's present state, so it must come before anything
    // else creates or runs a match.
    played.digest = HeadlessMatch::StateDigest();
    played.frames = match->frames();
    log.Finish({match->winner(), match->rounds(), match->frames(), played.digest, played.end});
    played.log = out.str();
    played.recording = match->recording();
    return played;
}

// Plays the recording back, with the options the replay does not replace.
Played PlayBack(const FluxGameReplay& recording, std::int64_t frameCap) {
    HeadlessMatchOptions replaying;
    replaying.contentDirectory = KORVO_SOURCE_DIR "/content";
    replaying.frameCap = frameCap;
    // Going through Serialize and Parse makes each playback test the stored form as well.
    auto parsed = FluxGameReplay::Parse(recording.Serialize(), "recording");
    EXPECT_TRUE(parsed.replay) << parsed.error;
    replaying.replay = std::move(parsed.replay);
    return Play(std::move(replaying));
}

// Rounds of a second, drawn one after another until the frame cap: random opponents land
// nothing that soon.
HeadlessMatchOptions DrawnRounds(std::int64_t frameCap) {
    HeadlessMatchOptions options = ShortMatch();
    options.roundTimer = Fix64(1);
    options.frameCap = frameCap;
    return options;
}

// Fighters may have different life totals, so the share left is compared and not the points.
Fix64 LifeRatio(const CharacterInfo& character) {
    return character.currentLifePoints / Fix64(character.lifePoints);
}

TEST(HeadlessMatch, AShortMatchEndsWithTheWinnerOfTheRound) {
    auto match = Make(ShortMatch());
    ASSERT_TRUE(match);
    // Whatever the fighters land, player 2 starts the round behind, so time over decides it.
    match->onStep = [](std::int64_t) {
        CharacterInfo* second = Korvo::GetPlayer(2);
        // Halves the life only when it is full, so the handicap is applied once and later damage
        // is left alone.
        if (second->currentLifePoints == Fix64(second->lifePoints)) {
            second->currentLifePoints = Fix64(second->lifePoints) / Fix64(2);
        }
    };
    EXPECT_EQ(match->Run(), HeadlessMatchEnd::Decided);
    ASSERT_NE(match->winner(), nullptr);
    ASSERT_NE(match->loser(), nullptr);
    EXPECT_GT(LifeRatio(*match->winner()), LifeRatio(*match->loser()));
    EXPECT_EQ(match->rounds(), 1);
    // Staying below the cap shows that the round's result ended the match.
    EXPECT_LT(match->frames(), 60 * 60);
    EXPECT_EQ(match->recording().FrameCount(), match->frames());
    // Decided is final: a further Step has to refuse.
    EXPECT_FALSE(match->Step()) << "a decided match steps no more";
}

TEST(HeadlessMatch, TheSeedFixesTheWholeMatch) {
    const Played first = Play(ShortMatch(7));
    const Played again = Play(ShortMatch(7));
    const Played other = Play(ShortMatch(8));
    EXPECT_THAT(first.log, HasSubstr("round 1 begins"));
    EXPECT_THAT(first.log, HasSubstr("time over in round 1"));
    EXPECT_EQ(first.log, again.log);
    EXPECT_EQ(first.digest, again.digest);
    // Only the digest is compared for the other seed, since two different matches could still
    // print the same lines.
    EXPECT_NE(first.digest, other.digest) << "the opponents draw from the seed";
}

TEST(HeadlessMatch, AReplayPlaysTheRecordedInputsToTheSameEnd) {
    HeadlessMatchOptions scripted = ShortMatch();
    scripted.opponents = HeadlessOpponents::Scripted;
    const Played recorded = Play(scripted);
    // The scripted opponents really play (each knows its own fighter).
    bool pressed = false;
    // Without a button press, comparing the replay would prove little: two matches with empty
    // inputs agree easily.
    for (std::int64_t frame = 0; frame < recorded.recording.FrameCount(); ++frame) {
        FrameInput player1, player2;
        recorded.recording.TryGetInputs(frame, player1, player2);
        pressed = pressed || player1.buttons() != NetworkButtonPress::None;
    }
    EXPECT_TRUE(pressed);

    const Played replayed = PlayBack(recorded.recording, 60 * 60);
    EXPECT_EQ(replayed.log, recorded.log);
    EXPECT_EQ(replayed.digest, recorded.digest);
    EXPECT_EQ(replayed.frames, recorded.frames);
}

TEST(HeadlessMatch, AReplayPlaysToItsOwnEndWhateverTheFrameCap) {
    HeadlessMatchOptions scripted = ShortMatch();
    scripted.opponents = HeadlessOpponents::Scripted;
    const Played decided = Play(scripted);
    ASSERT_EQ(decided.end, HeadlessMatchEnd::Decided);
    const Played capped = Play(DrawnRounds(500));
    ASSERT_EQ(capped.end, HeadlessMatchEnd::FrameCap);
    for (const Played* recorded : {&decided, &capped}) {
        // Half the recorded length is passed as the cap, so a replay that obeyed it would stop
        // early. The 500-frame recording gets a cap of 250 and must still run all 500, then end
        // because its inputs run out.
        const Played replayed = PlayBack(recorded->recording, recorded->frames / 2);
        EXPECT_EQ(replayed.end, recorded == &decided ? HeadlessMatchEnd::Decided : HeadlessMatchEnd::ReplayEnded);
        EXPECT_EQ(replayed.frames, recorded->frames);
        EXPECT_EQ(replayed.digest, recorded->digest);
    }
}

TEST(HeadlessMatch, TheFrameCapStopsDrawnRoundsAndSaysSo) {
    const Played text = Play(DrawnRounds(600));
    EXPECT_EQ(text.end, HeadlessMatchEnd::FrameCap);
    EXPECT_THAT(text.log, HasSubstr("round 1 drawn"));
    EXPECT_THAT(text.log, HasSubstr("round 2 drawn")) << "a drawn round is followed by another";
    // The cap line is followed directly by the result, and the round count includes round 3.
    EXPECT_THAT(text.log, HasSubstr("frame 600: the frame cap of 600 frames stops the match undecided\n"
                                    "result: no winner (the frame cap stopped the match), rounds 3, frames 600"));

    const Played json = Play(DrawnRounds(600), MatchEventLog::Format::Json);
    std::istringstream lines(json.log);
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(lines, line);) {
        // parse throws on a malformed line, which fails the test, so every line must be a complete
        // JSON value.
        events.push_back(nlohmann::json::parse(line));
    }
    ASSERT_GE(events.size(), 2u);
    // The result is the last event, so the cap is reported just before it.
    EXPECT_EQ(events[events.size() - 2], nlohmann::json::parse(R"({"event":"frameCap","frame":600,"frames":600})"));
    EXPECT_EQ(events.back()["end"], "frameCap");
    EXPECT_TRUE(events.back()["winner"].is_null());
}

TEST(HeadlessMatch, BadSetUpsAreRefusedWithTheReason) {
    // A replay of this pack whose inputs start after the match's first frame.
    FluxGameReplay late;
    late.setup = Make(ShortMatch())->setup();
    // The setup comes from a real match on the same pack, so the first input being at frame 5 is
    // the only thing wrong with this replay.
    late.Record(5, FrameInput(), FrameInput());
    struct Case {
        const char* name;
        std::function<void(HeadlessMatchOptions&)> edit;
        const char* reason;
    };
    // Each entry breaks one thing in valid options. The numeric ones sit just outside their range:
    // 0 and 5184001 around 1 to 5184000, which is a day at 60 frames a second, and 601 above 600.
    // Reasons are matched as substrings, so they may be shortened here.
    const std::vector<Case> cases = {
        {"unknown character", [](auto& o) { o.player2Character = "zed"; },
         "no character \"zed\" in content (characters: ada, bruno, mika)"},
        {"unknown stage", [](auto& o) { o.stage = "moon"; }, "no stage \"moon\" in content (stages: ring, gym)"},
        {"missing pack", [](auto& o) { o.contentDirectory = "/nonexistent/pack"; }, "pack"},
        {"replay of another pack",
         [](auto& o) {
             o.replay.emplace();
             o.replay->setup.contentLabel = "elsewhere";
         },
         "recorded with another content pack (\"elsewhere\")"},
        {"replay starting late", [&](auto& o) { o.replay = late; },
         "the replay's inputs start at frame 5, the match at frame 0"},
        {"no frame cap", [](auto& o) { o.frameCap = 0; }, "the frame cap 0 is out of range (1 to 5184000)"},
        {"frame cap past a day", [](auto& o) { o.frameCap = HeadlessMatchOptions::MaxFrameCap + 1; },
         "the frame cap 5184001 is out of range"},
        {"sync test deeper than the history", [](auto& o) { o.syncTestFrames = 601; },
         "a sync test of 601 frames is out of range (0 to 600)"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.name);
        HeadlessMatchOptions options = ShortMatch();
        bad.edit(options);
        const auto made = HeadlessMatch::Create(std::move(options));
        EXPECT_FALSE(made.match);
        // Stops here when the list is empty, because front() on an empty vector is undefined.
        ASSERT_FALSE(made.errors.empty());
        EXPECT_THAT(made.errors.front(), HasSubstr(bad.reason));
    }
}

TEST(MatchEventLog, JsonLinesCarryTheSameEventsAsText) {
    const Played text = Play(ShortMatch());
    const Played json = Play(ShortMatch(), MatchEventLog::Format::Json);
    std::istringstream lines(json.log);
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(lines, line);) {
        events.push_back(nlohmann::json::parse(line));
    }
    ASSERT_GE(events.size(), 3u);
    // Text writes one line per event, so its newlines must match the number of JSON objects.
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.log.begin(), text.log.end(), '\n')), events.size());
    EXPECT_EQ(events.front()["event"], "roundBegins");
    EXPECT_EQ(events.front()["round"], 1);
    const nlohmann::json& result = events.back();
    EXPECT_EQ(result["event"], "result");
    EXPECT_EQ(result["frames"], json.frames);
    // Sixteen hex digits for 64 bits plus the terminating zero; the format pads with zeros so that
    // the length is fixed.
    char digest[17];
    std::snprintf(digest, sizeof(digest), "%016llx", static_cast<unsigned long long>(json.digest));
    EXPECT_EQ(result["digest"], digest);
    EXPECT_THAT(text.log, HasSubstr(std::string("digest ") + digest));
}

TEST(MatchEventLog, EventsOfReSimulatedFramesAreNotPrintedAgain) {
    auto match = Make(ShortMatch());
    ASSERT_TRUE(match);
    std::ostringstream out;
    MatchEventLog log(out, MatchEventLog::Format::Text);
    // Claims every frame is a re-simulated one, so the log is stepped throughout the match yet
    // must stay silent.
    log.isResimulating = [] { return true; };
    match->onStep = [&log](std::int64_t) { log.Step(); };
    match->Run();
    // Finish is not called here, so not even a result line is expected.
    EXPECT_EQ(out.str(), "");
}

} // namespace
} // namespace Korvo3D
