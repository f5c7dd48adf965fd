/*
 * Turns the hub's match events into log lines. The constructor puts this object's handlers on the
 * hub's static events and the destructor takes them off. Each handler first asks Quiet, then
 * builds a Line that holds both the text and the JSON form, and Print writes the one the format
 * calls for. Step finds knock-downs by comparing each fighter's state with the one it saw last,
 * and Finish writes the closing lines without asking Quiet.
 */
#include "host/headless/MatchEventLog.h"

#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "definitions/LanguageOptions.h"
#include "engine/core/Korvo.h"
#include "fighter/ControlsScript.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace Korvo3D {

using FPLibrary::Fix64;

namespace {

using RoundBeginsHandler = Delegate<void(int)>;
using AlertHandler = Delegate<void(const std::string&, CharacterInfo*)>;
using TimeOverHandler = Delegate<void()>;
using ResultHandler = Delegate<void(CharacterInfo*, CharacterInfo*)>;

int PlayerOf(const CharacterInfo* character) {
    return character != nullptr ? character->playerNum : 0;
}

// The character must not be null, since its name is read; the callers check before they come here.
// The same holds for AddFighter.
std::string Who(const CharacterInfo* character) {
    return "player " + std::to_string(PlayerOf(character)) + " (" + character->characterName + ")";
}

void AddFighter(nlohmann::ordered_json& fields, const CharacterInfo* character) {
    fields["player"] = PlayerOf(character);
    fields["character"] = character->characterName;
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

// Running has no row, so TextOf finds nothing for it. Decided has no reason, because the reason is
// only printed for a match without a winner.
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

// Sixteen digits and the terminator fill the 17 characters. Zeros pad the front, so 255 gives
// 00000000000000ff and digests line up.
std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

// ordered_json keeps the fields in the order they were added, which is the order they are printed
// in.
struct MatchEventLog::Line {
    std::string event;
    std::string text;              // the line as text, after its frame
    nlohmann::ordered_json fields; // the line as JSON, after its event and frame
    bool framed = true;            // the final line has no frame
};

MatchEventLog::MatchEventLog(std::ostream& out, Format format) : _out(out), _format(format) {
    Korvo::OnRoundBegins.Replace(RoundBeginsHandler::Of<&MatchEventLog::OnRoundBegins>(this));
    Korvo::OnNewAlert.Replace(AlertHandler::Of<&MatchEventLog::OnAlert>(this));
    Korvo::OnTimeOver.Replace(TimeOverHandler::Of<&MatchEventLog::OnTimeOver>(this));
    Korvo::OnRoundEnds.Replace(ResultHandler::Of<&MatchEventLog::OnRoundEnds>(this));
    Korvo::OnGameEnds.Replace(ResultHandler::Of<&MatchEventLog::OnGameEnds>(this));
}

MatchEventLog::~MatchEventLog() {
    // Each handler is built from the same method and object as in the constructor, so that it
    // matches the one put there. One left behind would have the hub call a destroyed object.
    Korvo::OnRoundBegins.Remove(RoundBeginsHandler::Of<&MatchEventLog::OnRoundBegins>(this));
    Korvo::OnNewAlert.Remove(AlertHandler::Of<&MatchEventLog::OnAlert>(this));
    Korvo::OnTimeOver.Remove(TimeOverHandler::Of<&MatchEventLog::OnTimeOver>(this));
    Korvo::OnRoundEnds.Remove(ResultHandler::Of<&MatchEventLog::OnRoundEnds>(this));
    Korvo::OnGameEnds.Remove(ResultHandler::Of<&MatchEventLog::OnGameEnds>(this));
}

bool MatchEventLog::HubIsResimulating() {
    return Korvo::isResimulating;
}

void MatchEventLog::Print(const Line& line) {
    if (_format == Format::Json) {
        nlohmann::ordered_json json;
        json["event"] = line.event;
        if (line.framed) {
            json["frame"] = Korvo::currentFrame;
        }
        // Added after event and frame, so a field with either of those names would overwrite it.
        for (const auto& [key, value] : line.fields.items()) {
            json[key] = value;
        }
        _out << json.dump() << '\n';
    } else if (line.framed) {
        _out << "frame " << Korvo::currentFrame << ": " << line.text << '\n';
    } else {
        _out << line.text << '\n';
    }
    // Flushed per line, so a program reading the log sees each event as it happens, and a crash
    // loses none already printed.
    _out.flush();
}

void MatchEventLog::Step() {
    for (int player = 1; player <= 2; ++player) {
        const ControlsScript* fighter = Korvo::GetControlsScript(player);
        // A missing fighter counts as standing. This also guards the condition below, which reads
        // the fighter only once the state is Down.
        const PossibleStates state = fighter != nullptr ? fighter->currentState : PossibleStates::Stand;
        PossibleStates& before = _states[static_cast<std::size_t>(player - 1)];
        if (state == PossibleStates::Down && before != PossibleStates::Down && !Quiet() && fighter->myInfo) {
            Line line{"knockDown", "knock-down: " + Who(fighter->myInfo), {}};
            AddFighter(line.fields, fighter->myInfo);
            Print(line);
        }
        // Updated even while quiet, so a fighter who is still down when the re-simulation ends is
        // not announced again. Stand, Down, Down prints one line; Down, Stand, Down prints another
        // for the second fall.
        before = state;
    }
}

void MatchEventLog::OnRoundBegins(int round) {
    if (!Quiet()) {
        Print({"roundBegins", "round " + std::to_string(round) + " begins", {{"round", round}}});
    }
}

void MatchEventLog::OnAlert(const std::string& message, CharacterInfo*) {
    if (Quiet()) {
        return;
    }
    // An alert is known only by its text, compared with the current language's messages; anything
    // but the knock-out and draw messages is ignored.
    const LanguageOptions& language = Korvo::Language();
    if (message == language.ko) {
        // The alert names nobody: the fighters without life are the ones knocked out.
        for (int player = 1; player <= 2; ++player) {
            const CharacterInfo* character = Korvo::GetPlayer(player);
            // When both fighters are out of life, each gets a line, player 1 first.
            if (character != nullptr && character->currentLifePoints <= Fix64::Zero) {
                Line line{"knockOut", "knock-out: " + Who(character), {}};
                AddFighter(line.fields, character);
                Print(line);
            }
        }
    } else if (message == language.draw) {
        const int round = CurrentRound();
        Print({"roundDraw", "round " + std::to_string(round) + " drawn", {{"round", round}}});
    }
}

void MatchEventLog::OnTimeOver() {
    if (!Quiet()) {
        const int round = CurrentRound();
        Print({"timeOver", "time over in round " + std::to_string(round), {{"round", round}}});
    }
}

void MatchEventLog::OnRoundEnds(CharacterInfo* winner, CharacterInfo*) {
    // A round without a winner prints nothing here; a draw is reported from its alert.
    if (Quiet() || winner == nullptr) {
        return;
    }
    const int round = CurrentRound();
    Line line{"roundWinner", "round " + std::to_string(round) + " won by " + Who(winner), {{"round", round}}};
    AddFighter(line.fields, winner);
    Print(line);
}

void MatchEventLog::OnGameEnds(CharacterInfo* winner, CharacterInfo* loser) {
    if (Quiet() || winner == nullptr) {
        return;
    }
    // The counts come from the fighters' scripts, looked up by player number; a fighter without a
    // script counts as 0.
    const int won = RoundsWon(PlayerOf(winner));
    const int lost = RoundsWon(PlayerOf(loser));
    Line line{"matchWinner",
              "match won by " + Who(winner) + ", " + std::to_string(won) + " rounds to " + std::to_string(lost),
              {{"roundsWon", won}, {"roundsLost", lost}}};
    AddFighter(line.fields, winner);
    Print(line);
}

void MatchEventLog::Finish(const MatchSummary& summary) {
    // An extra line ahead of the result. It carries the current frame, which the result line does
    // not.
    if (summary.end == HeadlessMatchEnd::FrameCap) {
        Print({"frameCap",
               "the frame cap of " + std::to_string(summary.frames) + " frames stops the match undecided",
               {{"frames", summary.frames}}});
    }
    Line line{"result", "result: ", {}, false};
    if (summary.winner != nullptr) {
        line.text += "winner " + Who(summary.winner);
        nlohmann::ordered_json winner;
        AddFighter(winner, summary.winner);
        line.fields["winner"] = winner;
    } else {
        line.text += "no winner";
        // The key stays, as a JSON null, so readers find "winner" in every result.
        line.fields["winner"] = nullptr;
    }
    const EndText* end = TextOf(summary.end);
    // The reason is given only without a winner, as in "result: no winner (the frame cap stopped
    // the match), rounds 2, frames 3600, digest 00000000000000ff".
    if (end != nullptr && summary.winner == nullptr && end->whyUndecided != nullptr) {
        line.text += std::string(" (") + end->whyUndecided + ")";
    }
    // When the caller left the end as Running, the JSON has no "end" key at all.
    if (end != nullptr) {
        line.fields["end"] = end->name;
    }
    line.text += ", rounds " + std::to_string(summary.rounds) + ", frames " + std::to_string(summary.frames) +
                 ", digest " + Hex(summary.digest);
    line.fields["rounds"] = summary.rounds;
    line.fields["frames"] = summary.frames;
    // Written as a string, since JSON readers that hold numbers as doubles would lose digits of a
    // 64-bit value above 2^53.
    line.fields["digest"] = Hex(summary.digest);
    Print(line);
}

} // namespace Korvo3D
