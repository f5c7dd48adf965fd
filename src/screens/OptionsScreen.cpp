/*
 * Passes the option switches, volumes, computer opponent settings and debug mode on to Korvo and
 * holds no state of its own. Setters tidy their input before handing it over, and getters read the
 * shared configuration. Leaving for the main menu or the controls also goes through here.
 */
#include "screens/OptionsScreen.h"

#include "definitions/AIOptions.h"
#include "definitions/DebugOptions.h"
#include "definitions/GlobalInfo.h"
#include "definitions/InputOptions.h"
#include "engine/core/Korvo.h"
#include "input/InputMappingController.h"

namespace Korvo3D {

float OptionsScreen::ClampVolume(float volume) {
    // Written as a negated comparison because a NaN fails every comparison and so ends up here as
    // 0. For the rest, -0.2 gives 0, 0.4 stays and 1.5 gives 1.
    if (!(volume > 0.0f)) {
        return 0.0f;
    }
    return volume < 1.0f ? volume : 1.0f;
}

float OptionsScreen::GetMusicVolume() const {
    return Korvo::config != nullptr ? Korvo::config->musicVolume : 1.0f;
}

float OptionsScreen::GetSoundFXVolume() const {
    return Korvo::config != nullptr ? Korvo::config->soundfxVolume : 1.0f;
}

bool OptionsScreen::IsMusicMuted() const {
    return !Korvo::config->music;
}

bool OptionsScreen::IsSoundMuted() const {
    return !Korvo::config->soundfx;
}

void OptionsScreen::SetMusic(bool on) {
    Korvo::SetMusic(on);
}

void OptionsScreen::SetSoundFX(bool on) {
    Korvo::SetSoundFX(on);
}

void OptionsScreen::SetMusicVolume(float volume) {
    Korvo::SetMusicVolume(ClampVolume(volume));
}

void OptionsScreen::SetSoundFXVolume(float volume) {
    Korvo::SetSoundFXVolume(ClampVolume(volume));
}

void OptionsScreen::ToggleMusic() {
    Korvo::SetMusic(!Korvo::GetMusic());
}

void OptionsScreen::ToggleSoundFX() {
    Korvo::SetSoundFX(!Korvo::GetSoundFX());
}

void OptionsScreen::SetAIDifficulty(const std::shared_ptr<AIDifficultySettings>& settings) {
    if (settings != nullptr) {
        Korvo::SetAIDifficulty(settings->difficultyLevel);
    }
}

void OptionsScreen::SetAIEngine(AIEngine engine) {
    // A request for another engine becomes RandomAI when the add-on is not installed.
    Korvo::SetAIEngine(Korvo::isAiAddonInstalled ? engine : AIEngine::RandomAI);
}

void OptionsScreen::ToggleAIEngine() {
    // Going through SetAIEngine keeps the add-on check: without it, toggling from RandomAI ends at
    // RandomAI again.
    SetAIEngine(Korvo::GetAIEngine() == AIEngine::RandomAI ? AIEngine::FuzzyAI : AIEngine::RandomAI);
}

void OptionsScreen::SetDebugMode(bool on) {
    Korvo::SetDebugMode(on);
}

void OptionsScreen::ToggleDebugMode() {
    SetDebugMode(!Korvo::config->debugOptions->debugMode);
}

void OptionsScreen::GoToMainMenuScreen() {
    Korvo::StartMainMenuScreen();
}

void OptionsScreen::GoToControlsScreen() {
    // Only the input-mapping layer has a screen of its own for the bindings: it takes the
    // options' place, and closing it brings the options back.
    const bool mapping = Korvo::config->inputOptions->inputManagerType == InputManagerType::InputMapping;
    // With another input manager, or no input configuration, the call does nothing and the options
    // stay on screen.
    if (!mapping || InputMappingController::inputConfiguration == nullptr) {
        return;
    }
    // The callback captures nothing, so it does not depend on this screen object still existing
    // when the player closes the controls.
    InputMappingController::inputConfiguration->ShowInputConfigurationUI(
        [] { Korvo::StartOptionsScreen(FPLibrary::Fix64::FromDouble(0.1)); });
    Korvo::HideScreen(this);
}

} // namespace Korvo3D
