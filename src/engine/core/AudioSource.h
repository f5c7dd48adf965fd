#pragma once

#include "host/Audio.h"
#include "host/ResourceRef.h"

namespace Korvo3D {

// One player of the host's audio output as the hub keeps it: the music player remembers its
// clip, loop flag and volume; the effects player plays clips once over each other.
class AudioSource {
public:
    enum class Role { Music = 0, Sounds = 1 };
    // Whether the player's clip starts over when it ends.
    enum class Repeat { Once, Loop };

    AudioSource(Audio& output, Role role, Repeat repeat, float volume)
        : _output(output), _role(role), _loop(repeat == Repeat::Loop), _volume(volume) {}

    const ResourceRef& clip() const { return _clip; }
    // A different clip stops the one playing, as changing a player's clip does.
    void SetClip(const ResourceRef& clip);
    bool loop() const { return _loop; }
    void SetLoop(bool loop);
    float volume() const { return _volume; }
    void SetVolume(float volume);

    // The music player's clip from its start; the effects player has no clip of its own.
    void Play();
    void Stop();
    bool isPlaying() const;
    // A clip once, over whatever plays, at a volume scaled by the player's own.
    void PlayOneShot(const ResourceRef& clip, float volume);

private:
    Audio& _output;
    Role _role;
    ResourceRef _clip;
    bool _loop;
    float _volume;
};

} // namespace Korvo3D
