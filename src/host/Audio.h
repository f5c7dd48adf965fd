#pragma once

#include "host/ResourceRef.h"

namespace Korvo3D {

// The host's audio output: one music player and one sound-effects player. Clips are audio
// resources by path; volumes are 0..1.
class Audio {
public:
    virtual ~Audio() = default;

    // Starts the clip from its beginning, replacing whatever music plays.
    virtual void PlayMusic(const ResourceRef& clip, bool loop, float volume) = 0;
    virtual void StopMusic() = 0;
    // True from PlayMusic until StopMusic, or until a clip that does not loop has ended.
    virtual bool IsPlayingMusic() const = 0;
    // Change the music playing now; the next PlayMusic sets both again.
    virtual void SetMusicLoop(bool loop) = 0;
    virtual void SetMusicVolume(float volume) = 0;

    // Plays the clip once, over whatever else plays.
    virtual void PlaySound(const ResourceRef& clip, float volume) = 0;
    // Cuts every sound effect still playing.
    virtual void StopSounds() = 0;
};

} // namespace Korvo3D
