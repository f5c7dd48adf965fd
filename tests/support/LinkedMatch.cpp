/*
 * Plays one network match with both peers in this process, each on its own thread, and collects
 * what each saw. The sides share the in-memory link and a barrier that lines them up after
 * creation and after each step. Each writes only its own element of the results, which are
 * returned once both threads are joined.
 */
#include "support/LinkedMatch.h"

#include "network/InMemoryLink.h"
#include "support/DefaultPack.h"

#include <barrier>
#include <ctime>
#include <thread>

namespace Korvo3D::test_support {

namespace {

std::int64_t ThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

} // namespace

std::array<SideResult, 2> LinkedMatch::Play() {
    InMemoryLink link;
    std::array<SideResult, 2> results;
    std::barrier sync(2);
    auto side = [&](int index) {
        SideResult& result = results[static_cast<std::size_t>(index)];
        NetworkMatchOptions options;
        options.match.contentDirectory = testing::kDefaultPack;
        options.match.seed = seed;
        options.match.rounds = rounds;
        options.role = index == 0 ? NetworkState::Server : NetworkState::Client;
        options.faults = faults;
        options.faultSeed = 5;
        options.frames = frames;
        options.reportDirectory = reportDirectory;
        std::int64_t clock = 0;
        // Each reading moves this clock on by one; the steps then count from where creation left
        // it.
        auto made = NetworkMatch::Create(options, index == 0 ? link.host() : link.client(), [&] { return clock++; });
        result.errors = made.errors;
        sync.arrive_and_wait();
        if (!made.match) {
            // The drop also counts as this side's arrival after the first step, so the other side
            // plays on alone instead of waiting forever.
            sync.arrive_and_drop();
            return;
        }
        made.match->session().timeoutMs = timeoutMs;
        const std::int64_t start = clock;
        std::int64_t step = 0;
        for (;; ++step) {
            if (hostile && index == 1) {
                hostile(made.match->frameLoop(), step);
            }
            const std::int64_t rollbacks = made.match->frameLoop().statistics().rollbacks;
            const std::int64_t cpu = measureSteps ? ThreadCpuNs() : 0;
            // Multiplying before dividing keeps the times from drifting: steps 1, 2 and 3 fall 16,
            // 33 and 50 ms after start.
            const bool going = made.match->Step(start + step * 1000 / 60);
            if (measureSteps) {
                result.stepCpuNs.push_back(ThreadCpuNs() - cpu);
                result.stepRolledBack.push_back(made.match->frameLoop().statistics().rollbacks != rollbacks);
            }
            if (!going) {
                break;
            }
            sync.arrive_and_wait();
        }
        sync.arrive_and_drop();
        // This is the index of the step that ended the match, so stepCpuNs, when measured, holds
        // one entry more.
        result.steps = step;
        result.finalLine = made.match->FinalLine();
        result.digest = made.match->finalDigest();
        result.reason = made.match->disconnectReason();
        result.statistics = made.match->frameLoop().statistics();
        result.traffic = made.match->session().traffic();
    };
    std::thread host(side, 0);
    std::thread client(side, 1);
    host.join();
    client.join();
    return results;
}

} // namespace Korvo3D::test_support
