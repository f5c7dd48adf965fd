#pragma once

#include "ai/FightersView.h"
#include "input/AbstractInputController.h"

#include <algorithm>
#include <span>
#include <vector>

namespace Korvo3D {

struct SimpleAIBehaviour;
struct SimpleAIStep;

// The scripted computer opponent: whenever its fighter is free (no move, idle or crouching) it
// queues its script, one input map per simulation step, and plays it back to back; when the
// script has run out it waits, neutral, until the fighter is free again and starts over.
//
// The queue's head is the step of the previous frame; the entry after it is what this opponent
// holds now (its inputs()). Reading the queue advances nothing: only DoFixedUpdate does. The
// queue holds steps, not maps, and the map of the current step is rebuilt into one kept map, so
// playing a script allocates nothing once the queue has grown to its length.
class SimpleAI : public AbstractInputController {
public:
    explicit SimpleAI(FightersViewSource fighters = {}) : _fighters(std::move(fighters)) {}

    // The script (not owned; it must outlive its use). A change takes effect the next time the
    // queue runs down to one map.
    SimpleAIBehaviour* behaviour = nullptr;

    void SetFighters(FightersViewSource fighters) { _fighters = std::move(fighters); }

    // One frame of the script: the step held (none: neutral) and the facing it was queued with.
    struct QueuedStep {
        const SimpleAIStep* step = nullptr;
        int facing = 1;
    };
    // The frames queued, the previous one first.
    std::span<const QueuedStep> inputBuffer() const {
        return std::span<const QueuedStep>(_queue).subspan(std::min(_head, _queue.size()));
    }

    // The entry after the head while the queue holds two; the neutral map otherwise.
    InputEventsMap& inputs() override;
    const InputEventsMap& inputs() const override;

    // Seeds the queue with two neutral maps.
    void Initialize(std::span<const std::shared_ptr<InputReferences>> references) override;
    // Samples nothing: the script is played by the fixed step.
    void DoUpdate() override {}
    // Moves the queue on by one map and refills it when it runs down.
    void DoFixedUpdate() override;
    InputEvents ReadInput(const InputReferences* reference) override;

private:
    std::size_t Queued() const { return _queue.size() - _head; }
    void Push(QueuedStep step) { _queue.push_back(step); }
    // Drops the frames already played, keeping the storage.
    void Compact();
    // The current map from the entry after the head.
    void BuildCurrent();
    bool CanStartScript(const FightersView& view) const;
    void QueueScript(int facing);

    FightersViewSource _fighters;
    std::vector<QueuedStep> _queue;
    std::size_t _head = 0;
    InputEventsMap _current;
};

} // namespace Korvo3D
