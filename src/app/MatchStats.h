#pragma once

// Many headless matches of a content pack, played on several threads, and what they came to:
// how rounds end, how often punches land and are blocked, who wins. The engine of korvo-stats.

#include "app/HeadlessMatch.h"
#include "app/MatchEventLog.h"
#include "fixedmath/Fix64.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace Korvo3D {

// What one match or many came to, counted from the match log's events.
struct MatchTally {
    int matches = 0;
    int undecided = 0; // stopped by the frame cap
    std::array<int, 2> matchWins{};
    std::array<int, 2> roundWins{};
    int knockOutRounds = 0; // a double knock-out is one round
    int timeOverRounds = 0;
    int drawnRounds = 0; // of either kind
    int hits = 0;
    int blocks = 0;
    int parries = 0;
    int knockDowns = 0; // that the boxer got up from
    std::int64_t frames = 0;

    // Rounds that came to an end, by knock-out or time.
    int Rounds() const { return knockOutRounds + timeOverRounds; }

    void Add(const MatchEvent& event);
    MatchTally& operator+=(const MatchTally& other);

private:
    std::int64_t _lastKnockOutFrame = -1;
};

// Which boxers meet.
enum class StatsPairings : int {
    // Every ordered pair of two different boxers: each meets each from both corners.
    Ordered = 0,
    // Every pair once, the boxer listed first in the pack's configuration as player 1.
    RoundRobin = 1,
};

struct StatsPlan {
    std::filesystem::path contentDirectory;
    HeadlessOpponentKinds opponents;
    HeadlessDifficulties difficulty;
    StatsPairings pairings = StatsPairings::Ordered;
    // Each pairing plays the seeds firstSeed .. firstSeed + seeds - 1.
    int seeds = 50;
    std::int32_t firstSeed = 1;
    // 0: one per hardware thread.
    int threads = 0;
    // As HeadlessMatchOptions: empty or 0 keeps the pack's own.
    std::string stage;
    std::int32_t rounds = 0;
    FPLibrary::Fix64 roundTimer;
    std::int64_t frameCap = 60 * 60 * 30;
};

// The boxers of one pairing (pack ids and names) and what their matches came to.
struct PairingStats {
    std::array<std::string, 2> ids;
    std::array<std::string, 2> names;
    MatchTally tally;
};

struct StatsResult {
    std::vector<PairingStats> pairings; // in the order of the pack's characters
    std::vector<std::string> errors;    // none when every match was played
    int threads = 0;                    // how many played them
};

// Plays every pairing's seeds, each match on whichever thread is free (the hub's state is per
// thread). The result does not depend on the number of threads.
StatsResult PlayStats(const StatsPlan& plan);

// The table: one row per pairing and one for all, then each boxer's share of wins.
void PrintStatsTable(std::ostream& out, const StatsPlan& plan, const StatsResult& result);

} // namespace Korvo3D
