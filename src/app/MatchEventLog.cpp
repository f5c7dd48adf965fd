/*
 * Turns what the match announces into events, each with a line of text and JSON fields, and hands
 * them to a sink. The handlers subscribed to the hub build an event and pass it to Report, while
 * Step finds knock-downs by comparing each fighter's state with the one it saw before. Hits take a
 * detour: they wait in a pending list until the next Step or Report, when the defender's life can
 * be read after the damage. Finish writes the closing result and with it any hit still waiting.
 */
#include "app/MatchEventLog.h"

#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "definitions/LanguageOptions.h"
#include "definitions/MoveInfo.h"
#include "engine/core/Korvo.h"
#include "fighter/ControlsScript.h"

#include <cmath>
#include <cstdio>

namespace Korvo3D {

using FPLibrary::Fix64;

namespace {

using RoundBeginsHandler = Delegate<void(int)>;
using AlertHandler = Delegate<void(const std::string&, CharacterInfo*)>;
using TimeOverHandler = Delegate<void()>;
using ResultHandler = Delegate<void(CharacterInfo*, CharacterInfo*)>;
using StrikeHandler = Delegate<void(HitBox*, MoveInfo*, CharacterInfo*)>;

// 0 stands for nobody; the players are 1 and 2.
int PlayerOf(const CharacterInfo* character) {
    return character != nullptr ? character->playerNum : 0;
}

// Needs a character: PlayerOf accepts null, but the name is read regardless. The callers check
// first.
std::string Who(const CharacterInfo* character) {
    return "player " + std::to_string(PlayerOf(character)) + " (" + character->characterName + ")";
}

// Adds to the fields already there, and ordered_json keeps the order of insertion: a round's
// winner reads round, player, character. The character must not be null.
void AddFighter(nlohmann::ordered_json& fields, const CharacterInfo* character) {
    fields["player"] = PlayerOf(character);
    fields["character"] = character->characterName;
}

// The same two fields as an object of their own, for events that name two fighters and would
// otherwise use the same keys twice.
nlohmann::ordered_json Fighter(const CharacterInfo* character) {
    nlohmann::ordered_json fields;
    AddFighter(fields, character);
    return fields;
}

int CurrentRound() {
    return Korvo::config != nullptr ? Korvo::config->currentRound : 0;
}

int RoundsWon(int player) {
    const ControlsScript* fighter = Korvo::GetControlsScript(player);
    return fighter != nullptr ? fighter->roundsWon : 0;
}

// How the result tells why the match stopped: its "end" in JSON and, for a match without a
// winner, why in the text.
struct EndText {
    HeadlessMatchEnd end;
    const char* name;
    const char* whyUndecided;
};

// An ending without a row here gets no "end" in the result. A null reason makes Finish leave out
// the brackets, so a decided match without a winner reads just "no winner".
constexpr EndText kEndTexts[] = {
    {HeadlessMatchEnd::Decided, "decided", nullptr},
    {HeadlessMatchEnd::FrameCap, "frameCap", "the frame cap stopped the match"},
    {HeadlessMatchEnd::ReplayEnded, "replayEnded", "the replay ended before a decision"},
    {HeadlessMatchEnd::SyncTestFailed, "syncTestFailed", "the sync test failed"},
};

// None when the caller did not say (Running).
const EndText* TextOf(HeadlessMatchEnd end) {
    for (const EndText& text : kEndTexts) {
        if (text.end == end) {
            return &text;
        }
    }
    return nullptr;
}

// Sixteen digits and the terminator fill the 17 characters. Leading zeros are kept, so digests
// have one width and compare as text: 255 gives 00000000000000ff.
std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Life to a hundredth of a point: chip damage leaves halves and tenths.
double LifeOf(const CharacterInfo* character) {
    // 87.456 becomes 87.46. Without a character the life is 0.
    return character != nullptr ? std::round(character->currentLifePoints.AsDouble() * 100.0) / 100.0 : 0.0;
}

// %g drops trailing zeros, so 100 reads "100" and 87.5 reads "87.5". It keeps six significant
// digits: 12345.67 reads "12345.7" in the text, while the JSON field holds the number itself.
std::string LifeText(double life) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", life);
    return text;
}

std::string MoveName(const MoveInfo* move) {
    return move != nullptr ? move->moveName : std::string();
}

} // namespace

// An event without a frame, such as the final result, is its text alone.
std::string MatchEvent::AsText() const {
    return frame ? "frame " + std::to_string(*frame) + ": " + text : text;
}

// The name and frame come first, then the fields in the order they were added. A field called
// "event" or "frame" would overwrite those. Without an indent dump writes a single line, so a
// stream holds one event per line; it throws on text that is not valid UTF-8.
std::string MatchEvent::AsJson() const {
    nlohmann::ordered_json json;
    json["event"] = name;
    if (frame) {
        json["frame"] = *frame;
    }
    for (const auto& [key, value] : fields.items()) {
        json[key] = value;
    }
    return json.dump();
}

// The stream is held by reference and must outlive the log. Flushing after each event lets a
// reader follow the match as it runs, and keeps the lines already written if the program stops
// early.
MatchEventLog::MatchEventLog(std::ostream& out, Format format)
    : _sink([&out, format](const MatchEvent& event) {
          out << (format == Format::Json ? event.AsJson() : event.AsText()) << '\n';
          out.flush();
      }) {
    Subscribe();
}

MatchEventLog::MatchEventLog(Sink sink) : _sink(std::move(sink)) {
    Subscribe();
}

// The handlers are bound to this object's address, so it has to stay in place while subscribed. A
// handler added here needs its Remove in the destructor.
void MatchEventLog::Subscribe() {
    Korvo::OnRoundBegins.Replace(RoundBeginsHandler::Of<&MatchEventLog::OnRoundBegins>(this));
    Korvo::OnNewAlert.Replace(AlertHandler::Of<&MatchEventLog::OnAlert>(this));
    Korvo::OnTimeOver.Replace(TimeOverHandler::Of<&MatchEventLog::OnTimeOver>(this));
    Korvo::OnRoundEnds.Replace(ResultHandler::Of<&MatchEventLog::OnRoundEnds>(this));
    Korvo::OnGameEnds.Replace(ResultHandler::Of<&MatchEventLog::OnGameEnds>(this));
    Korvo::OnHit.Replace(StrikeHandler::Of<&MatchEventLog::OnHit>(this));
    Korvo::OnBlock.Replace(StrikeHandler::Of<&MatchEventLog::OnBlock>(this));
    Korvo::OnParry.Replace(StrikeHandler::Of<&MatchEventLog::OnParry>(this));
}

// Each delegate is built again from the same method and object to name the one to remove. Without
// this the hub would go on calling a destroyed log.
MatchEventLog::~MatchEventLog() {
    Korvo::OnRoundBegins.Remove(RoundBeginsHandler::Of<&MatchEventLog::OnRoundBegins>(this));
    Korvo::OnNewAlert.Remove(AlertHandler::Of<&MatchEventLog::OnAlert>(this));
    Korvo::OnTimeOver.Remove(TimeOverHandler::Of<&MatchEventLog::OnTimeOver>(this));
    Korvo::OnRoundEnds.Remove(ResultHandler::Of<&MatchEventLog::OnRoundEnds>(this));
    Korvo::OnGameEnds.Remove(ResultHandler::Of<&MatchEventLog::OnGameEnds>(this));
    Korvo::OnHit.Remove(StrikeHandler::Of<&MatchEventLog::OnHit>(this));
    Korvo::OnBlock.Remove(StrikeHandler::Of<&MatchEventLog::OnBlock>(this));
    Korvo::OnParry.Remove(StrikeHandler::Of<&MatchEventLog::OnParry>(this));
}

bool MatchEventLog::HubIsResimulating() {
    return Korvo::isResimulating;
}

// Waiting hits go out first, so a hit is written before the knock-out or round end that follows
// from it.
void MatchEventLog::Report(MatchEvent event) {
    FlushHits();
    _sink(event);
}

void MatchEventLog::FlushHits() {
    // Moved out first: the sink may be slow, but never re-entrant.
    std::vector<PendingHit> pending;
    pending.swap(_pendingHits);
    for (PendingHit& hit : pending) {
        // Life is read now, not when the hit was announced. Two hits waiting on the same defender
        // therefore show the same figure, the life left after both.
        const double life = LifeOf(Korvo::GetPlayer(hit.defender));
        hit.event.text += ": " + LifeText(life) + " life left";
        hit.event.fields["life"] = life;
        _sink(hit.event);
    }
}

// Reports a knock-down on the change into Down, so a fighter who stays down over many calls is
// reported once.
void MatchEventLog::Step() {
    FlushHits();
    for (int player = 1; player <= 2; ++player) {
        const ControlsScript* fighter = Korvo::GetControlsScript(player);
        const PossibleStates state = fighter != nullptr ? fighter->currentState : PossibleStates::Stand;
        PossibleStates& before = _states[static_cast<std::size_t>(player - 1)];
        // A missing fighter counts as standing, so Down implies there is one and the pointer can
        // be read here.
        if (state == PossibleStates::Down && before != PossibleStates::Down && !Quiet() && fighter->myInfo) {
            const double life = LifeOf(fighter->myInfo);
            MatchEvent event{"knockDown", Korvo::currentFrame,
                             "knock-down: " + Who(fighter->myInfo) + ": " + LifeText(life) + " life left",
                             Fighter(fighter->myInfo)};
            event.fields["life"] = life;
            Report(std::move(event));
        }
        // Stored even while quiet: a fall during that time is not reported late when the log
        // speaks again.
        before = state;
    }
}

void MatchEventLog::OnRoundBegins(int round) {
    if (!Quiet()) {
        // A braced list of key and value pairs becomes a JSON object.
        Report({"roundBegins", Korvo::currentFrame, "round " + std::to_string(round) + " begins", {{"round", round}}});
    }
}

// An alert is known by its wording alone, compared with the current language's texts, so the
// knock-out and draw texts must differ. Other alerts are ignored.
void MatchEventLog::OnAlert(const std::string& message, CharacterInfo*) {
    if (Quiet()) {
        return;
    }
    const LanguageOptions& language = Korvo::Language();
    if (message == language.ko) {
        // The alert names nobody: the fighters without life are the ones knocked out.
        for (int player = 1; player <= 2; ++player) {
            const CharacterInfo* character = Korvo::GetPlayer(player);
            // Both fighters can pass this test: a double knock-out gives two events, player 1
            // first.
            if (character != nullptr && character->currentLifePoints <= Fix64::Zero) {
                Report({"knockOut", Korvo::currentFrame, "knock-out: " + Who(character), Fighter(character)});
            }
        }
    } else if (message == language.draw) {
        const int round = CurrentRound();
        Report({"roundDraw", Korvo::currentFrame, "round " + std::to_string(round) + " drawn", {{"round", round}}});
    }
}

void MatchEventLog::OnTimeOver() {
    if (!Quiet()) {
        const int round = CurrentRound();
        Report({"timeOver", Korvo::currentFrame, "time over in round " + std::to_string(round), {{"round", round}}});
    }
}

// A round without a winner is not reported here; the draw alert in OnAlert covers it.
void MatchEventLog::OnRoundEnds(CharacterInfo* winner, CharacterInfo*) {
    if (Quiet() || winner == nullptr) {
        return;
    }
    const int round = CurrentRound();
    MatchEvent event{"roundWinner",
                     Korvo::currentFrame,
                     "round " + std::to_string(round) + " won by " + Who(winner),
                     {{"round", round}}};
    AddFighter(event.fields, winner);
    Report(std::move(event));
}

void MatchEventLog::OnGameEnds(CharacterInfo* winner, CharacterInfo* loser) {
    if (Quiet() || winner == nullptr) {
        return;
    }
    // The rounds come from the fighters in play, looked up by player number, and not from the
    // character records. Two rounds against one reads "2 rounds to 1".
    const int won = RoundsWon(PlayerOf(winner));
    const int lost = RoundsWon(PlayerOf(loser));
    MatchEvent event{"matchWinner",
                     Korvo::currentFrame,
                     "match won by " + Who(winner) + ", " + std::to_string(won) + " rounds to " + std::to_string(lost),
                     {{"roundsWon", won}, {"roundsLost", lost}}};
    AddFighter(event.fields, winner);
    Report(std::move(event));
}

// The hub names the attacker of a landed punch and the defender of a blocked or parried one.
void MatchEventLog::OnHit(HitBox*, MoveInfo* move, CharacterInfo* attacker) {
    // The defender is the other player: attacker 1 gives 3 - 1 = 2. Without an attacker there is
    // nobody to name and the hit is dropped.
    const CharacterInfo* defender = attacker != nullptr ? Korvo::GetPlayer(3 - PlayerOf(attacker)) : nullptr;
    if (Quiet() || defender == nullptr) {
        return;
    }
    MatchEvent event{"hit",
                     Korvo::currentFrame,
                     "hit: " + Who(attacker) + " lands " + MoveName(move) + " on " + Who(defender),
                     {{"attacker", Fighter(attacker)}, {"defender", Fighter(defender)}, {"move", MoveName(move)}}};
    // The damage is taken after the announcement: the life left is read once it has been.
    _pendingHits.push_back({std::move(event), PlayerOf(defender)});
}

// Blocks and parries differ just in two words: the first is the event's name and opens the text,
// the second is the verb of the sentence.
void MatchEventLog::OnBlock(HitBox*, MoveInfo* move, CharacterInfo* defender) {
    ReportDefence("block", "blocks", move, defender);
}

void MatchEventLog::OnParry(HitBox*, MoveInfo* move, CharacterInfo* defender) {
    ReportDefence("parry", "parries", move, defender);
}

// A block's chip damage is already taken when the hub announces it; a parry takes none.
void MatchEventLog::ReportDefence(const char* name, const char* verb, const MoveInfo* move,
                                  const CharacterInfo* defender) {
    // The reverse of OnHit: the defender is given and the attacker is the other player.
    const CharacterInfo* attacker = defender != nullptr ? Korvo::GetPlayer(3 - PlayerOf(defender)) : nullptr;
    if (Quiet() || attacker == nullptr) {
        return;
    }
    // Read at once, with no need for the pending list that hits go through.
    const double life = LifeOf(defender);
    Report(
        {name,
         Korvo::currentFrame,
         std::string(name) + ": " + Who(defender) + " " + verb + " " + MoveName(move) + " of " + Who(attacker) + ": " +
             LifeText(life) + " life left",
         {{"attacker", Fighter(attacker)}, {"defender", Fighter(defender)}, {"move", MoveName(move)}, {"life", life}}});
}

// Does not ask Quiet, so the result is written in any case. A match stopped by the frame cap gets
// two events, the cap and then the result.
void MatchEventLog::Finish(const MatchSummary& summary) {
    if (summary.end == HeadlessMatchEnd::FrameCap) {
        Report({"frameCap",
                Korvo::currentFrame,
                "the frame cap of " + std::to_string(summary.frames) + " frames stops the match undecided",
                {{"frames", summary.frames}}});
    }
    // The result belongs to the whole match and carries no frame. Its fields start as null and
    // become an object with the first key set.
    MatchEvent event{"result", std::nullopt, "result: ", {}};
    if (summary.winner != nullptr) {
        event.text += "winner " + Who(summary.winner);
        event.fields["winner"] = Fighter(summary.winner);
    } else {
        event.text += "no winner";
        // An explicit null keeps the "winner" key in place, so a reader can tell a match without a
        // winner from a missing field.
        event.fields["winner"] = nullptr;
    }
    const EndText* end = TextOf(summary.end);
    // The reason is given just when nobody won, as in "no winner (the frame cap stopped the
    // match)".
    if (end != nullptr && summary.winner == nullptr && end->whyUndecided != nullptr) {
        event.text += std::string(" (") + end->whyUndecided + ")";
    }
    // An ending not in the table, such as Running, leaves the key out.
    if (end != nullptr) {
        event.fields["end"] = end->name;
    }
    event.text += ", rounds " + std::to_string(summary.rounds) + ", frames " + std::to_string(summary.frames) +
                  ", digest " + Hex(summary.digest);
    event.fields["rounds"] = summary.rounds;
    event.fields["frames"] = summary.frames;
    // Written as text, since many JSON readers hold numbers as doubles and would lose the low
    // digits of a 64-bit value.
    event.fields["digest"] = Hex(summary.digest);
    Report(std::move(event));
}

} // namespace Korvo3D
