#pragma once

#include "host/InputDevice.h"

#include <string_view>

namespace Korvo3D {

// Player-indexed axis and button queries, as an external input-mapping layer offers them.
class InputMappingSource {
public:
    virtual ~InputMappingSource() = default;
    virtual bool GetButton(int playerId, std::string_view name) const = 0;
    virtual float GetAxis(int playerId, std::string_view name) const = 0;
    virtual float GetAxisRaw(int playerId, std::string_view name) const = 0;
};

// A mapping source that answers from a host input device and ignores the player id.
class HostInputSource final : public InputMappingSource {
public:
    // The device must outlive the source; null reads as centred / not held.
    explicit HostInputSource(const InputDevice* device) : _device(device) {}

    bool GetButton(int, std::string_view name) const override { return _device && _device->GetButton(name); }
    float GetAxis(int, std::string_view name) const override { return _device ? _device->GetAxis(name) : 0.0f; }
    float GetAxisRaw(int, std::string_view name) const override { return _device ? _device->GetAxisRaw(name) : 0.0f; }

private:
    const InputDevice* _device;
};

} // namespace Korvo3D
