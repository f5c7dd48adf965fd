/*
 * Checks how the hub's music and sound calls, its stored preferences and the audio output work
 * together. A headless audio device records what was played, so the tests can count plays and read
 * the clip and volume of each. Preferences are read when the hub is created, which is why a test
 * that needs stored values sets them before CreateHub.
 */
#include "support/HubWorld.h"

#include <gtest/gtest.h>

namespace Korvo3D {
namespace {

using Kind = HeadlessAudio::Kind;
using testing::HubWorld;

class KorvoAudioTest : public ::testing::Test {
protected:
    HubWorld world;
    const ResourceRef theme{"music/Theme"};
    const ResourceRef punch{"sounds/Punch"};
};

TEST_F(KorvoAudioTest, StoredSettingsAreAppliedAtStartAndVolumesOutOfRangeAreIgnored) {
    world.preferences.SetInt("MusicEnabled", 0);
    world.preferences.SetFloat("MusicVolume", 0.25f);
    // Above the accepted range: the volume stays at 1, a warning names the key, and the corrected
    // value is written back over the 7.
    world.preferences.SetFloat("SoundsVolume", 7.0f);
    world.CreateHub();
    EXPECT_FALSE(Korvo::GetMusic());
    EXPECT_EQ(Korvo::GetMusicVolume(), 0.25f);
    EXPECT_TRUE(Korvo::GetSoundFX()) << "an absent key reads as on";
    EXPECT_EQ(Korvo::GetSoundFXVolume(), 1.0f);
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "SoundsVolume"));
    EXPECT_EQ(world.preferences.GetInt("SoundsEnabled", -1), 1) << "every setting is stored back";
    EXPECT_EQ(world.preferences.GetFloat("SoundsVolume", -1), 1.0f);
    EXPECT_EQ(world.audio.musicVolume(), 0.25f);
}

TEST_F(KorvoAudioTest, MusicSwitchedOffStopsAndSwitchedOnRestartsOnlyWhenSilent) {
    world.CreateHub();
    Korvo::PlayMusic(theme);
    Korvo::PlayMusic(theme);
    EXPECT_EQ(world.audio.Plays(Kind::Music).size(), 1u) << "the clip already playing is not restarted";
    EXPECT_TRUE(Korvo::IsPlayingMusic());
    EXPECT_TRUE(Korvo::IsMusicLooped());

    Korvo::SetMusic(false);
    EXPECT_FALSE(world.audio.IsPlayingMusic());
    EXPECT_EQ(world.preferences.GetInt("MusicEnabled", -1), 0);
    // While music is off the clip is remembered but not started, so switching music on below plays
    // this one and not the theme.
    Korvo::PlayMusic(ResourceRef{"music/Other"});
    EXPECT_EQ(world.audio.Plays(Kind::Music).size(), 1u) << "music is off";
    EXPECT_EQ(Korvo::GetMusicClip(), ResourceRef{"music/Other"});

    Korvo::SetMusic(true);
    ASSERT_EQ(world.audio.Plays(Kind::Music).size(), 2u);
    EXPECT_EQ(world.audio.musicClip(), "music/Other");
    Korvo::SetMusic(true);
    EXPECT_EQ(world.audio.Plays(Kind::Music).size(), 2u);
    EXPECT_EQ(world.preferences.GetInt("MusicEnabled", -1), 1);
}

TEST_F(KorvoAudioTest, SoundsPlayAtTheirVolumeOnlyWhenSoundEffectsAreOn) {
    world.CreateHub();
    Korvo::SetSoundFXVolume(0.5f);
    Korvo::PlaySound(punch);
    // An empty reference is skipped, which leaves the punch as the one recorded sound.
    Korvo::PlaySound(ResourceRef{});
    EXPECT_FALSE(Korvo::IsPlayingSoundFX());
    Korvo::SetSoundFX(false);
    Korvo::PlaySound(punch, 1.0f);
    const auto sounds = world.audio.Plays(Kind::Sound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].clip, "sounds/Punch");
    EXPECT_EQ(sounds[0].volume, 0.5f);
    EXPECT_EQ(world.preferences.GetInt("SoundsEnabled", -1), 0);
}

// The choice is drawn before the sound setting matters, so muting does not shift the numbers later
// draws get from hostRandom.
TEST_F(KorvoAudioTest, AListOfSoundsDrawsOneNumberEvenWhenSilent) {
    world.CreateHub();
    const std::vector<ResourceRef> three{ResourceRef{"a"}, ResourceRef{"b"}, ResourceRef{"c"}};
    Korvo::SetSoundFX(false);
    Korvo::hostRandom.Initialize(7);
    Korvo::PlaySound(three);
    HostRandom expected(7);
    // Skips the number the list should have used up; if the second numbers agree, exactly one was
    // drawn.
    expected.Next();
    EXPECT_EQ(Korvo::hostRandom.Next(), expected.Next());
    EXPECT_TRUE(world.audio.Plays(Kind::Sound).empty());

    Korvo::hostRandom.Initialize(7);
    Korvo::PlaySound(std::span<const ResourceRef>{});
    EXPECT_EQ(Korvo::hostRandom.Next(), HostRandom(7).Next()) << "an empty list draws nothing";

    Korvo::SetSoundFX(true);
    Korvo::hostRandom.Initialize(7);
    Korvo::PlaySound(three);
    // A generator with the same seed repeats the draw, with 3 as the exclusive upper bound, and so
    // predicts the clip.
    HostRandom same(7);
    const std::string chosen = three[static_cast<std::size_t>(same.Next(0, 3))].path;
    ASSERT_EQ(world.audio.Plays(Kind::Sound).size(), 1u);
    EXPECT_EQ(world.audio.Plays(Kind::Sound)[0].clip, chosen);
}

TEST_F(KorvoAudioTest, WithoutAudioOutputNothingPlaysAndNothingFails) {
    // These services hold preferences but no audio device, so the hub is built and started by hand
    // here instead of through CreateHub.
    KorvoServices services(world.preferences);
    auto& hub = world.scene.Create("Korvo").AddComponent<Korvo>(world.config, std::move(services));
    hub.OnCreated();
    Korvo::PlayMusic(theme);
    Korvo::PlaySound(punch);
    Korvo::StopMusic();
    Korvo::StopSounds();
    EXPECT_FALSE(Korvo::IsPlayingMusic());
    EXPECT_EQ(Korvo::GetMusicClip(), ResourceRef{});
}

} // namespace
} // namespace Korvo3D
