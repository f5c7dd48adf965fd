#pragma once

#include "host/sdl/SdlEventHandler.h"

namespace Korvo3D {

class SdlWindow;

// Dear ImGui on the window, for developer overlays (never the game's own screens): the context
// and its SDL and OpenGL 3 backends, fed the window's events. Between BeginFrame and EndFrame
// the overlays issue ImGui calls; EndFrame draws them over what the window shows.
class SdlImGui final : public SdlEventHandler {
public:
    explicit SdlImGui(SdlWindow& window);
    ~SdlImGui() override;
    SdlImGui(const SdlImGui&) = delete;
    SdlImGui& operator=(const SdlImGui&) = delete;

    void HandleEvent(const SDL_Event& event) override;
    void BeginFrame();
    void EndFrame();

private:
    bool _ready = false;
};

} // namespace Korvo3D
