/*
 * Plays seeded headless matches between the pack's boxers and turns the counts into a printed
 * table. PlayStats reads the boxers, pairs them and lists one job per pairing and seed; worker
 * threads take jobs by index and PlayOne runs each match with a log whose events feed a
 * MatchTally. Each job writes its own result slots, so the threads share just the counter that
 * hands out jobs. The calling thread adds the slots up after joining the workers, and
 * PrintStatsTable then reads the finished totals.
 */
#include "app/MatchStats.h"

#include "definitions/CharacterInfo.h"
#include "definitions/ContentPack.h"
#include "definitions/GlobalInfo.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace Korvo3D {

namespace {

// A field that is absent or not an integer gives 0, which Credit takes as no player, so such an
// event adds a win to neither side.
int PlayerField(const nlohmann::ordered_json& fields, const char* key = "player") {
    const auto found = fields.find(key);
    return found != fields.end() && found->is_number_integer() ? found->get<int>() : 0;
}

// Players count from 1 and the array from 0: player 2 adds to wins[1]. Other numbers are dropped
// before they can index outside the array.
void Credit(std::array<int, 2>& wins, int player) {
    if (player == 1 || player == 2) {
        ++wins[static_cast<std::size_t>(player - 1)];
    }
}

// Owns its strings, because the loaded pack is local to BoxersOf and does not outlive that call.
struct Boxer {
    std::string id;
    std::string name;
};

// The pack's boxers, in the configuration's order.
std::vector<Boxer> BoxersOf(const std::filesystem::path& directory, std::vector<std::string>& errors) {
    auto loaded = ContentPack::Load(directory);
    if (!loaded.pack) {
        for (const ContentMessage& message : loaded.report.errors) {
            errors.push_back(message.ToString());
        }
        return {};
    }
    std::vector<Boxer> boxers;
    for (const CharacterInfo* character : loaded.pack->Global()->characters) {
        // Null slots in the character list, and characters the pack has no entry for, are skipped:
        // without an entry there is no id to build a match from.
        const ContentPack::Entry* entry = character != nullptr ? loaded.pack->EntryOf(character) : nullptr;
        if (entry != nullptr) {
            boxers.push_back({entry->id, character->characterName});
        }
    }
    // A pairing needs two different boxers. The list is still returned, but the error makes
    // PlayStats stop before it pairs anyone.
    if (boxers.size() < 2) {
        errors.push_back(directory.generic_string() + ": the configuration lists fewer than two characters");
    }
    return boxers;
}

// Three boxers give six pairings when ordered, but (0,1), (0,2) and (1,2) in a round robin. A
// boxer never meets himself in either kind.
std::vector<PairingStats> PairingsOf(const std::vector<Boxer>& boxers, StatsPairings kind) {
    std::vector<PairingStats> pairings;
    for (std::size_t first = 0; first < boxers.size(); ++first) {
        for (std::size_t second = 0; second < boxers.size(); ++second) {
            const bool wanted = kind == StatsPairings::Ordered ? first != second : first < second;
            if (wanted) {
                pairings.push_back(
                    {{boxers[first].id, boxers[second].id}, {boxers[first].name, boxers[second].name}, {}});
            }
        }
    }
    return pairings;
}

// Refers to its pairing by index into StatsResult::pairings, which keeps its order and size once
// the jobs are made.
struct Job {
    std::size_t pairing = 0;
    std::int32_t seed = 0;
};

// One whole match, counted; the reason when it could not be built.
MatchTally PlayOne(const StatsPlan& plan, const PairingStats& pairing, std::int32_t seed, std::string& error) {
    HeadlessMatchOptions options;
    options.contentDirectory = plan.contentDirectory;
    options.player1Character = pairing.ids[0];
    options.player2Character = pairing.ids[1];
    options.stage = plan.stage;
    options.seed = seed;
    options.rounds = plan.rounds;
    options.roundTimer = plan.roundTimer;
    options.opponents = plan.opponents;
    options.difficulty = plan.difficulty;
    options.frameCap = plan.frameCap;
    MatchTally tally;
    auto made = HeadlessMatch::Create(std::move(options));
    if (!made.match) {
        // The reason must not be left empty, because PlayStats recognises a failed job by a
        // non-empty string. The tally returned with it is all zeros and changes no total.
        error = made.errors.empty() ? "the match could not be built" : made.errors.front();
        return tally;
    }
    // Declared after the tally and the match, so it is destroyed before both while its sink still
    // refers to a live tally. Creation, run and finish stay on this one thread, since the hub's
    // state is per thread.
    MatchEventLog log([&tally](const MatchEvent& event) { tally.Add(event); });
    // Without this call after each step, knock-downs would go unnoticed, as the hub announces
    // none.
    made.match->onStep = [&log](std::int64_t) { log.Step(); };
    made.match->Run();
    // Finish must be called even for a match the frame cap stopped: its result event is what adds
    // to matches, undecided and frames. The digest is given as 0 because the tally does not read
    // it.
    log.Finish({made.match->winner(), made.match->rounds(), made.match->frames(), 0});
    return tally;
}

// Starting from 100.0 keeps the division in floating point: 3 of 8 gives 37.5. A whole of 0 gives
// 0 instead of a division by zero.
double Share(int part, int whole) {
    return whole > 0 ? 100.0 * part / whole : 0.0;
}

double PerRound(int count, const MatchTally& tally) {
    return tally.Rounds() > 0 ? static_cast<double>(count) / tally.Rounds() : 0.0;
}

// The column widths have to agree with the heading in PrintStatsTable. A percentage is printed six
// wide plus its sign, which fills a heading column of seven.
void PrintRow(std::ostream& out, const std::string& label, const MatchTally& t) {
    char line[256];
    std::snprintf(line, sizeof(line), "%-28s %7d %7d %7d %5d %6d %6.1f%% %6.1f%% %5d %6.1f %6.1f %6.2f %6.2f\n",
                  label.c_str(), t.matches, t.matchWins[0], t.matchWins[1], t.undecided, t.Rounds(),
                  Share(t.knockOutRounds, t.Rounds()), Share(t.timeOverRounds, t.Rounds()), t.drawnRounds,
                  PerRound(t.hits, t), PerRound(t.blocks, t), PerRound(t.parries, t), PerRound(t.knockDowns, t));
    out << line;
}

} // namespace

// Expects the events of one match, in order. Names without a branch here are ignored.
void MatchTally::Add(const MatchEvent& event) {
    const std::string& name = event.name;
    if (name == "hit") {
        ++hits;
    } else if (name == "block") {
        ++blocks;
    } else if (name == "parry") {
        ++parries;
    } else if (name == "knockDown") {
        // The fall of a knocked-out boxer is the knock-out, not a knock-down.
        const auto life = event.fields.find("life");
        knockDowns += life != event.fields.end() && life->is_number() && life->get<double>() > 0 ? 1 : 0;
    } else if (name == "knockOut") {
        // Both fighters out in one frame are one knock-out round.
        const std::int64_t frame = event.frame.value_or(-1);
        // Two knockOut events at frame 900 count once: the first stores 900 and the second finds
        // it there. Each match starts with a fresh tally, so equal frames in different matches do
        // not collide.
        if (frame != _lastKnockOutFrame) {
            ++knockOutRounds;
            _lastKnockOutFrame = frame;
        }
    } else if (name == "timeOver") {
        ++timeOverRounds;
    } else if (name == "roundDraw") {
        // A drawn round is also counted by its knock-out or time-over event, which is why Rounds()
        // leaves this counter out.
        ++drawnRounds;
    } else if (name == "roundWinner") {
        Credit(roundWins, PlayerField(event.fields));
    } else if (name == "matchWinner") {
        Credit(matchWins, PlayerField(event.fields));
    } else if (name == "result") {
        ++matches;
        const auto winner = event.fields.find("winner");
        undecided += winner == event.fields.end() || winner->is_null() ? 1 : 0;
        const auto played = event.fields.find("frames");
        frames += played != event.fields.end() && played->is_number_integer() ? played->get<std::int64_t>() : 0;
    }
}

// A counter added to MatchTally must be added here too, or it is lost from the totals. The last
// knock-out frame is left out, as it has a meaning only within one match.
MatchTally& MatchTally::operator+=(const MatchTally& other) {
    matches += other.matches;
    undecided += other.undecided;
    for (std::size_t side = 0; side < 2; ++side) {
        matchWins[side] += other.matchWins[side];
        roundWins[side] += other.roundWins[side];
    }
    knockOutRounds += other.knockOutRounds;
    timeOverRounds += other.timeOverRounds;
    drawnRounds += other.drawnRounds;
    hits += other.hits;
    blocks += other.blocks;
    parries += other.parries;
    knockDowns += other.knockDowns;
    frames += other.frames;
    return *this;
}

StatsResult PlayStats(const StatsPlan& plan) {
    StatsResult result;
    const std::vector<Boxer> boxers = BoxersOf(plan.contentDirectory, result.errors);
    if (!result.errors.empty()) {
        return result;
    }
    result.pairings = PairingsOf(boxers, plan.pairings);
    std::vector<Job> jobs;
    for (std::size_t pairing = 0; pairing < result.pairings.size(); ++pairing) {
        // Jobs lie grouped by pairing with seeds in rising order. With 50 seeds from 1, job 120 is
        // pairing 2 with seed 21.
        for (int n = 0; n < plan.seeds; ++n) {
            // Wrapping addition: any first seed is valid.
            jobs.push_back({pairing, static_cast<std::int32_t>(static_cast<std::uint32_t>(plan.firstSeed) +
                                                               static_cast<std::uint32_t>(n))});
        }
    }
    // Sized before any thread starts and never resized, so each worker can write its own element
    // without a lock.
    std::vector<MatchTally> tallies(jobs.size());
    std::vector<std::string> failures(jobs.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The atomic increment gives each index to one worker. Past the end, every worker draws
        // one more index, finds it too large and stops.
        for (std::size_t job = next++; job < jobs.size(); job = next++) {
            tallies[job] = PlayOne(plan, result.pairings[jobs[job].pairing], jobs[job].seed, failures[job]);
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t wanted = plan.threads > 0 ? static_cast<std::size_t>(plan.threads) : hardware;
    // No more threads than jobs: 8 wanted for 3 jobs gives 3. With no jobs it is still 1, the
    // calling thread, which finds nothing to do.
    result.threads = static_cast<int>(std::max<std::size_t>(1, std::min(wanted, jobs.size())));
    std::vector<std::thread> workers;
    // Counts from 1 because the calling thread does a worker's share itself.
    for (int n = 1; n < result.threads; ++n) {
        workers.emplace_back(work);
    }
    work();
    // The slots may be read only after every worker has been joined.
    for (std::thread& worker : workers) {
        worker.join();
    }
    // Summed in job order, so the totals are the same whichever thread played what.
    for (std::size_t job = 0; job < jobs.size(); ++job) {
        // A failed match is reported and the rest still count, so a pairing's matches can be fewer
        // than its seeds.
        if (!failures[job].empty()) {
            result.errors.push_back(result.pairings[jobs[job].pairing].ids[0] + " v " +
                                    result.pairings[jobs[job].pairing].ids[1] + ", seed " +
                                    std::to_string(jobs[job].seed) + ": " + failures[job]);
        }
        result.pairings[jobs[job].pairing].tally += tallies[job];
    }
    return result;
}

void PrintStatsTable(std::ostream& out, const StatsPlan& plan, const StatsResult& result) {
    std::string opponents = OpponentKindsText(plan.opponents);
    if (plan.opponents.Any(HeadlessOpponents::Fuzzy)) {
        opponents += " (difficulty " + DifficultyLevelsText(plan.difficulty) + ")";
    }
    const char* pairings = plan.pairings == StatsPairings::Ordered ? "ordered pairings" : "round-robin pairings";
    MatchTally all;
    for (const PairingStats& pairing : result.pairings) {
        all += pairing.tally;
    }
    char line[256];
    std::snprintf(line, sizeof(line), "%s: %d matches, %d seeds (from %d) of %zu %s, %s opponents, %d threads\n\n",
                  plan.contentDirectory.generic_string().c_str(), all.matches, plan.seeds, plan.firstSeed,
                  result.pairings.size(), pairings, opponents.c_str(), result.threads);
    out << line;
    // Shares its widths with PrintRow; change both together.
    std::snprintf(line, sizeof(line), "%-28s %7s %7s %7s %5s %6s %7s %7s %5s %6s %6s %6s %6s\n", "player 1 v player 2",
                  "matches", "p1 wins", "p2 wins", "undec", "rounds", "by KO", "by time", "drawn", "hits/r", "blocks",
                  "parry", "downs");
    out << line;
    for (const PairingStats& pairing : result.pairings) {
        PrintRow(out, pairing.names[0] + " v " + pairing.names[1], pairing.tally);
    }
    PrintRow(out, "all", all);
    out << "\n(by KO, by time: share of the rounds that ended; hits/r, blocks, parry, downs: per round)\n\n";

    std::snprintf(line, sizeof(line), "%-28s %7s %7s %9s %7s %11s\n", "boxer", "matches", "wins", "win share", "rounds",
                  "round share");
    out << line;
    // Collected by displayed name in the order first met, which sets the order of the rows below.
    std::vector<std::string> names;
    for (const PairingStats& pairing : result.pairings) {
        for (const std::string& name : pairing.names) {
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(name);
            }
        }
    }
    for (const std::string& name : names) {
        // Each match counts for both of its boxers: 50 matches of A v B add 50 to A and 50 to B,
        // with side 0's wins going to A. Undecided matches count as played and won by neither.
        int matches = 0, wins = 0, rounds = 0, roundWins = 0;
        for (const PairingStats& pairing : result.pairings) {
            for (std::size_t side = 0; side < 2; ++side) {
                if (pairing.names[side] == name) {
                    matches += pairing.tally.matches;
                    wins += pairing.tally.matchWins[side];
                    rounds += pairing.tally.Rounds();
                    roundWins += pairing.tally.roundWins[side];
                }
            }
        }
        std::snprintf(line, sizeof(line), "%-28s %7d %7d %8.1f%% %7d %10.1f%%\n", name.c_str(), matches, wins,
                      Share(wins, matches), rounds, Share(roundWins, rounds));
        out << line;
    }
}

} // namespace Korvo3D
