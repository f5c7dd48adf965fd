#pragma once

// A player's references and a device to read them from, shared by the input tests.

#include "host/MappedInputDevice.h"
#include "input/AbstractInputController.h"

#include <memory>
#include <string>

namespace Korvo3D::InputFixture {

inline std::shared_ptr<InputReferences> Reference(InputType type, std::string name,
                                                  ButtonPress button = ButtonPress::Forward) {
    auto reference = std::make_shared<InputReferences>();
    reference->inputType = type;
    reference->inputButtonName = std::move(name);
    reference->engineRelatedButton = button;
    return reference;
}

// Horizontal and vertical axes, Button1, Start and the DownForward diagonal.
struct PlayerReferences {
    std::shared_ptr<InputReferences> horizontal = Reference(InputType::HorizontalAxis, "P1Horizontal");
    std::shared_ptr<InputReferences> vertical = Reference(InputType::VerticalAxis, "P1Vertical");
    std::shared_ptr<InputReferences> punch = Reference(InputType::Button, "P1Button1", ButtonPress::Button1);
    std::shared_ptr<InputReferences> start = Reference(InputType::Button, "P1Start", ButtonPress::Start);
    std::shared_ptr<InputReferences> downForward =
        Reference(InputType::Button, "P1DownForward", ButtonPress::DownForward);
    AbstractInputController::References all{horizontal, vertical, punch, start, downForward};
};

// A controller that answers from values the test sets, counting its updates.
class ScriptedController : public AbstractInputController {
public:
    InputEventsMap values;
    int updates = 0;
    int fixedUpdates = 0;

    InputEvents ReadInput(const InputReferences* reference) override {
        const InputEvents* value = reference ? values.Find(reference) : nullptr;
        return value ? *value : InputEvents::Default;
    }
    void DoUpdate() override {
        ++updates;
        AbstractInputController::DoUpdate();
    }
    void DoFixedUpdate() override { ++fixedUpdates; }
};

} // namespace Korvo3D::InputFixture
