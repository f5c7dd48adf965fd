/*
 * Plays whole matches without a window and checks how they end, what they log and whether a
 * recording leads to the same state again. ShortMatch supplies the options that the tests alter,
 * Make builds the match, and Play runs it with an event log on its step hook and gathers the
 * results. PlayBack feeds a recording through Play again. Fighters and the state digest are
 * reached through static calls, not through a match object, so they have to be read while the
 * match in question is the current one. Several tests change life points in the step hook to steer
 * the result.
 */
#include "app/HeadlessMatch.h"

#include "app/MatchEventLog.h"
#include "definitions/CharacterInfo.h"
#include "engine/core/Korvo.h"
#include "engine/core/KorvoScreen.h"
#include "fighter/ControlsScript.h"
#include "fixedmath/FPMath.h"
#include "host/Scene.h"
#include "host/headless/HeadlessAudio.h"
#include "host/headless/ScriptedInputDevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <sstream>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;
using ::testing::HasSubstr;

// One round of three seconds, with a cap of 3600 frames, a minute at 60 frames a second, so the
// timer ends the match long before the cap does. Recording is on because PlayBack and the frame
// count check need it.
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

std::unique_ptr<HeadlessMatch> Make(HeadlessMatchOptions options) {
    auto made = HeadlessMatch::Create(std::move(options));
    // The ternary keeps front() from being called on an empty error list. A refused set-up is
    // reported here and comes back as null, which callers have to check for.
    EXPECT_TRUE(made.match) << (made.errors.empty() ? "" : made.errors.front());
    return std::move(made.match);
}

// What a match printed and ended in.
struct Played {
    std::string log;
    std::uint64_t digest = 0;
    std::int64_t frames = 0;
    FluxGameReplay recording;
    // Stays Running when no match could be made, so such a result is not taken for a decided one.
    HeadlessMatchEnd end = HeadlessMatchEnd::Running;
};

// afterStep runs after each fixed step, once the log has seen it.
Played Play(HeadlessMatchOptions options, MatchEventLog::Format format = MatchEventLog::Format::Text,
            std::function<void()> afterStep = {}) {
    Played played;
    auto match = Make(std::move(options));
    if (!match) {
        return played;
    }
    std::ostringstream out;
    MatchEventLog log(out, format);
    // The log looks at the step first, so whatever afterStep changes shows up in the log at the
    // next step at the earliest.
    match->onStep = [&log, &afterStep](std::int64_t) {
        log.Step();
        if (afterStep) {
            afterStep();
        }
    };
    played.end = match->Run();
    // The digest comes from the current engine state, so it is taken before this match goes away
    // or another one is made. Finish needs it too, for the result it writes.
    played.digest = HeadlessMatch::StateDigest();
    played.frames = match->frames();
    log.Finish({match->winner(), match->rounds(), match->frames(), played.digest, played.end});
    played.log = out.str();
    played.recording = match->recording();
    return played;
}

// Plays the recording back, with the options the replay does not replace.
Played PlayBack(const FluxGameReplay& recording, std::int64_t frameCap) {
    // Characters, stage, seed and round timer are left unset, because the replay's own set-up
    // provides them.
    HeadlessMatchOptions replaying;
    replaying.contentDirectory = KORVO_SOURCE_DIR "/content";
    replaying.frameCap = frameCap;
    // The recording goes through its serialized form and back, so the replay tests also cover
    // writing and parsing.
    auto parsed = FluxGameReplay::Parse(recording.Serialize(), "recording");
    EXPECT_TRUE(parsed.replay) << parsed.error;
    replaying.replay = std::move(parsed.replay);
    return Play(std::move(replaying));
}

// Rounds of a second, drawn one after another until the frame cap: the boxers' lives are kept
// full, so every time over finds them even.
HeadlessMatchOptions DrawnRounds(std::int64_t frameCap) {
    HeadlessMatchOptions options = ShortMatch();
    // The options still ask for one round, but a drawn round does not settle the match, so another
    // follows until the cap.
    options.roundTimer = Fix64(1);
    options.frameCap = frameCap;
    return options;
}

void KeepLivesFull() {
    for (int player : {1, 2}) {
        ControlsScript* fighter = Korvo::GetControlsScript(player);
        // Damage can still be dealt within a step, but it is refilled before the next one, so
        // neither boxer carries a deficit to time over.
        fighter->currentLifePoints = Fix64(fighter->myInfo->lifePoints);
    }
}

// Scripted boxers with time enough to decide the round.
HeadlessMatchOptions ScriptedBout() {
    HeadlessMatchOptions options = ShortMatch();
    options.opponents = HeadlessOpponents::Scripted;
    options.roundTimer = Fix64(30);
    return options;
}

Fix64 LifeRatio(const CharacterInfo& character) {
    // Compares shares instead of points, since boxers can have different full lives: 50 of 100
    // gives 0.5 and ranks below 60 of 80, which gives 0.75.
    return Korvo::GetControlsScript(character.playerNum)->currentLifePoints / Fix64(character.lifePoints);
}

TEST(HeadlessMatch, AShortMatchEndsWithTheWinnerOfTheRound) {
    auto match = Make(ShortMatch());
    ASSERT_TRUE(match);
    // Whatever the fighters land, player 2 starts the round behind, so time over decides it.
    match->onStep = [](std::int64_t) {
        ControlsScript* second = Korvo::GetControlsScript(2);
        const Fix64 full(second->myInfo->lifePoints);
        // The test for full life keeps the halving from repeating: a life of 100 becomes 50, which
        // no longer equals 100 at the next step.
        if (second->currentLifePoints == full) {
            second->currentLifePoints = full / Fix64(2);
        }
    };
    EXPECT_EQ(match->Run(), HeadlessMatchEnd::Decided);
    ASSERT_NE(match->winner(), nullptr);
    ASSERT_NE(match->loser(), nullptr);
    EXPECT_GT(LifeRatio(*match->winner()), LifeRatio(*match->loser()));
    EXPECT_EQ(match->rounds(), 1);
    EXPECT_LT(match->frames(), 60 * 60);
    // The recording holds one entry per frame played, with no gap and no extra.
    EXPECT_EQ(match->recording().FrameCount(), match->frames());
    EXPECT_FALSE(match->Step()) << "a decided match steps no more";
}

TEST(HeadlessMatch, AMatchPlayedAtOnceGoesPastTheScreenTheHubStartedOn) {
    HeadlessMatchOptions options = ShortMatch();
    options.prepareHub = [](SceneObject&, const FluxMatchSetup&) {
        // The intro, as the hub's screen starters show it; it fades out when left.
        auto& intro = Scene::Current()->Create("IntroScreen", Korvo::canvas).AddComponent<KorvoScreen>();
        Korvo::currentScreen = &intro;
        return std::vector<std::string>{};
    };
    auto match = Make(std::move(options));
    ASSERT_TRUE(match);
    // Checked before the first step, so Create itself has to get past the intro. A fade that
    // waited for steps would still leave the screen set here.
    EXPECT_EQ(Korvo::currentScreen, nullptr);
    EXPECT_EQ(match->Run(), HeadlessMatchEnd::Decided);
}

TEST(HeadlessMatch, APersonAgainstTheRuleBasedOpponentIsAMatchThatBuilds) {
    // The options keep only a pointer to the device, so it is declared before the match and
    // outlives it. No presses are scripted on it, so this person stands idle.
    ScriptedInputDevice person;
    HeadlessMatchOptions options = ShortMatch();
    options.opponents = HeadlessOpponentKinds(HeadlessOpponents::Fuzzy);
    options.player1Human = true;
    options.inputDevice = &person;
    auto made = HeadlessMatch::Create(std::move(options));
    ASSERT_TRUE(made.match) << made.errors.front();
    // The human flag wins over the opponent kind for player 1, while player 2 stays with the
    // computer.
    EXPECT_FALSE(Korvo::GetCPU(1));
    EXPECT_TRUE(Korvo::GetCPU(2));
    EXPECT_EQ(made.match->Run(), HeadlessMatchEnd::Decided);
}

// With no battle HUD to play them, the match plays the stage's music (looped) from the start
// and the winner's jingle (once) when the match is decided.
TEST(HeadlessMatch, TheStagesMusicPlaysFromTheStartAndTheWinnersJingleAtTheEnd) {
    HeadlessAudio audio;
    HeadlessMatchOptions options = ShortMatch();
    options.audio = &audio;
    auto match = Make(std::move(options));
    ASSERT_TRUE(match);
    const auto music = [&audio] { return audio.Plays(HeadlessAudio::Kind::Music); };
    // No step has run yet, so the stage's music must have been started by Create.
    ASSERT_EQ(music().size(), 1u);
    EXPECT_EQ(music()[0].clip, "music/crowd");
    EXPECT_TRUE(music()[0].loop);
    match->onStep = [](std::int64_t) {
        ControlsScript* second = Korvo::GetControlsScript(2);
        // Min lowers the life to one point but never raises it, so 0 stays 0 and a knock-out is
        // not undone. Player 2 is therefore the one who loses.
        second->currentLifePoints = FPLibrary::FPMath::Min(second->currentLifePoints, Fix64(1));
    };
    ASSERT_EQ(match->Run(), HeadlessMatchEnd::Decided);
    ASSERT_EQ(music().size(), 2u);
    EXPECT_EQ(music()[1].clip, "music/victory");
    EXPECT_FALSE(music()[1].loop);
    EXPECT_EQ(music()[1].volume, music()[0].volume) << "at the music volume";
}

TEST(HeadlessMatch, TheSeedFixesTheWholeMatch) {
    // The matches run one after another in the same process, so equal results also show that an
    // earlier match leaves nothing behind that alters a later one.
    const Played first = Play(ShortMatch(7));
    const Played again = Play(ShortMatch(7));
    const Played other = Play(ShortMatch(8));
    EXPECT_THAT(first.log, HasSubstr("round 1 begins"));
    EXPECT_THAT(first.log, HasSubstr("time over in round 1"));
    EXPECT_EQ(first.log, again.log);
    EXPECT_EQ(first.digest, again.digest);
    EXPECT_NE(first.digest, other.digest) << "the opponents draw from the seed";
}

TEST(HeadlessMatch, AReplayPlaysTheRecordedInputsToTheSameEnd) {
    const Played recorded = Play(ScriptedBout());
    ASSERT_EQ(recorded.end, HeadlessMatchEnd::Decided);
    // The scripted opponents really play (each knows its own fighter).
    bool pressed = false;
    // A recording without any presses could replay to the same end and prove little, so player 1
    // must have pressed a button in at least one frame.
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
    const Played decided = Play(ScriptedBout());
    ASSERT_EQ(decided.end, HeadlessMatchEnd::Decided);
    HeadlessMatchOptions cutShort = ShortMatch();
    // A round of 60 seconds cannot time out within 250 frames, so this match is cut off by the cap
    // and its recording stops in the middle of a round.
    cutShort.roundTimer = Fix64(60);
    cutShort.frameCap = 250; // a second into the round
    const Played capped = Play(cutShort);
    ASSERT_EQ(capped.end, HeadlessMatchEnd::FrameCap);
    for (const Played* recorded : {&decided, &capped}) {
        // The cap is half the recorded length, so a replay that obeyed it would stop at frame 125
        // of 250 and fail the frame count below.
        const Played replayed = PlayBack(recorded->recording, recorded->frames / 2);
        // A recording that reached a decision reaches it again. The one that was cut short simply
        // runs out of inputs.
        EXPECT_EQ(replayed.end, recorded == &decided ? HeadlessMatchEnd::Decided : HeadlessMatchEnd::ReplayEnded);
        EXPECT_EQ(replayed.frames, recorded->frames);
        EXPECT_EQ(replayed.digest, recorded->digest);
    }
}

TEST(HeadlessMatch, TheFrameCapStopsDrawnRoundsAndSaysSo) {
    const Played text = Play(DrawnRounds(600), MatchEventLog::Format::Text, KeepLivesFull);
    EXPECT_EQ(text.end, HeadlessMatchEnd::FrameCap);
    EXPECT_THAT(text.log, HasSubstr("round 1 drawn"));
    EXPECT_THAT(text.log, HasSubstr("round 2 drawn")) << "a drawn round is followed by another";
    // Matched as one piece across the line break, so the cap's line has to stand directly before
    // the result. What follows the frame count is left open.
    EXPECT_THAT(text.log, HasSubstr("frame 600: the frame cap of 600 frames stops the match undecided\n"
                                    "result: no winner (the frame cap stopped the match), rounds 3, frames 600"));

    const Played json = Play(DrawnRounds(600), MatchEventLog::Format::Json, KeepLivesFull);
    std::istringstream lines(json.log);
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(lines, line);) {
        events.push_back(nlohmann::json::parse(line));
    }
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], nlohmann::json::parse(R"({"event":"frameCap","frame":600,"frames":600})"));
    EXPECT_EQ(events.back()["end"], "frameCap");
    EXPECT_TRUE(events.back()["winner"].is_null());
}

TEST(HeadlessMatch, BadSetUpsAreRefusedWithTheReason) {
    // A replay of this pack whose inputs start after the match's first frame.
    FluxGameReplay late;
    // The set-up comes from a real match, so it passes the other checks and the late first frame
    // is the only thing to refuse.
    late.setup = Make(ShortMatch())->setup();
    late.Record(5, FrameInput(), FrameInput());
    // Each edit spoils one thing in options that are otherwise good, and the reason has to appear
    // in the first error reported.
    struct Case {
        const char* name;
        std::function<void(HeadlessMatchOptions&)> edit;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"unknown character", [](auto& o) { o.player2Character = "zed"; },
         "no character \"zed\" in content (characters: ada, bruno, mika)"},
        {"unknown stage", [](auto& o) { o.stage = "moon"; }, "no stage \"moon\" in content (stages: ring, gym)"},
        {"missing pack", [](auto& o) { o.contentDirectory = "/nonexistent/pack"; }, "pack"},
        {"replay of another pack",
         [](auto& o) {
             // Apart from the label this replay is empty, so the pack has to be compared before
             // its characters or inputs are looked at, or another error would come first.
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
        ASSERT_FALSE(made.errors.empty());
        EXPECT_THAT(made.errors.front(), HasSubstr(bad.reason));
    }
}

TEST(MatchEventLog, JsonLinesCarryTheSameEventsAsText) {
    const Played text = Play(ShortMatch());
    // A second match, not the same one logged twice: the shared seed makes its events equal to
    // those of the text run.
    const Played json = Play(ShortMatch(), MatchEventLog::Format::Json);
    std::istringstream lines(json.log);
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(lines, line);) {
        events.push_back(nlohmann::json::parse(line));
    }
    ASSERT_GE(events.size(), 3u);
    // Text has one line per event, as JSON does, so counting line breaks compares the number of
    // events.
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.log.begin(), text.log.end(), '\n')), events.size());
    EXPECT_EQ(events.front()["event"], "roundBegins");
    EXPECT_EQ(events.front()["round"], 1);
    const nlohmann::json& result = events.back();
    EXPECT_EQ(result["event"], "result");
    EXPECT_EQ(result["frames"], json.frames);
    // Sixteen hex digits and the terminator. Leading zeros are kept, so a digest of 0xab is
    // written as 00000000000000ab.
    char digest[17];
    std::snprintf(digest, sizeof(digest), "%016llx", static_cast<unsigned long long>(json.digest));
    EXPECT_EQ(result["digest"], digest);
    EXPECT_THAT(text.log, HasSubstr(std::string("digest ") + digest));
}

// The events of a scripted round of the default pack, handed to a sink, and the boxers' full
// life; `edit` runs after every step, before the log looks at it.
struct RoundEvents {
    std::vector<MatchEvent> events;
    // Index 0 is player 1 and index 1 is player 2.
    std::array<double, 2> fullLife{};
};

RoundEvents EventsOfARound(std::function<void()> edit = {}) {
    HeadlessMatchOptions options = ShortMatch();
    options.opponents = HeadlessOpponents::Scripted;
    options.roundTimer = Fix64(20);
    auto match = Make(std::move(options));
    RoundEvents round;
    if (!match) {
        return round;
    }
    MatchEventLog log([&round](const MatchEvent& event) { round.events.push_back(event); });
    match->onStep = [&](std::int64_t) {
        round.fullLife = {double(Korvo::GetPlayer(1)->lifePoints), double(Korvo::GetPlayer(2)->lifePoints)};
        // Unlike in Play, the edit comes before the log's step, so the log sees the changed life
        // in the same step.
        if (edit) {
            edit();
        }
        log.Step();
    };
    match->Run();
    // The digest is passed as 0 because the tests that use these events do not look at it.
    log.Finish({match->winner(), match->rounds(), match->frames(), 0});
    return round;
}

int PlayerIn(const MatchEvent& event, const char* role) {
    // The at() calls throw when a field is missing, so an event without this role fails the test
    // instead of yielding a made-up player.
    return event.fields.at(role).at("player").get<int>();
}

TEST(MatchEventLog, PunchesAreReportedWithTheLifeTheyLeave) {
    const RoundEvents round = EventsOfARound();
    std::array<double, 2> life{};
    int strikes = 0;
    for (const MatchEvent& event : round.events) {
        if (event.name == "roundBegins") {
            // Lives are full again when a round begins, so the running totals start over.
            life = round.fullLife;
        }
        if (event.name != "hit" && event.name != "block") {
            continue;
        }
        ++strikes;
        const int defender = PlayerIn(event, "defender");
        // The players are numbered 1 and 2, so 3 minus one gives the other: 3 - 1 = 2 and 3 - 2 =
        // 1.
        EXPECT_EQ(PlayerIn(event, "attacker"), 3 - defender);
        EXPECT_FALSE(event.fields.at("move").get<std::string>().empty());
        const double left = event.fields.at("life").get<double>();
        // A reference, so that storing the new life at the end of the loop updates the array. With
        // 100 before, a hit leaving 90 passes, and the next hit must then leave less than 90.
        double& before = life[static_cast<std::size_t>(defender - 1)];
        // A landed punch always does damage; a blocked one at most its chip.
        if (event.name == "hit") {
            EXPECT_LT(left, before) << event.AsText() << ": the life after the damage";
        } else {
            EXPECT_LE(left, before) << event.AsText();
        }
        EXPECT_THAT(event.text, HasSubstr(" life left"));
        before = left;
    }
    // Without a single strike the loop would have checked nothing and still passed.
    EXPECT_GT(strikes, 0) << "the scripted boxers reach each other";
}

TEST(MatchEventLog, ThePunchThatKnocksOutComesBeforeTheKnockOut) {
    // Bruno enters the round with one life point: the first punch he takes ends it.
    const std::vector<MatchEvent> events = EventsOfARound([] {
                                               ControlsScript* bruno = Korvo::GetControlsScript(2);
                                               // Only a full life is cut, so this does not give
                                               // back a point once the punch has taken the last
                                               // one.
                                               if (bruno->currentLifePoints == Fix64(bruno->myInfo->lifePoints)) {
                                                   bruno->currentLifePoints = Fix64::One;
                                               }
                                           }).events;
    const auto out =
        std::find_if(events.begin(), events.end(), [](const MatchEvent& e) { return e.name == "knockOut"; });
    ASSERT_NE(out, events.end());
    EXPECT_EQ(out->fields.at("player"), 2);
    // The reverse iterator made from the knock-out starts at the event just before it, so this
    // walks back to the latest hit on player 2. Reaching rend means that no such hit came first.
    const auto punch = std::find_if(std::make_reverse_iterator(out), events.rend(), [](const MatchEvent& e) {
        return e.name == "hit" && e.fields.at("defender").at("player") == 2;
    });
    ASSERT_NE(punch, events.rend());
    EXPECT_EQ(punch->fields.at("life").get<double>(), 0.0);
    // Both events may fall in the same frame, so equal frames are allowed. The search above
    // already proves their order in the log.
    EXPECT_LE(*punch->frame, *out->frame);
}

TEST(MatchEventLog, EventsOfReSimulatedFramesAreNotPrintedAgain) {
    auto match = Make(ShortMatch());
    ASSERT_TRUE(match);
    std::ostringstream out;
    MatchEventLog log(out, MatchEventLog::Format::Text);
    // Every step claims to be a re-simulated one, so the log should stay empty for the whole
    // match. Finish is not called, which leaves only the output of Step to check.
    log.isResimulating = [] { return true; };
    match->onStep = [&log](std::int64_t) { log.Step(); };
    match->Run();
    EXPECT_EQ(out.str(), "");
}

} // namespace
} // namespace Korvo3D
