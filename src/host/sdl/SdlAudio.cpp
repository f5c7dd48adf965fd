/*
 * Plays music and one-shot effects through SDL_mixer, loading clips on first use. A clip's path
 * goes through Cached, which asks FileOf for a file, loads it and keeps the result, null included,
 * in the map for its kind. What the game asked of the music (_musicClip, _musicLoop, _musicOn) is
 * kept apart from what the mixer does, so IsPlayingMusic has an answer even without a device.
 * _open guards the mixer's playback calls and is set only once the constructor has finished.
 */
#include "host/sdl/SdlAudio.h"

#include "host/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace Korvo3D {

namespace {

constexpr int kEffectChannels = 16;

// 0..1 to the mixer's 0..128; anything not finite is silence.
int MixerVolume(float volume) {
    if (!std::isfinite(volume)) {
        return 0;
    }
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

SdlAudio::SdlAudio(std::filesystem::path contentDirectory) : _directory(std::move(contentDirectory)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio device (") + SDL_GetError() + "): the game plays in silence.");
        return;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("The audio device could not be opened (") + Mix_GetError() +
                     "): the game plays in silence.");
        // The destructor does nothing while _open is false, so the subsystem is given back here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kEffectChannels);
    _open = true;
}

SdlAudio::~SdlAudio() {
    // A window that shut SDL down first has closed the device with it; the clips are only freed.
    if (!_open || SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        return;
    }
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    // The clips go before the device they play on.
    _chunks.clear();
    _music.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Unreadable(const std::string& clip, const std::string& why) {
    Log::Warning("Sound \"" + clip + "\" " + why + "; it stays silent.");
}

std::filesystem::path SdlAudio::FileOf(const std::string& clip) const {
    std::error_code ec;
    const std::filesystem::path named = _directory / clip;
    if (named.has_extension() && std::filesystem::is_regular_file(named, ec)) {
        return named;
    }
    for (const char* extension : {".wav", ".ogg"}) {
        std::filesystem::path file = named;
        // The extension is appended, not replaced: "sounds/hit.v2" is looked for as
        // "sounds/hit.v2.wav", then as "sounds/hit.v2.ogg". A WAV wins when both exist.
        file += extension;
        if (std::filesystem::is_regular_file(file, ec)) {
            return file;
        }
    }
    return {};
}

// Shared by Chunk and Music, which differ only in the map and the loader. The map keeps ownership:
// the returned pointer is borrowed and stays good until the destructor clears the map.
template <class Cache, class Read>
typename Cache::mapped_type::pointer SdlAudio::Cached(Cache& cache, const std::string& clip, Read read) {
    if (const auto found = cache.find(clip); found != cache.end()) {
        return found->second.get();
    }
    const std::filesystem::path file = FileOf(clip);
    const auto loaded = file.empty() ? nullptr : read(file.string().c_str());
    if (file.empty()) {
        Unreadable(clip, "has no .wav or .ogg file in " + _directory.string());
    } else if (loaded == nullptr) {
        Unreadable(clip, "cannot be read from " + file.string() + " (" + Mix_GetError() + ")");
    }
    // A clip that cannot be read is remembered as such: it is not looked for again.
    return cache.emplace(clip, loaded).first->second.get();
}

Mix_Chunk* SdlAudio::Chunk(const std::string& clip) {
    return Cached(_chunks, clip, [](const char* file) { return Mix_LoadWAV(file); });
}

Mix_Music* SdlAudio::Music(const std::string& clip) {
    return Cached(_music, clip, [](const char* file) { return Mix_LoadMUS(file); });
}

void SdlAudio::PlayMusic(const ResourceRef& clip, bool loop, float volume) {
    // Recorded before the device is checked, so that IsPlayingMusic and SetMusicLoop work in
    // silence too.
    _musicClip = clip.path;
    _musicLoop = loop;
    _musicOn = !clip.empty();
    if (!_open || clip.empty()) {
        return;
    }
    Mix_Music* music = Music(clip.path);
    if (music == nullptr) {
        // The earlier clip must not play on under the new clip's name. _musicOn stays true, so the
        // unreadable clip counts as playing until StopMusic.
        Mix_HaltMusic();
        return;
    }
    Mix_VolumeMusic(MixerVolume(volume));
    if (Mix_PlayMusic(music, loop ? -1 : 1) == 0) {
        ++_plays[clip.path];
    } else {
        Log::Warning("Music \"" + clip.path + "\" could not be played (" + Mix_GetError() + ").");
    }
}

void SdlAudio::StopMusic() {
    _musicOn = false;
    if (_open) {
        Mix_HaltMusic();
    }
}

bool SdlAudio::IsPlayingMusic() const {
    if (!_musicOn) {
        return false;
    }
    // Heard: until it ends by itself. Silent (no device, or a clip that cannot be read): it
    // never ends.
    const auto found = _music.find(_musicClip);
    // Looks only at what is already cached: a const query must not load a file.
    const bool heard = _open && found != _music.end() && found->second != nullptr;
    return !heard || Mix_PlayingMusic() != 0;
}

void SdlAudio::SetMusicLoop(bool loop) {
    if (loop == _musicLoop) {
        return;
    }
    _musicLoop = loop;
    // The new setting is already stored; without this check, music that had ended by itself would
    // start again.
    if (!IsPlayingMusic() || !_open) {
        return;
    }
    Mix_Music* music = Music(_musicClip);
    if (music == nullptr) {
        return;
    }
    // The mixer fixes the loop count when it starts: start again from where it is.
    const double position = Mix_GetMusicPosition(music);
    // A music format that cannot tell its position gives -1; the clip then restarts from its
    // beginning. This restart is not counted in _plays.
    if (Mix_PlayMusic(music, loop ? -1 : 1) == 0 && position > 0) {
        Mix_SetMusicPosition(position);
    }
}

void SdlAudio::SetMusicVolume(float volume) {
    if (_open) {
        Mix_VolumeMusic(MixerVolume(volume));
    }
}

void SdlAudio::PlaySound(const ResourceRef& clip, float volume) {
    if (!_open || clip.empty()) {
        return;
    }
    Mix_Chunk* chunk = Chunk(clip.path);
    if (chunk == nullptr) {
        return;
    }
    // Every channel busy: the sound started longest ago gives way, so a new punch is heard.
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        const int oldest = Mix_GroupOldest(-1);
        if (oldest < 0) {
            return;
        }
        Mix_HaltChannel(oldest);
        channel = Mix_PlayChannel(oldest, chunk, 0);
        if (channel < 0) {
            return;
        }
    }
    // The volume is set on the channel, not the chunk, so one clip can sound at two volumes at
    // once. It is set on every play because a channel keeps the volume of the effect before.
    _lastSoundVolume = MixerVolume(volume);
    Mix_Volume(channel, _lastSoundVolume);
    ++_plays[clip.path];
}

void SdlAudio::StopSounds() {
    if (_open) {
        Mix_HaltChannel(-1);
    }
}

int SdlAudio::Plays(std::string_view clip) const {
    const auto found = _plays.find(clip);
    return found != _plays.end() ? found->second : 0;
}

} // namespace Korvo3D
