// The window's match is heard through the window's audio device: the stage's music from the
// match's start, the hub's sounds as the fighters make them.

#include "app/WindowMatch.h"
#include "engine/core/Korvo.h"
#include "host/sdl/SdlAudio.h"
#include "support/GoldenMatch.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Korvo3D {
namespace {

TEST(WindowAudio, TheStagesMusicPlaysOnTheWindowsDeviceFromTheMatchsStart) {
    // SDL's device that plays to nowhere: the test needs no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "with sound" : "without");
        WindowMatchOptions options;
        options.match = testing::GoldenMatchOptions();
        options.window.vsync = false;
        options.sound = sound;
        auto opened = WindowMatch::Open(std::move(options));
        ASSERT_TRUE(opened.match) << (opened.errors.empty() ? "" : opened.errors.front());
        const auto* audio = dynamic_cast<const SdlAudio*>(Korvo::audio);
        if (!sound) {
            EXPECT_EQ(audio, nullptr) << "the screenshot's match plays into its silent recorder";
            continue;
        }
        ASSERT_NE(audio, nullptr);
        ASSERT_TRUE(audio->audible());
        EXPECT_EQ(audio->Plays("music/crowd"), 1);
        for (int frame = 0; frame < 600 && audio->Plays("sounds/whoosh") == 0; ++frame) {
            opened.match->match().Step();
        }
        EXPECT_GT(audio->Plays("sounds/whoosh"), 0) << "the fighters' swings are heard";
    }
    unsetenv("SDL_AUDIODRIVER");
}

} // namespace
} // namespace Korvo3D
