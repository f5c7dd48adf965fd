/*
 * Runs one inference at a time, either on a persistent worker or directly on the calling thread.
 * Both ways share the same two steps: Prepare picks a buffer and resolves the names, then Run
 * evaluates into it and publishes the outcome through done_. The plain members current_,
 * succeeded_ and failure_ have no lock; the atomics requests_ and done_ order the accesses, which
 * is why the owner's calls begin by checking done_.
 */
#include "ai/InferenceSystemThread.h"

#include "host/Log.h"
#include "util/Exceptions.h"

#include <cassert>

namespace Korvo3D {

InferenceSystemThread::InferenceSystemThread(std::shared_ptr<InferenceSystem> system, float defaultValue)
    : system_(std::move(system)), defaultValue_(defaultValue) {
    assert(system_ && "an inference runner without a system");
}

InferenceSystemThread::~InferenceSystemThread() {
    if (worker_.joinable()) {
        // Relaxed is enough, because the release increment below publishes the flag and the worker
        // loads requests_ with acquire before it looks at stopping_.
        stopping_.store(true, std::memory_order_relaxed);
        requests_.fetch_add(1, std::memory_order_release);
        requests_.notify_one();
        worker_.join();
    }
}

void InferenceSystemThread::RequireIdle(const char* what) const {
    if (!done_.load(std::memory_order_acquire)) {
        throw InvalidOperationException(std::string(what) + ": an inference is still running.");
    }
}

void InferenceSystemThread::SetInput(std::string_view name, float value) {
    RequireIdle("SetInput");
    system_->SetInput(name, value);
}

void InferenceSystemThread::SetInputs(std::span<const std::pair<std::string_view, float>> values) {
    RequireIdle("SetInputs");
    system_->SetInputs(values);
}

bool InferenceSystemThread::Prepare(std::span<const std::string_view> names) {
    // A result buffer that nobody holds any more, else a new one. Results are only handed out
    // by this object on the owner's thread, so the count is exact here.
    current_ = slots_.size();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].use_count() == 1) {
            current_ = i;
            break;
        }
    }
    if (current_ == slots_.size()) {
        slots_.push_back(std::make_shared<Slot>(Slot{system_, InferenceOutputs(*system_)}));
    }
    // Hides the previous result from Output even when the request is refused, and arms Done to
    // report the new outcome once.
    succeeded_ = false;
    failureReported_ = false;
    // The names are resolved here, so the worker needs nothing but the buffer. A bad request
    // fails as an inference would: no result, and the error in the log.
    try {
        slots_[current_]->outputs.Request(names);
        return true;
    } catch (const std::exception& e) {
        failure_ = e.what();
        return false;
    }
}

void InferenceSystemThread::Run() {
    // An exception leaving the worker's function would end the program, so both handlers turn it
    // into a stored failure.
    try {
        system_->Evaluate(defaultValue_, slots_[current_]->outputs);
        succeeded_ = true;
    } catch (const std::exception& e) {
        failure_ = e.what();
    } catch (...) {
        failure_ = "an error that is not a standard exception";
    }
    // Last, so that an owner who reads true also sees succeeded_, failure_ and the values.
    done_.store(true, std::memory_order_release);
}

void InferenceSystemThread::Work() {
    // Starts equal to the initial requests_, so a request counted before this thread reaches the
    // wait is not missed: the wait finds 1 instead of 0 and returns at once.
    std::uint32_t seen = 0;
    for (;;) {
        requests_.wait(seen, std::memory_order_acquire);
        seen = requests_.load(std::memory_order_acquire);
        if (stopping_.load(std::memory_order_relaxed)) {
            return;
        }
        Run();
    }
}

void InferenceSystemThread::AsyncCalculateOutputs(std::span<const std::string_view> names) {
    RequireIdle("AsyncCalculateOutputs");
    if (!Prepare(names)) {
        return;
    }
    if (!worker_.joinable()) {
        worker_ = std::thread(&InferenceSystemThread::Work, this);
    }
    // Cleared before the increment; afterwards it could overwrite the true that a quick worker had
    // already stored.
    done_.store(false, std::memory_order_relaxed);
    requests_.fetch_add(1, std::memory_order_release);
    requests_.notify_one();
}

void InferenceSystemThread::SyncCalculateOutputs(std::span<const std::string_view> names) {
    RequireIdle("SyncCalculateOutputs");
    if (Prepare(names)) {
        Run();
    }
    Done();
}

bool InferenceSystemThread::Done() {
    const bool done = done_.load(std::memory_order_acquire);
    if (done && !failureReported_) {
        failureReported_ = true;
        if (!succeeded_) {
            Log::Error("Fuzzy inference failed: " + failure_);
        }
    }
    return done;
}

std::shared_ptr<const InferenceOutputs> InferenceSystemThread::Output() const {
    if (!done_.load(std::memory_order_acquire) || !succeeded_) {
        return nullptr;
    }
    const std::shared_ptr<Slot>& slot = slots_[current_];
    // Shares the slot's count, which keeps Prepare from reusing the buffer while the caller holds
    // the result.
    return std::shared_ptr<const InferenceOutputs>(slot, &slot->outputs);
}

} // namespace Korvo3D
