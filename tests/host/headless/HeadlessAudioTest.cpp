#include "host/headless/HeadlessAudio.h"

#include <gtest/gtest.h>

namespace Korvo3D {

TEST(HeadlessAudioTest, RecordsWhatWouldPlayInOrder) {
    HeadlessAudio audio;
    // Plays go through the interface the engine uses, while the record is read from the concrete
    // object.
    Audio& host = audio;
    host.PlayMusic(ResourceRef{"music/Menu"}, true, 0.5f);
    audio.SetFrame(12);
    host.PlaySound(ResourceRef{"sounds/Hit"}, 0.8f);
    host.PlaySound(ResourceRef{"sounds/Hit"}, 0.8f);
    audio.SetFrame(13);
    host.PlaySound(ResourceRef{"sounds/Block"}, 1.0f);

    using Kind = HeadlessAudio::Kind;
    // The last two fields are the frame and a running number shared with music: the menu track
    // took 0, so the sounds start at 1.
    const std::vector<HeadlessAudio::Played> sounds{{Kind::Sound, "sounds/Hit", 0.8f, false, 12, 1},
                                                    {Kind::Sound, "sounds/Hit", 0.8f, false, 12, 2},
                                                    {Kind::Sound, "sounds/Block", 1.0f, false, 13, 3}};
    EXPECT_EQ(audio.Plays(Kind::Sound), sounds);
    EXPECT_EQ(audio.Plays(Kind::Music),
              (std::vector<HeadlessAudio::Played>{{Kind::Music, "music/Menu", 0.5f, true, 0, 0}}));
    EXPECT_EQ(audio.played().size(), 4u);
}

TEST(HeadlessAudioTest, KeepsTheMusicPlayerState) {
    HeadlessAudio audio;
    EXPECT_FALSE(audio.IsPlayingMusic());
    audio.PlayMusic(ResourceRef{"music/Battle"}, false, 1.0f);
    // These replace the loop and volume given to PlayMusic without starting the track again.
    audio.SetMusicLoop(true);
    audio.SetMusicVolume(0.25f);
    EXPECT_TRUE(audio.IsPlayingMusic());
    EXPECT_EQ(audio.musicClip(), "music/Battle");
    EXPECT_TRUE(audio.musicLoop());
    EXPECT_EQ(audio.musicVolume(), 0.25f);
    audio.StopMusic();
    audio.StopSounds();
    EXPECT_FALSE(audio.IsPlayingMusic());
    EXPECT_EQ(audio.soundStops(), 1);
    audio.ClearRecord();
    EXPECT_TRUE(audio.played().empty());
}

} // namespace Korvo3D
