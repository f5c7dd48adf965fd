/*
 * Ties one ImGui context to the window's SDL and OpenGL backends. Window events enter through
 * HandleEvent, and each BeginFrame must be followed by an EndFrame, which renders what was issued
 * between them.
 */
#include "host/sdl/SdlImGui.h"

#include "host/sdl/SdlWindow.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

namespace Korvo3D {

SdlImGui::SdlImGui(SdlWindow& window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr; // no layout file left behind
    ImGui::StyleColorsDark();
    _ready =
        ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.context()) && ImGui_ImplOpenGL3_Init("#version 330 core");
}

SdlImGui::~SdlImGui() {
    if (_ready) {
        // The backends keep their data in the context, so they go before it, in the reverse order
        // of their start.
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
}

void SdlImGui::HandleEvent(const SDL_Event& event) {
    if (_ready) {
        ImGui_ImplSDL2_ProcessEvent(&event);
    }
}

void SdlImGui::BeginFrame() {
    if (_ready) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    }
    ImGui::NewFrame();
}

void SdlImGui::EndFrame() {
    ImGui::Render();
    if (_ready) {
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
}

} // namespace Korvo3D
