/*
 * Tests the wrapper that runs fuzzy inference on a worker thread or, on request, on the calling
 * thread. The protocol is to set inputs, start a calculation, poll Done and then read Output;
 * while a calculation runs, new inputs and requests are refused with an exception and Output
 * returns null. Results are handed out as shared pointers to constant outputs, so a reader can
 * hold one across later requests and even past the engine's lifetime. Because the timing of the
 * worker is not fixed, the tests poll and repeat instead of assuming an interleaving.
 */
#include "ai/InferenceSystemThread.h"
#include "ai/AIInferenceSystem.h"
#include "ai/AIPersonalities.h"
#include "host/LogCapture.h"
#include "util/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace Korvo3D {
namespace {

// Inputs that sweep every variable's range, different for every request.
void SetInputs(InferenceSystemThread& engine, std::uint32_t seed) {
    // Multiplying the seed spreads neighbouring requests apart, and the 1 keeps request 0 from
    // starting at zero. Unsigned arithmetic wraps by definition, so a given seed produces the same
    // sequence on each run and for both engines.
    std::uint32_t state = seed * 2654435761u + 1;
    for (const std::string& name : engine.System().InputVariables()) {
        state = state * 1664525u + 1013904223u;
        const LinguisticVariable& v = *engine.GetInputVariable(name);
        // Keeps the upper 24 bits, which a float holds exactly, and divides by 2^24. The result
        // lies in [0, 1): 8388608 / 16777216 = 0.5, for instance.
        const float unit = static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
        // States divisible by 13 leave the input without a value, so that path is compared as
        // well.
        engine.SetInput(name, state % 13 == 0 ? kNoFuzzyValue : v.Start() + unit * (v.End() - v.Start()));
    }
}

// Stricter than ==: it tells 0 from -0 and accepts a NaN that has the same bits on both sides.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(InferenceSystemThread, TheWorkerGivesWhatTheCallingThreadGives) {
    const AIInfo info = AITesting::LargestPersonality();
    // Each engine owns its own generated system, so the two share no inputs or rules and differ
    // only in the thread that evaluates.
    InferenceSystemThread worker(GenerateInferenceSystem(info), 0.05f);
    InferenceSystemThread caller(GenerateInferenceSystem(info), 0.05f);
    std::vector<std::string_view> all(std::begin(AIReaction::AllReactions), std::end(AIReaction::AllReactions));
    const std::span<const std::string_view> some(all.data(), 20);

    std::shared_ptr<const InferenceOutputs> kept;
    std::vector<float> keptValues;
    int differing = 0;
    for (std::uint32_t request = 0; request < 2000; ++request) {
        SetInputs(worker, request);
        SetInputs(caller, request);
        // Every third request asks for just the first 20 names, so the size of the result keeps
        // changing and leftovers from a larger request would show.
        const auto names = request % 3 == 0 ? some : std::span<const std::string_view>(all);
        worker.AsyncCalculateOutputs(names);
        caller.SyncCalculateOutputs(names);
        // While the worker runs, the last result stays readable and unchanged.
        while (!worker.Done()) {
            if (kept) {
                for (std::size_t i = 0; i < kept->Size(); ++i) {
                    ASSERT_TRUE(SameBits(kept->ValueAt(i), keptValues[i]));
                }
            }
            std::this_thread::yield();
        }
        const auto fromWorker = worker.Output();
        const auto fromCaller = caller.Output();
        ASSERT_TRUE(fromWorker && fromCaller);
        ASSERT_EQ(fromWorker->Size(), names.size());
        ASSERT_EQ(fromCaller->Size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            ASSERT_EQ(fromWorker->NameAt(i), names[i]);
            ASSERT_TRUE(SameBits(fromWorker->ValueAt(i), fromCaller->ValueAt(i)))
                << names[i] << " in request " << request;
            // Counts values other than the default of 0.05. Without it, two engines in which no
            // rule fires would agree just as well.
            differing += fromWorker->ValueAt(i) != 0.05f;
        }
        // Holds one result through the next requests, next to a separate copy of its values. If
        // the engine reused the memory of a result that is still held, the comparison in the wait
        // loop would catch it.
        if (request % 7 == 0) {
            kept = fromWorker;
            keptValues.clear();
            for (std::size_t i = 0; i < kept->Size(); ++i) {
                keptValues.push_back(kept->ValueAt(i));
            }
        }
    }
    EXPECT_GT(differing, 10000) << "the rules fired: the comparison is about real values";
}

TEST(InferenceSystemThread, NoResultWhileRunningAndInputsAreLockedMeanwhile) {
    InferenceSystemThread engine(GenerateInferenceSystem(AITesting::LargestPersonality()), 0);
    EXPECT_TRUE(engine.Done());
    EXPECT_EQ(engine.Output(), nullptr) << "before the first inference";
    // Static storage lets the lambdas below use the names without capturing them.
    static constexpr std::string_view names[] = {"002_Idle", "007_MoveForward"};

    // While the worker runs, a result, a new request and a new input are all refused. The worker
    // may finish between any two calls, so a call that goes through must have found it done (a
    // new request starts it again, so only the others can be checked afterwards); the requests
    // repeat until the refusals have been seen while it was still running.
    const auto refused = [&engine](const std::function<void()>& call, bool startsWork = false) {
        try {
            call();
        } catch (const InvalidOperationException&) {
            return true;
        }
        EXPECT_TRUE(startsWork || engine.Done()) << "accepted while the worker was still running";
        return false;
    };
    // Both limits are needed: 30 refusals prove that the running state was really observed, and
    // the cap of 1000 requests ends the loop on a machine where the worker is always faster.
    int refusals = 0;
    for (int request = 0; request < 1000 && refusals < 30; ++request) {
        engine.AsyncCalculateOutputs(names);
        while (!engine.Done()) {
            // The worker may finish between the Done test of the loop and this call, so a result
            // is legitimate here, but only if Done now agrees.
            if (engine.Output() != nullptr) {
                EXPECT_TRUE(engine.Done()) << "a result shows only once the worker is done";
            }
            refusals += refused([&engine] { engine.SetInput("022_Distance_Self", 0.25f); });
            // If this call is accepted the worker is running again, so the outer loop relies on
            // the inner one to wait for Done before its next request.
            refusals += refused([&engine] { engine.AsyncCalculateOutputs(names); }, true);
            refusals += refused([&engine] { engine.SyncCalculateOutputs(names); });
        }
    }
    EXPECT_GE(refusals, 30) << "the worker was seen running";
    ASSERT_NE(engine.Output(), nullptr);
    EXPECT_EQ(engine.Output()->Size(), 2u);
    engine.SetInput("022_Distance_Self", 0.5f);
    EXPECT_EQ(engine.System().GetInput("022_Distance_Self"), 0.5f);
}

TEST(InferenceSystemThread, AFailedInferenceIsLoggedAndTheWorkerCarriesOn) {
    // Declared before the engine and so destroyed after it, which keeps the capture in place for
    // as long as the worker exists.
    const LogCapture log;
    InferenceSystemThread engine(GenerateInferenceSystem(AIInfo{}), 0);
    static constexpr std::string_view bad[] = {"002_Idle", "999_Dance"};
    static constexpr std::string_view good[] = {"002_Idle"};
    for (bool async : {true, false}) {
        if (async) {
            engine.AsyncCalculateOutputs(bad);
        } else {
            engine.SyncCalculateOutputs(bad);
        }
        while (!engine.Done()) {
            std::this_thread::yield();
        }
        EXPECT_EQ(engine.Output(), nullptr);
        // Messages accumulate over both passes: one after the asynchronous failure, two after the
        // synchronous one. Both ways must log the same text, and asking for Done again must not
        // log it a second time.
        ASSERT_EQ(log.messages().size(), async ? 1u : 2u);
        EXPECT_EQ(
            log.messages().back(),
            (LogCapture::Message{LogLevel::Error, "Fuzzy inference failed: 999_Dance is not an output variable."}));
        EXPECT_TRUE(engine.Done());
        EXPECT_EQ(log.messages().size(), async ? 1u : 2u) << "reported once";

        // A valid request straight after the failure shows that the exception did not end the
        // worker thread and that the missing result is replaced.
        engine.AsyncCalculateOutputs(good);
        while (!engine.Done()) {
            std::this_thread::yield();
        }
        ASSERT_NE(engine.Output(), nullptr) << "the worker still runs";
        EXPECT_EQ(engine.Output()->Find("002_Idle"), 0);
    }
    engine.AsyncCalculateOutputs({});
    while (!engine.Done()) {
        std::this_thread::yield();
    }
    // Output is not called before this check, so the error has to be in the log by the time Done
    // returns true.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "(Parameter 'variableNames')"));
}

TEST(InferenceSystemThread, AResultOutlivesItsEngine) {
    std::shared_ptr<const InferenceOutputs> kept;
    {
        InferenceSystemThread engine(GenerateInferenceSystem(AIInfo{}), 0.25f);
        static constexpr std::string_view names[] = {"009_StandBlock"};
        engine.SyncCalculateOutputs(names);
        kept = engine.Output();
        // Leaves the block with a request possibly in progress, so the destructor has to cope with
        // a busy worker. The earlier result must keep its values and names either way.
        engine.AsyncCalculateOutputs(names); // destroyed while it may still run
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Find("009_StandBlock"), 0.25f);
    EXPECT_EQ(kept->NameAt(0), "009_StandBlock");
}

} // namespace
} // namespace Korvo3D
