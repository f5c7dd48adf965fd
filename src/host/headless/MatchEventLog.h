#pragma once

#include "definitions/CharacterEnums.h"
#include "host/headless/HeadlessMatchEnd.h"

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace Korvo3D {

struct CharacterInfo;

// What a match came to, for the log's last line.
struct MatchSummary {
    const CharacterInfo* winner = nullptr; // none: undecided (or the frames ran out)
    int rounds = 0;
    std::int64_t frames = 0;
    std::uint64_t digest = 0;
    // Why the match stopped; Running when the caller does not say.
    HeadlessMatchEnd end = HeadlessMatchEnd::Running;
};

// Prints what happens in the hub's match, one line per event as it happens: a round begins, a
// fighter is knocked down or out, time runs out, a round is won or drawn, the match is won;
// then, from Finish, a line when the frame cap stopped the match and the result with why the
// match stopped and its digest. As text, or as one JSON object per line.
//
// Subscribes to the hub's events while it lives. Knock-downs have no event: Step, called after
// every fixed step, notices a fighter entering the Down state.
class MatchEventLog {
public:
    enum class Format : int { Text = 0, Json = 1 };

    MatchEventLog(std::ostream& out, Format format);
    ~MatchEventLog();
    MatchEventLog(const MatchEventLog&) = delete;
    MatchEventLog& operator=(const MatchEventLog&) = delete;

    // While this answers true the frames being simulated are re-simulations after a rollback:
    // their events were printed the first time, so nothing is printed. By default the hub's
    // own flag.
    std::function<bool()> isResimulating = &MatchEventLog::HubIsResimulating;

    // After every fixed step: looks for fighters that went down.
    void Step();
    void Finish(const MatchSummary& summary);

    static bool HubIsResimulating();

private:
    // One event: its name, the frame, and its fields as (key, JSON value text) in print order.
    struct Line;
    void Print(const Line& line);
    bool Quiet() const { return isResimulating && isResimulating(); }

    void OnRoundBegins(int round);
    void OnAlert(const std::string& message, CharacterInfo* player);
    void OnTimeOver();
    void OnRoundEnds(CharacterInfo* winner, CharacterInfo* loser);
    void OnGameEnds(CharacterInfo* winner, CharacterInfo* loser);

    std::ostream& _out;
    Format _format;
    std::array<PossibleStates, 2> _states{PossibleStates::Stand, PossibleStates::Stand};
};

} // namespace Korvo3D
