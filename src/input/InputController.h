#pragma once

#include "host/InputDevice.h"
#include "input/AbstractInputController.h"

#include <functional>
#include <string_view>

namespace Korvo3D {

// The standard human controller: reads the player's references from named device queries
// (raw axis values and held buttons). The queries are bound once, at the first Initialize, to
// the host's input device; a query left unbound reads as centred / not held.
class InputController : public AbstractInputController {
public:
    // The key name that stands for no key.
    static constexpr std::string_view None = "None";

    using AxisQuery = std::function<float(std::string_view name)>;
    using ButtonQuery = std::function<bool(std::string_view name)>;

    // Bound but never sampled: only raw axes enter the simulation.
    AxisQuery getAxis;
    AxisQuery getAxisRaw;
    ButtonQuery getButton;
    // Adds each axis reference's joystickAxisName reading to its inputButtonName reading.
    bool inputManager = false;

    // The device must outlive the controller; null leaves the queries unbound.
    explicit InputController(const InputDevice* device = nullptr) : _device(device) {}

    void Initialize(std::span<const std::shared_ptr<InputReferences>> references) override;
    InputEvents ReadInput(const InputReferences* reference) override;

    // Binds the queries unless they are bound already.
    virtual void SelectInputType();
    // Binds each still unbound query to the host device.
    virtual void InitializeInput();
    // The keyboard/joystick input-manager add-on is not part of this engine (the host device's
    // bindings do its work), so this leaves the queries as they are.
    virtual void InitializeInputManagerAddon() {}

protected:
    const InputDevice* device() const { return _device; }
    float ReadAxis(std::string_view name) const { return getAxisRaw ? getAxisRaw(name) : 0.0f; }
    bool ReadButton(std::string_view name) const { return getButton && getButton(name); }

private:
    const InputDevice* _device;
};

} // namespace Korvo3D
