/*
 * Drives an audio output for one role: music settings are remembered and forwarded, while sound
 * clips are fired off one by one at a scaled volume.
 */
#include "engine/core/AudioSource.h"

namespace Korvo3D {

void AudioSource::SetClip(const ResourceRef& clip) {
    if (clip == _clip) {
        return;
    }
    // isPlaying is false for the sounds role, so changing its clip cuts off no effects; music
    // stops and waits for the next Play.
    if (isPlaying()) {
        Stop();
    }
    _clip = clip;
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_role == Role::Music) {
        _output.SetMusicLoop(loop);
    }
}

void AudioSource::SetVolume(float volume) {
    _volume = volume;
    if (_role == Role::Music) {
        _output.SetMusicVolume(volume);
    }
}

void AudioSource::Play() {
    if (_role == Role::Music && !_clip.empty()) {
        _output.PlayMusic(_clip, _loop, _volume);
    }
}

void AudioSource::Stop() {
    if (_role == Role::Music) {
        _output.StopMusic();
    } else {
        _output.StopSounds();
    }
}

bool AudioSource::isPlaying() const {
    return _role == Role::Music && _output.IsPlayingMusic();
}

void AudioSource::PlayOneShot(const ResourceRef& clip, float volume) {
    if (!clip.empty()) {
        _output.PlaySound(clip, volume * _volume);
    }
}

} // namespace Korvo3D
