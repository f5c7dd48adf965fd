#pragma once

#include "host/Audio.h"

#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Korvo3D {

// The host's audio output on SDL2_mixer: one music stream and mixed one-shot sound effects.
// Clips are the pack's resource paths ("sounds/punch"), read from the pack's folder as WAV or
// Ogg files ("sounds/punch.wav"); each file is read once and kept.
//
// It fails soft: without an audio device (or with a clip that cannot be read) it says why in
// one log line and stays silent, and the game plays on. Silent, the music still counts as
// playing from PlayMusic to StopMusic, as the hub expects of a player.
class SdlAudio final : public Audio {
public:
    explicit SdlAudio(std::filesystem::path contentDirectory);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // An audio device was opened: sounds are heard.
    bool audible() const { return _open; }

    void PlayMusic(const ResourceRef& clip, bool loop, float volume) override;
    void StopMusic() override;
    bool IsPlayingMusic() const override;
    void SetMusicLoop(bool loop) override;
    void SetMusicVolume(float volume) override;
    void PlaySound(const ResourceRef& clip, float volume) override;
    void StopSounds() override;

    // How many times the clip was handed to the mixer: effects, and music started.
    int Plays(std::string_view clip) const;
    // The mixer volume (0 to 128) of the effect started last; -1 before any.
    int lastSoundVolume() const { return _lastSoundVolume; }

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    struct MusicDeleter {
        void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
    };

    // The file of a clip; empty, after a warning, when there is none.
    std::filesystem::path FileOf(const std::string& clip) const;
    // A clip from its cache, read on first use; null (remembered, after a warning) when it
    // cannot be read.
    template <class Cache, class Read>
    typename Cache::mapped_type::pointer Cached(Cache& cache, const std::string& clip, Read read);
    Mix_Chunk* Chunk(const std::string& clip);
    Mix_Music* Music(const std::string& clip);
    // Warns once per clip.
    void Unreadable(const std::string& clip, const std::string& why);

    std::filesystem::path _directory;
    bool _open = false;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>, std::less<>> _chunks;
    std::map<std::string, std::unique_ptr<Mix_Music, MusicDeleter>, std::less<>> _music;
    std::map<std::string, int, std::less<>> _plays;
    std::string _musicClip;
    bool _musicLoop = false;
    // Silent: PlayMusic to StopMusic.
    bool _musicOn = false;
    int _lastSoundVolume = -1;
};

} // namespace Korvo3D
