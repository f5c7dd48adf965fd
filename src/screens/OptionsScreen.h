#pragma once

#include "definitions/AIEnums.h"
#include "engine/core/KorvoScreen.h"

#include <memory>

namespace Korvo3D {

struct AIDifficultySettings;

// The options: music and sound effects (switches and volumes), the computer's difficulty and
// engine, debug mode, and the way to the controls. The switches, the volumes and the difficulty
// are kept in the preferences by the hub; the engine and debug mode last until the game ends.
class OptionsScreen : public KorvoScreen {
public:
    // 1 with no configuration loaded.
    virtual float GetMusicVolume() const;
    virtual float GetSoundFXVolume() const;
    virtual void GoToControlsScreen();
    virtual void GoToMainMenuScreen();
    virtual bool IsMusicMuted() const;
    virtual bool IsSoundMuted() const;
    // Nothing for no record; otherwise the first configured difficulty of its level.
    virtual void SetAIDifficulty(const std::shared_ptr<AIDifficultySettings>& settings);
    // The rule-based engine only when this build has it; the random one otherwise.
    virtual void SetAIEngine(AIEngine engine);
    virtual void SetDebugMode(bool on);
    virtual void SetMusic(bool on);
    virtual void SetSoundFX(bool on);
    // Volumes run from 0 to 1; a value outside is held at the nearer end, one that is not a
    // number counts as 0.
    virtual void SetMusicVolume(float volume);
    virtual void SetSoundFXVolume(float volume);
    virtual void ToggleAIEngine();
    virtual void ToggleDebugMode();
    virtual void ToggleMusic();
    virtual void ToggleSoundFX();

    void MuteMusic(bool mute) { SetMusic(!mute); }
    void MuteSoundFX(bool mute) { SetSoundFX(!mute); }

    static float ClampVolume(float volume);
};

} // namespace Korvo3D
