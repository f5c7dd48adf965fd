#pragma once

// Runs the inferences of one opponent, on a worker thread or on the calling thread.
//
// The hand-off: the owner sets the inputs and requests while Done() is true. A request resolves
// the output names and picks a result buffer on the owner's thread, clears the done flag and
// wakes the worker, which evaluates into the buffer and then sets the flag again (release). The
// owner reads the flag (acquire) before it takes the result, so the result it sees is complete,
// and it never writes the inputs while the worker reads them. At most one inference is in
// flight. Results are immutable shared values: a result the owner keeps stays as it was while
// later inferences run (they write into other buffers).
//
// The worker is one persistent thread, started by the first asynchronous request and stopped
// by the destructor (which waits for a running inference to finish). Both modes evaluate the
// same way, so they give the same outputs for the same inputs; neither reads a clock or draws a
// random number.

#include "ai/InferenceSystem.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace Korvo3D {

class InferenceSystemThread {
public:
    // defaultValue: the value of an output that no rule fired.
    InferenceSystemThread(std::shared_ptr<InferenceSystem> system, float defaultValue);
    ~InferenceSystemThread();
    InferenceSystemThread(const InferenceSystemThread&) = delete;
    InferenceSystemThread& operator=(const InferenceSystemThread&) = delete;

    // Starts an inference of the named outputs on the worker. Only while Done(): a request while
    // one runs is an InvalidOperationException.
    void AsyncCalculateOutputs(std::span<const std::string_view> names);
    // The same inference on the calling thread; Done() stays true.
    void SyncCalculateOutputs(std::span<const std::string_view> names);

    // True when no inference runs. An inference that failed (an unknown output name, say)
    // finishes without a result; the first Done() that sees it finished writes its error to
    // the log of the calling thread.
    bool Done();
    // The last result; null while an inference runs, before the first one and after a failure.
    std::shared_ptr<const InferenceOutputs> Output() const;
    float DefaultValue() const { return defaultValue_; }

    // The inputs, forwarded to the system. Setting one while an inference runs is an
    // InvalidOperationException: the worker is reading them.
    const LinguisticVariable* GetInputVariable(std::string_view name) const { return system_->GetInputVariable(name); }
    void SetInput(std::string_view name, float value);
    void SetInputs(std::span<const std::pair<std::string_view, float>> values);

    const InferenceSystem& System() const { return *system_; }

private:
    // A result buffer; handed out through aliasing pointers, which keep the system alive.
    struct Slot {
        std::shared_ptr<const InferenceSystem> system;
        InferenceOutputs outputs;
    };

    // Picks a result buffer and makes the request in it; false (with the failure kept) when the
    // request is refused.
    bool Prepare(std::span<const std::string_view> names);
    void Run();
    void Work();
    void RequireIdle(const char* what) const;

    std::shared_ptr<InferenceSystem> system_;
    float defaultValue_;

    // Written by the owner before a request, read by the evaluation.
    std::vector<std::shared_ptr<Slot>> slots_;
    std::size_t current_ = 0;

    // Written by the evaluation before the done flag, read by the owner after it.
    bool succeeded_ = false;
    std::string failure_;
    bool failureReported_ = true; // owner only

    std::atomic<bool> done_{true};
    std::atomic<std::uint32_t> requests_{0};
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

} // namespace Korvo3D
