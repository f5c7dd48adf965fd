#pragma once

#include "ai/FightersView.h"
#include "input/AbstractInputController.h"

#include <deque>

namespace Korvo3D {

struct SimpleAIBehaviour;
struct SimpleAIStep;

// The scripted computer opponent: whenever its fighter is free (no move, idle or crouching) it
// queues its script, one input map per simulation step, and plays it back to back; when the
// script has run out it waits, neutral, until the fighter is free again and starts over.
//
// The queue's head is the map of the previous step; the entry after it is what this opponent
// holds now (its inputs()). Reading the queue advances nothing: only DoFixedUpdate does.
class SimpleAI : public AbstractInputController {
public:
    explicit SimpleAI(FightersViewSource fighters = {}) : _fighters(std::move(fighters)) {}

    // The script (not owned; it must outlive its use). A change takes effect the next time the
    // queue runs down to one map.
    SimpleAIBehaviour* behaviour = nullptr;

    void SetFighters(FightersViewSource fighters) { _fighters = std::move(fighters); }

    const std::deque<InputEventsMap>& inputBuffer() const { return _inputBuffer; }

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
    InputEventsMap NeutralMap() const;
    InputEventsMap StepMap(const SimpleAIStep& step, int facing) const;
    bool CanStartScript(const FightersView& view) const;
    void QueueScript(int facing);

    FightersViewSource _fighters;
    std::deque<InputEventsMap> _inputBuffer;
};

} // namespace Korvo3D
