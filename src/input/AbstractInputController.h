#pragma once

#include "definitions/InputReferences.h"
#include "host/Component.h"
#include "input/InputEvents.h"
#include "input/InputEventsMap.h"

#include <memory>
#include <span>
#include <vector>

namespace Korvo3D {

// Turns something (a device, touch controls, a computer opponent) into one value per logical
// input of a player. Devices are sampled once per rendered frame (DoUpdate); DoFixedUpdate runs
// right before the frame loop reads a new frame of the player, which then reads what inputs()
// holds.
class AbstractInputController : public Component {
public:
    using References = std::vector<std::shared_ptr<InputReferences>>;

    // The value of every reference, keyed by the reference's identity. Controllers whose output
    // lives elsewhere (queued opponents) override both.
    virtual InputEventsMap& inputs() { return _inputs; }
    virtual const InputEventsMap& inputs() const { return _inputs; }
    virtual void SetInputs(InputEventsMap inputs) { _inputs = std::move(inputs); }
    virtual int player() const { return _player; }
    virtual void SetPlayer(int player) { _player = player; }

    // Starts over with these references: every one of them valued Default, the last horizontal
    // and the last vertical axis remembered, the other references listed as buttons. Empty
    // references are skipped.
    virtual void Initialize(std::span<const std::shared_ptr<InputReferences>> references);
    // Samples one logical input now; Default for no reference.
    virtual InputEvents ReadInput(const InputReferences* reference) = 0;
    // Samples every reference, in order, once references are set.
    virtual void DoUpdate();
    virtual void DoFixedUpdate() {}

    // Whether Initialize has given this controller its references.
    bool hasReferences() const { return _hasReferences; }
    const References& inputReferences() const { return _inputReferences; }
    const InputReferences* horizontalAxis() const { return _horizontalAxis; }
    const InputReferences* verticalAxis() const { return _verticalAxis; }
    const References& buttons() const { return _buttons; }

    // The stored value of a reference; null for a reference this controller was not given.
    const InputEvents* GetInput(const InputReferences* reference) const;
    // The first reference standing for the button, whatever its input type; null when none does.
    const InputReferences* GetInputReference(ButtonPress button) const;

protected:
    static bool IsAxis(const InputReferences& reference) {
        return reference.inputType == InputType::HorizontalAxis || reference.inputType == InputType::VerticalAxis;
    }

private:
    InputEventsMap _inputs;
    int _player = 0;
    bool _hasReferences = false;
    References _inputReferences;
    References _buttons;
    const InputReferences* _horizontalAxis = nullptr;
    const InputReferences* _verticalAxis = nullptr;
};

} // namespace Korvo3D
