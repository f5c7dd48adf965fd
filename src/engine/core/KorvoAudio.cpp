// Music and sound effects with the player's audio settings, mirrored into the preferences.

#include "definitions/GlobalInfo.h"
#include "engine/core/AudioSource.h"
#include "engine/core/Korvo.h"
#include "host/Preferences.h"

namespace Korvo3D {

namespace {

// Stores the flag as the integer 1 or 0 and flushes at once, so each change is pushed out without
// waiting for a later save.
void StoreFlag(std::string_view key, bool on) {
    Korvo::preferences->SetInt(key, on ? 1 : 0);
    Korvo::preferences->Flush();
}

void StoreVolume(std::string_view key, float volume) {
    Korvo::preferences->SetFloat(key, volume);
    Korvo::preferences->Flush();
}

} // namespace

// With no audio device both sources are reset to null, and the null checks in the methods below
// then turn playback calls into no-ops. With a device, config must already be set, since the music
// volume is read from it.
void Korvo::InitializeAudioSystem() {
    if (audio == nullptr) {
        musicAudioSource.reset();
        soundsAudioSource.reset();
        return;
    }
    musicAudioSource =
        std::make_unique<AudioSource>(*audio, AudioSource::Role::Music, AudioSource::Repeat::Loop, config->musicVolume);
    // Starts at full volume because the effects volume is passed with each PlayOneShot call
    // instead.
    soundsAudioSource =
        std::make_unique<AudioSource>(*audio, AudioSource::Role::Sounds, AudioSource::Repeat::Once, 1.0f);
}

bool Korvo::GetMusic() {
    return config->music;
}
bool Korvo::GetSoundFX() {
    return config->soundfx;
}
float Korvo::GetMusicVolume() {
    return config != nullptr ? config->musicVolume : 1.0f;
}
float Korvo::GetSoundFXVolume() {
    return config != nullptr ? config->soundfxVolume : 1.0f;
}

void Korvo::SetMusic(bool on) {
    const bool wasPlaying = IsPlayingMusic();
    config->music = on;
    // config->music must already hold the new value here, because PlayMusic checks it before
    // starting.
    if (on && !wasPlaying) {
        PlayMusic();
    } else if (!on && wasPlaying) {
        StopMusic();
    }
    StoreFlag(MusicEnabledKey, on);
}

void Korvo::SetSoundFX(bool on) {
    config->soundfx = on;
    StoreFlag(SoundsEnabledKey, on);
}

void Korvo::SetMusicVolume(float volume) {
    config->musicVolume = volume;
    if (musicAudioSource) {
        musicAudioSource->SetVolume(volume);
    }
    StoreVolume(MusicVolumeKey, volume);
}

void Korvo::SetSoundFXVolume(float volume) {
    // No source needs updating: PlaySound without a volume reads this setting on its next call.
    config->soundfxVolume = volume;
    StoreVolume(SoundsVolumeKey, volume);
}

void Korvo::PlayMusic() {
    if (config->music && musicAudioSource && !musicAudioSource->isPlaying() && !musicAudioSource->clip().empty()) {
        musicAudioSource->Play();
    }
}

void Korvo::PlayMusic(const ResourceRef& clip) {
    if (clip.empty() || !musicAudioSource) {
        return;
    }
    // Compared before SetClip, since afterwards the two would match and a new clip would not start
    // over one still playing.
    const bool sameClip = musicAudioSource->clip() == clip;
    // The clip is set even while music is off, so that SetMusic(true) can start it later.
    musicAudioSource->SetClip(clip);
    if (config->music && !(sameClip && musicAudioSource->isPlaying())) {
        musicAudioSource->Play();
    }
}

void Korvo::StopMusic() {
    if (musicAudioSource && !musicAudioSource->clip().empty()) {
        musicAudioSource->Stop();
    }
}

bool Korvo::IsPlayingMusic() {
    return musicAudioSource && !musicAudioSource->clip().empty() && musicAudioSource->isPlaying();
}

ResourceRef Korvo::GetMusicClip() {
    return musicAudioSource ? musicAudioSource->clip() : ResourceRef{};
}

void Korvo::LoopMusic(bool loop) {
    if (musicAudioSource) {
        musicAudioSource->SetLoop(loop);
    }
}

bool Korvo::IsMusicLooped() {
    return musicAudioSource && musicAudioSource->loop();
}

void Korvo::PlaySound(const ResourceRef& clip) {
    PlaySound(clip, GetSoundFXVolume());
}

// The given volume replaces the effects setting rather than scaling it, but the soundfx flag still
// applies. Nothing plays while isResimulating is set.
void Korvo::PlaySound(const ResourceRef& clip, float volume) {
    if (!isResimulating && config->soundfx && !clip.empty() && soundsAudioSource) {
        soundsAudioSource->PlayOneShot(clip, volume);
    }
}

void Korvo::PlaySound(std::span<const ResourceRef> sounds) {
    if (sounds.empty()) {
        return;
    }
    // The draw from hostRandom happens even if the chosen sound is then suppressed; only an empty
    // list skips it.
    const int index = hostRandom.Next(0, static_cast<int>(sounds.size()));
    PlaySound(sounds[static_cast<std::size_t>(index)]);
}

void Korvo::StopSounds() {
    if (soundsAudioSource) {
        soundsAudioSource->Stop();
    }
}

} // namespace Korvo3D
