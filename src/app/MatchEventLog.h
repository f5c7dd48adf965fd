#pragma once

#include "app/HeadlessMatchEnd.h"
#include "definitions/CharacterEnums.h"
#include "fixedmath/Fix64.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Korvo3D {

struct CharacterInfo;
struct HitBox;
struct MoveInfo;

// What a match came to, for the log's last line.
struct MatchSummary {
    const CharacterInfo* winner = nullptr; // none: undecided (or the frames ran out)
    int rounds = 0;
    std::int64_t frames = 0;
    std::uint64_t digest = 0;
    // Why the match stopped; Running when the caller does not say.
    HeadlessMatchEnd end = HeadlessMatchEnd::Running;
};

// One thing that happened in a match, as the log reports it.
struct MatchEvent {
    std::string name;                  // "roundBegins", "hit", "knockOut", ... "result"
    std::optional<std::int64_t> frame; // the frame it happened in; none for the result
    std::string text;                  // the line as text, without its frame
    nlohmann::ordered_json fields;     // the line as JSON, without its event and frame

    // "frame 12: <text>", or the text alone for the result.
    std::string AsText() const;
    // {"event": name, "frame": frame, ...fields}.
    std::string AsJson() const;
};

// Reports what happens in the hub's match, one event as it happens: a round begins, a punch
// lands, is blocked or parried (with the defender's life left), a fighter is knocked down or
// out, time runs out, a round is won or drawn, the match is won; then, from Finish, a line when
// the frame cap stopped the match and the result with why the match stopped and its digest. Printed as text or as one
// JSON object per line, or handed to a sink.
//
// Subscribes to the hub's events while it lives. Knock-downs have no event: Step, called after
// every fixed step, notices a fighter entering the Down state. A landed punch is reported once
// its damage is taken, so before anything else is reported and at the latest by Step.
class MatchEventLog {
public:
    enum class Format : int { Text = 0, Json = 1 };
    using Sink = std::function<void(const MatchEvent&)>;

    MatchEventLog(std::ostream& out, Format format);
    explicit MatchEventLog(Sink sink);
    ~MatchEventLog();
    MatchEventLog(const MatchEventLog&) = delete;
    MatchEventLog& operator=(const MatchEventLog&) = delete;

    // While this answers true the frames being simulated are re-simulations after a rollback:
    // their events were reported the first time, so nothing is reported. By default the hub's
    // own flag.
    std::function<bool()> isResimulating = &MatchEventLog::HubIsResimulating;

    // After every fixed step: reports the punches of the step and looks for fighters that went down.
    void Step();
    void Finish(const MatchSummary& summary);

    static bool HubIsResimulating();

private:
    // A punch whose damage is taken after the hub announces it.
    struct PendingHit {
        MatchEvent event;
        int defender = 0;
    };

    void Subscribe();
    void Report(MatchEvent event);
    void FlushHits();
    bool Quiet() const { return isResimulating && isResimulating(); }

    void OnRoundBegins(int round);
    void OnAlert(const std::string& message, CharacterInfo* player);
    void OnTimeOver();
    void OnRoundEnds(CharacterInfo* winner, CharacterInfo* loser);
    void OnGameEnds(CharacterInfo* winner, CharacterInfo* loser);
    void OnHit(HitBox* region, MoveInfo* move, CharacterInfo* attacker);
    void OnBlock(HitBox* region, MoveInfo* move, CharacterInfo* defender);
    void OnParry(HitBox* region, MoveInfo* move, CharacterInfo* defender);
    void ReportDefence(const char* name, const char* verb, const MoveInfo* move, const CharacterInfo* defender);

    Sink _sink;
    std::vector<PendingHit> _pendingHits;
    std::array<PossibleStates, 2> _states{PossibleStates::Stand, PossibleStates::Stand};
};

} // namespace Korvo3D
