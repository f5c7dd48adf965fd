// The window's audio on SDL2_mixer, on SDL's dummy audio driver (a device that plays into
// nothing at the pace of a real one) and without any device at all.

#include "host/sdl/SdlAudio.h"

#include "app/HeadlessMatch.h"
#include "host/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace Korvo3D {
namespace {

const std::filesystem::path kPack = KORVO_SOURCE_DIR "/content";

// SDL's audio driver while it lives.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        if (const char* before = std::getenv("SDL_AUDIODRIVER")) {
            _before = before;
        }
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (_before.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", _before.c_str(), 1);
        }
    }
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;

private:
    std::string _before;
};

TEST(SdlAudioTest, PlaysThePacksSoundsAndMusicByNameAtTheirVolumes) {
    const AudioDriver dummy("dummy");
    LogCapture log;
    SdlAudio audio(kPack);
    ASSERT_TRUE(audio.audible()) << (log.messages().empty() ? "" : log.messages().front().text);

    audio.PlaySound({"sounds/punch"}, 0.5f);
    audio.PlaySound({"sounds/block"}, 2.0f);
    EXPECT_EQ(audio.Plays("sounds/punch"), 1);
    EXPECT_EQ(audio.lastSoundVolume(), MIX_MAX_VOLUME) << "a volume above 1 is full volume";
    audio.PlaySound({"sounds/punch"}, 0.5f);
    EXPECT_EQ(audio.Plays("sounds/punch"), 2);
    EXPECT_EQ(audio.lastSoundVolume(), MIX_MAX_VOLUME / 2);

    // More effects at once than the mixer has channels: the oldest give way, none is lost.
    for (int i = 0; i < 40; ++i) {
        audio.PlaySound({"sounds/bell"}, 1.0f);
    }
    EXPECT_EQ(audio.Plays("sounds/bell"), 40);

    audio.PlayMusic({"music/crowd"}, true, 0.8f);
    EXPECT_TRUE(audio.IsPlayingMusic());
    audio.StopMusic();
    EXPECT_FALSE(audio.IsPlayingMusic());

    // Music that does not loop ends by itself: the punch lasts a sixth of a second.
    audio.PlayMusic({"sounds/punch"}, false, 1.0f);
    EXPECT_TRUE(audio.IsPlayingMusic());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (audio.IsPlayingMusic() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(audio.IsPlayingMusic());
    EXPECT_TRUE(log.messages().empty()) << log.messages().front().text;
}

TEST(SdlAudioTest, AClipWithoutAFileIsNamedOnceAndStaysSilent) {
    const AudioDriver dummy("dummy");
    LogCapture log;
    SdlAudio audio(kPack);
    audio.PlaySound({"sounds/nothing"}, 1.0f);
    audio.PlaySound({"sounds/nothing"}, 1.0f);
    audio.PlaySound({"animation/basic/idle.json"}, 1.0f); // a file, but no sound
    EXPECT_EQ(audio.Plays("sounds/nothing"), 0);
    ASSERT_EQ(log.messages().size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sound \"sounds/nothing\" has no .wav or .ogg file in"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sound \"animation/basic/idle.json\" cannot be read from"));
    audio.PlaySound({"sounds/punch"}, 1.0f);
    EXPECT_EQ(audio.Plays("sounds/punch"), 1) << "the others still play";
}

TEST(SdlAudioTest, WithoutAnAudioDeviceTheGameGoesOnInSilence) {
    const AudioDriver none("no-such-driver");
    LogCapture log;
    SdlAudio audio(kPack);
    EXPECT_FALSE(audio.audible());
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No audio device"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the game plays in silence"));

    audio.PlaySound({"sounds/punch"}, 1.0f);
    EXPECT_EQ(audio.Plays("sounds/punch"), 0);
    audio.PlayMusic({"music/crowd"}, true, 1.0f);
    EXPECT_TRUE(audio.IsPlayingMusic()) << "the hub's music player still plays, silently";
    audio.SetMusicLoop(false);
    audio.StopMusic();
    EXPECT_FALSE(audio.IsPlayingMusic());
    EXPECT_EQ(log.messages().size(), 1u);
}

// The hub's own calls in a whole match of the default pack (the golden one): the fighters'
// swings, hits, blocks, falls and knock-outs reach the device by the names the pack gives them.
TEST(SdlAudioTest, AMatchOfTheDefaultPackIsHeardThroughIt) {
    const AudioDriver dummy("dummy");
    LogCapture log;
    SdlAudio audio(kPack);
    ASSERT_TRUE(audio.audible());
    HeadlessMatchOptions options;
    options.contentDirectory = kPack;
    options.opponents = HeadlessOpponents::Scripted;
    options.seed = 7;
    options.audio = &audio;
    auto made = HeadlessMatch::Create(std::move(options));
    ASSERT_TRUE(made.match) << made.errors.front();
    made.match->Run();
    for (const char* sound : {"sounds/whoosh", "sounds/punch", "sounds/block", "sounds/thud", "sounds/bell",
                              "music/crowd", "music/victory"}) {
        EXPECT_GT(audio.Plays(sound), 0) << sound;
    }
    for (const LogCapture::Message& message : log.messages()) {
        EXPECT_EQ(message.text.find("Sound \""), std::string::npos) << message.text;
    }
}

} // namespace
} // namespace Korvo3D
