#pragma once

#include "host/Audio.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvo3D {

// Audio that plays nothing and records what would have played, for tests to read. Music never
// ends by itself here: there are no clip lengths.
class HeadlessAudio final : public Audio {
public:
    enum class Kind { Music = 0, Sound = 1 };

    struct Played {
        Kind kind = Kind::Sound;
        std::string clip;
        float volume = 0;
        bool loop = false;
        std::int64_t frame = 0;     // the frame given to SetFrame before the call
        std::uint64_t sequence = 0; // counts every play call of this object, from 0
        friend bool operator==(const Played&, const Played&) = default;
    };

    void PlayMusic(const ResourceRef& clip, bool loop, float volume) override;
    void StopMusic() override { _musicPlaying = false; }
    bool IsPlayingMusic() const override { return _musicPlaying; }
    void SetMusicLoop(bool loop) override { _musicLoop = loop; }
    void SetMusicVolume(float volume) override { _musicVolume = volume; }
    void PlaySound(const ResourceRef& clip, float volume) override;
    void StopSounds() override { ++_soundStops; }

    // Stamps the plays that follow, so tests can say in which frame a sound played.
    void SetFrame(std::int64_t frame) { _frame = frame; }

    const std::vector<Played>& played() const { return _played; }
    // The plays of one kind, in order.
    std::vector<Played> Plays(Kind kind) const;
    const std::string& musicClip() const { return _musicClip; }
    bool musicLoop() const { return _musicLoop; }
    float musicVolume() const { return _musicVolume; }
    int soundStops() const { return _soundStops; }
    void ClearRecord() { _played.clear(); }

private:
    void Record(Kind kind, const ResourceRef& clip, float volume, bool loop);

    std::vector<Played> _played;
    std::uint64_t _nextSequence = 0;
    std::int64_t _frame = 0;
    std::string _musicClip;
    bool _musicPlaying = false;
    bool _musicLoop = false;
    float _musicVolume = 1;
    int _soundStops = 0;
};

} // namespace Korvo3D
