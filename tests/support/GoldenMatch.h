#pragma once

// The match the golden result is of: `korvo --headless --opponents scripted --seed 7` on the
// default pack. Header only, so that every test and benchmark program can play it.

#include "app/HeadlessMatch.h"

namespace Korvo3D::testing {

inline HeadlessMatchOptions GoldenMatchOptions() {
    HeadlessMatchOptions options;
    options.contentDirectory = KORVO_SOURCE_DIR "/content";
    options.opponents = HeadlessOpponents::Scripted;
    options.seed = 7;
    return options;
}

} // namespace Korvo3D::testing
