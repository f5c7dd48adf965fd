// Plays many headless matches of a content pack between computer opponents and prints how
// they went: how rounds end, how often punches land and are blocked, and each boxer's share
// of wins. For tuning a pack; every match is the one `korvo --headless` would play.

#include "ProgramOptions.h"
#include "app/MatchStats.h"

#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Korvo3D::StatsPlan;

// The setters hold references into plan and run while the arguments are parsed, so plan must stay
// where it is until parsing is over. An option that is not given leaves its field at the value it
// already had.
void DeclareOptions(CLI::App& app, StatsPlan& plan) {
    namespace po = Korvo3D::ProgramOptions;
    using po::Into;
    po::Text(app, "--content", "DIR", "the content pack; default: the source tree's", Into(plan.contentDirectory));
    po::Parsed(app, "--opponents", "KIND[,KIND]", Korvo3D::kOpponentKindsHelp,
               [&plan](const std::string& value) { return Korvo3D::ParseOpponentKinds(value, plan.opponents); });
    po::Parsed(app, "--difficulty", "LEVEL[,LEVEL]", Korvo3D::kDifficultyLevelsHelp,
               [&plan](const std::string& value) { return Korvo3D::ParseDifficultyLevels(value, plan.difficulty); });
    po::WholeNumber(app, "--seeds", "N", "matches per pairing", 1, 1000000, Into(plan.seeds));
    // The whole 32-bit range is accepted, so a pairing may start from a negative seed.
    po::WholeNumber(app, "--first-seed", "N", "the seed of each pairing's first match",
                    std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                    Into(plan.firstSeed));
    po::Choice(app, "--pairings", "each pair of boxers from both corners, or each pair once",
               {"ordered", "round-robin"}, [&plan](const std::string& value) {
                   // Choice is given just the two names, so a value other than "ordered" can be
                   // taken as round-robin without a further test.
                   plan.pairings =
                       value == "ordered" ? Korvo3D::StatsPairings::Ordered : Korvo3D::StatsPairings::RoundRobin;
               });
    po::WholeNumber(app, "--threads", "N", "threads playing matches; default: one per hardware thread", 1, 1024,
                    Into(plan.threads));
    po::Text(app, "--stage", "ID", "the stage of every match; default: the pack's first", Into(plan.stage));
    po::WholeNumber(app, "--rounds", "N", "rounds of each match; default: the pack's", 1, 99, Into(plan.rounds));
    // The field is a Fix64, so a setter of its own converts the parsed number. The upper bound of
    // 3600 is what makes the narrowing to int lossless.
    po::WholeNumber(
        app, "--round-time", "SECONDS", "length of a round; default: the pack's", 1, 3600,
        [&plan](std::int64_t seconds) { plan.roundTimer = FPLibrary::Fix64(static_cast<int>(seconds)); }, " seconds");
    po::WholeNumber(app, "--max-frames", "N", "stops a match undecided after this many frames", 1,
                    std::numeric_limits<std::int64_t>::max(), Into(plan.frameCap));
}

// Returns nothing, with the exit status to leave with, when there is no plan to play.
std::optional<StatsPlan> ParseArguments(int argc, char** argv, int& exitStatus) {
    StatsPlan plan;
    // Set before parsing, so that --content overwrites it when given.
    plan.contentDirectory = KORVO_SOURCE_CONTENT;
    CLI::App app{"Plays many headless matches of a content pack and prints how they went.", "korvo-stats"};
    DeclareOptions(app, plan);
    // Skips the program's name. With argc 0 there is no name to skip, and the range is argv to
    // argv, which is empty, instead of one that starts past its end.
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    using Outcome = Korvo3D::ProgramOptions::ParseResult::Outcome;
    const auto parsed = Korvo3D::ProgramOptions::Parse(app, arguments);
    if (parsed.outcome == Outcome::Help) {
        std::fputs(app.help().c_str(), stdout);
        exitStatus = 0;
        return std::nullopt;
    }
    // Status 2 marks a command line that was not understood, as against the 1 that main returns
    // when the matches could not be played.
    if (parsed.outcome == Outcome::Usage) {
        std::fprintf(stderr, "korvo-stats: %s\nkorvo-stats --help lists the options.\n", parsed.error.c_str());
        exitStatus = 2;
        return std::nullopt;
    }
    return plan;
}

} // namespace

int main(int argc, char** argv) {
    int exitStatus = 0;
    const std::optional<StatsPlan> plan = ParseArguments(argc, argv, exitStatus);
    // No plan means either that help was printed (status 0) or a usage error (status 2).
    // ParseArguments has already written the text, so only the status is left to pass on.
    if (!plan) {
        return exitStatus;
    }
    const Korvo3D::StatsResult result = Korvo3D::PlayStats(*plan);
    // When there are errors no table is printed, so standard output stays empty and the messages
    // go to standard error.
    if (!result.errors.empty()) {
        for (const std::string& error : result.errors) {
            std::fprintf(stderr, "korvo-stats: %s\n", error.c_str());
        }
        return 1;
    }
    Korvo3D::PrintStatsTable(std::cout, *plan, result);
    return 0;
}
