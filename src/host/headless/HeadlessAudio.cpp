/*
 * Keeps a list of play calls instead of making sound. Music and sounds both go through Record,
 * which stamps them with the current frame and a running number.
 */
#include "host/headless/HeadlessAudio.h"

#include <algorithm>
#include <iterator>

namespace Korvo3D {

void HeadlessAudio::PlayMusic(const ResourceRef& clip, bool loop, float volume) {
    _musicClip = clip.path;
    _musicLoop = loop;
    _musicVolume = volume;
    _musicPlaying = true;
    Record(Kind::Music, clip, volume, loop);
}

void HeadlessAudio::PlaySound(const ResourceRef& clip, float volume) {
    Record(Kind::Sound, clip, volume, false);
}

std::vector<HeadlessAudio::Played> HeadlessAudio::Plays(Kind kind) const {
    std::vector<Played> plays;
    std::copy_if(_played.begin(), _played.end(), std::back_inserter(plays),
                 [kind](const Played& played) { return played.kind == kind; });
    return plays;
}

void HeadlessAudio::Record(Kind kind, const ResourceRef& clip, float volume, bool loop) {
    // The number runs on after ClearRecord, so plays recorded before and after it never share one.
    _played.push_back({kind, clip.path, volume, loop, _frame, _nextSequence++});
}

} // namespace Korvo3D
