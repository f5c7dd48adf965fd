#pragma once

#include "input/AbstractInputController.h"
#include "input/ControllerHooks.h"

namespace Korvo3D {

// A player's controller as the match sees it: it wraps a human controller and a computer
// controller and merges their outputs each step. While the player is computer-controlled
// (isCPU) during a running, unpaused game every input comes from the computer, except Start,
// which stays with the human so that a computer-controlled fighter can always be paused; at
// any other time (menus, pause) every input comes from the human.
//
// The wrapped controllers are not owned (they are components of the hub's object, or the
// hub's opponents) and must outlive their use here.
class KorvoController : public AbstractInputController {
public:
    bool isCPU = false;

    explicit KorvoController(ControllerHooks hooks = {}) : _hooks(std::move(hooks)) {}

    AbstractInputController* humanController() const { return _humanController; }
    AbstractInputController* cpuController() const { return _cpuController; }
    // Stores the controller and, once this controller has references, initialises it with them.
    void SetHumanController(AbstractInputController* controller);
    void SetCpuController(AbstractInputController* controller);

    // Also gives the player to both wrapped controllers.
    void SetPlayer(int player) override;
    // This controller's references, then the computer's, then the human's.
    void Initialize(std::span<const std::shared_ptr<InputReferences>> references) override;
    // The wrapper samples nothing itself.
    InputEvents ReadInput(const InputReferences*) override { return InputEvents::Default; }
    // Samples the computer controller while it is in charge, then the human controller.
    void DoUpdate() override;
    // Steps the wrapped controllers the same way, then merges their values into inputs(): the
    // player's sample, which the frame loop takes right before it reads a new frame of the
    // player, so that it is that frame's input.
    void DoFixedUpdate() override;

    // Whether the human's value of the reference is the one used.
    bool UseHumanController(const InputReferences* reference) const;

    const ControllerHooks& hooks() const { return _hooks; }
    void SetHooks(ControllerHooks hooks) { _hooks = std::move(hooks); }

private:
    // Computer control in effect: set, in a running game, not paused.
    bool CpuInCharge() const { return isCPU && _hooks.GameRunning() && !_hooks.IsPaused(); }
    void Adopt(AbstractInputController* controller);
    static InputEvents ValueIn(const AbstractInputController& controller, const InputReferences* reference);

    ControllerHooks _hooks;
    AbstractInputController* _humanController = nullptr;
    AbstractInputController* _cpuController = nullptr;
};

} // namespace Korvo3D
