// Plays many headless matches of a content pack between computer opponents and prints how
// they went: how rounds end, how often punches land and are blocked, and each boxer's share
// of wins. For tuning a pack; every match is the one `korvo --headless` would play.

#include "app/MatchStats.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

namespace {

using Korvo3D::StatsPlan;

constexpr const char* kUsage =
    "usage: korvo-stats [--content DIR] [--opponents KIND[,KIND]] [--difficulty LEVEL[,LEVEL]]\n"
    "                   [--seeds N] [--first-seed N]\n"
    "                   [--pairings ordered|round-robin] [--threads N] [--stage ID] [--rounds N]\n"
    "                   [--round-time SECONDS] [--max-frames N]\n";

template <class T> bool ParseNumber(std::string_view text, T& value, T minimum, T maximum) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= minimum && value <= maximum;
}

bool ParseOption(std::string_view name, std::string_view value, StatsPlan& plan) {
    if (name == "--content") {
        plan.contentDirectory = value;
        return !value.empty();
    }
    if (name == "--opponents") {
        return Korvo3D::ParseOpponentKinds(value, plan.opponents).empty();
    }
    if (name == "--difficulty") {
        return Korvo3D::ParseDifficultyLevels(value, plan.difficulty).empty();
    }
    if (name == "--pairings" && (value == "ordered" || value == "round-robin")) {
        plan.pairings = value == "ordered" ? Korvo3D::StatsPairings::Ordered : Korvo3D::StatsPairings::RoundRobin;
        return true;
    }
    if (name == "--stage") {
        plan.stage = value;
        return !value.empty();
    }
    if (name == "--round-time") {
        int seconds = 0;
        const bool ok = ParseNumber(value, seconds, 1, 3600);
        plan.roundTimer = FPLibrary::Fix64(seconds);
        return ok;
    }
    constexpr int kMost = std::numeric_limits<int>::max();
    if (name == "--seeds") {
        return ParseNumber(value, plan.seeds, 1, 1000000);
    }
    if (name == "--first-seed") {
        return ParseNumber(value, plan.firstSeed, std::numeric_limits<std::int32_t>::min(), kMost);
    }
    if (name == "--threads") {
        return ParseNumber(value, plan.threads, 1, 1024);
    }
    if (name == "--rounds") {
        return ParseNumber(value, plan.rounds, 1, 99);
    }
    if (name == "--max-frames") {
        return ParseNumber(value, plan.frameCap, std::int64_t{1}, std::numeric_limits<std::int64_t>::max());
    }
    return false;
}

// Returns nothing, after printing why, when the arguments are not understood.
std::optional<StatsPlan> ParseArguments(int argc, char** argv) {
    StatsPlan plan;
    plan.contentDirectory = KORVO_SOURCE_CONTENT;
    for (int i = 1; i < argc; ++i) {
        if (i + 1 < argc && ParseOption(argv[i], argv[i + 1], plan)) {
            ++i;
        } else {
            std::fprintf(stderr, "korvo-stats: unknown, incomplete or malformed argument '%s'\n%s", argv[i], kUsage);
            return std::nullopt;
        }
    }
    return plan;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<StatsPlan> plan = ParseArguments(argc, argv);
    if (!plan) {
        return 2;
    }
    const Korvo3D::StatsResult result = Korvo3D::PlayStats(*plan);
    if (!result.errors.empty()) {
        for (const std::string& error : result.errors) {
            std::fprintf(stderr, "korvo-stats: %s\n", error.c_str());
        }
        return 1;
    }
    Korvo3D::PrintStatsTable(std::cout, *plan, result);
    return 0;
}
