#pragma once

#include "input/AbstractInputController.h"
#include "input/ControllerHooks.h"
#include "input/InputMappingSource.h"
#include "input/TouchControlsVisibility.h"

#include <functional>
#include <memory>

namespace Korvo3D {

// The on-screen controls of an input-mapping layer: one show/hide switch.
class InputMappingTouchUI {
public:
    virtual ~InputMappingTouchUI() = default;
    virtual bool showTouchControls() const = 0;
    virtual void SetShowTouchControls(bool show) = 0;
};

// The controls configuration screen of an input-mapping layer (the options screen opens it).
class InputMappingConfiguration {
public:
    virtual ~InputMappingConfiguration() = default;
    virtual bool showInputConfigurationUI() const = 0;
    virtual void ShowInputConfigurationUI(std::function<void()> closedCallback) = 0;
};

// The human controller for an input-mapping layer, which serves inputs per player id. An axis
// is looked up by its joystickAxisName, a button by its inputButtonName. Without a mapping
// layer (inputSource unset) it reads the host device given at construction.
class InputMappingController : public AbstractInputController {
public:
    // Set by the integration of a mapping layer; shared by every mapping controller of the thread.
    static inline thread_local std::shared_ptr<InputMappingSource> inputSource;
    static inline thread_local std::shared_ptr<InputMappingTouchUI> touchInputUI;
    static inline thread_local std::shared_ptr<InputMappingConfiguration> inputConfiguration;

    int mappingPlayerId = 0;

    // The device must outlive the controller.
    explicit InputMappingController(const InputDevice* device = nullptr, ControllerHooks hooks = {})
        : _hostSource(device), _hooks(std::move(hooks)) {}

    InputEvents ReadInput(const InputReferences* reference) override;
    // Samples, then shows the mapping layer's touch controls with the battle HUD and hides them
    // while paused.
    void DoUpdate() override;

    const TouchControlsVisibility& visibility() const { return _visibility; }

private:
    const InputMappingSource& source() const {
        return inputSource ? *inputSource : static_cast<const InputMappingSource&>(_hostSource);
    }

    HostInputSource _hostSource;
    ControllerHooks _hooks;
    TouchControlsVisibility _visibility;
};

} // namespace Korvo3D
