#pragma once

#include "screens/MenuScreens.h"
#include "screens/OptionsBindings.h"
#include "screens/OptionsScreen.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Korvo3D {

class ScreenFields;
class UiNode;

// The options with their widgets: music and sound switches and volumes, the computer's
// difficulty (a whole-number slider over the configured difficulties, with the difficulty's
// name), the engine and debug mode, fullscreen and vsync, and on a controls panel the key and
// gamepad bindings of both players: confirm on a row's key or pad button, then press the new
// key or button (Escape gives up); a binding shared with another row is shown on both, and
// "ResetBindings" brings the pack's defaults back. Every change is stored and applied at once.
// While the screen is not shown (visible false) its setters change nothing.
class DefaultOptionsScreen : public OptionsScreen {
public:
    MenuAudio audio;
    std::string musicToggle, soundToggle, debugModeToggle, fullscreenToggle, vsyncToggle; // toggles
    std::string musicSlider, soundSlider, difficultySlider;                               // sliders
    std::string difficultyName, aiEngineName, bindingStatus;                              // texts
    std::string changeControlsButton, cancelButton;                                       // buttons
    // The panels the controls button switches between.
    std::string generalPanel, controlsPanel;
    // A row of the bindings (children "label", "key" and "pad", the last two buttons), copied
    // once per binding of each player into that player's list.
    std::string bindingRow, bindingRows1, bindingRows2;
    bool visible = false;

    static constexpr std::string_view FullscreenKey = "Fullscreen";
    static constexpr std::string_view VsyncKey = "VSync";

    // What the program does at once when the options change what the hub does not hold (the
    // window's input bindings and display); unset headless, where they are only stored.
    static thread_local std::function<void()> onBindingsChanged;
    static thread_local std::function<void(bool fullscreen, bool vsync)> onDisplayChanged;

    void ReadFields(ScreenFields& fields);
    void OnShow() override;
    void OnHide() override;
    void DoFixedUpdate(const InputEventsMap& player1PreviousInputs, const InputEventsMap& player1CurrentInputs,
                       const InputEventsMap& player2PreviousInputs,
                       const InputEventsMap& player2CurrentInputs) override;

    void SetAIDifficulty(const std::shared_ptr<AIDifficultySettings>& settings) override;
    void SetAIEngine(AIEngine engine) override;
    void SetDebugMode(bool on) override;
    void SetMusic(bool on) override;
    void SetSoundFX(bool on) override;
    void SetMusicVolume(float volume) override;
    void SetSoundFXVolume(float volume) override;
    void ToggleMusic() override;
    void ToggleSoundFX() override;
    void ToggleDebugMode() override;
    void ToggleAIEngine() override;
    void SetFullscreen(bool on);
    void SetVsync(bool on);

    // The slider forms: nothing without the slider.
    void SetAIDifficultyFromSlider();
    void SetMusicVolumeFromSlider();
    void SetSoundFXVolumeFromSlider();
    void CancelAction();
    // The position of that very record among the configured difficulties; -1 when absent.
    int GetDifficultyIndex(const std::shared_ptr<AIDifficultySettings>& settings) const;

    void ShowControls(bool controls);
    // Waits for the key or pad button of the slot (an index of bindings()->slots()).
    void StartBinding(std::size_t slot, BindingDevice device);
    void ResetBindings();
    // Whether a binding waits for its key or button.
    bool binding() const { return _capture.has_value(); }
    const OptionsBindings* bindings() const { return _bindings.get(); }

private:
    struct Capture {
        std::size_t slot;
        BindingDevice device;
        bool released = false; // nothing held since the binding started
    };

    UiNode* Node(const std::string& reference);
    void ShowValues();
    void ShowDifficulty(const std::shared_ptr<AIDifficultySettings>& settings);
    void BuildBindingRows();
    void ShowBindings();
    void StepCapture();
    void BindingsChanged();

    // Made on opening: a screen of the template has none.
    std::shared_ptr<OptionsBindings> _bindings;
    std::optional<Capture> _capture;
    bool _rowsBuilt = false;
};

} // namespace Korvo3D
