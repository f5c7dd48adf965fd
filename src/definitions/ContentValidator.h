#pragma once

// The checks of a loaded pack that go beyond its format: what the engine relies on at run time
// (a default language, enough characters and stages, the option records every match reads,
// lists the engine indexes) and the records' own validation routines. Used by
// `korvo-content validate` and by whoever loads a pack before a match.

#include "definitions/ContentMessage.h"

#include <string>

namespace Korvo3D {

class ContentPack;

// What a pack holds, for the one-screen summary.
struct ContentSummary {
    int assets = 0;
    int characters = 0;
    int moves = 0;
    int hits = 0;
    int stances = 0;
    int stages = 0;
    int bakedClips = 0;  // clips whose hit-box maps have been baked
    int bakedFrames = 0; // frames of those maps
    int bakeFiles = 0;   // bake files read (counted by whoever attached the bakes)
};

class ContentValidator {
public:
    // Errors for what would fail at run time, warnings for what the engine silently repairs or
    // ignores. Runs GlobalInfo::ValidateStoryModeInformation afterwards, as the hub does.
    static ContentReport Validate(ContentPack& pack);
    static ContentSummary Summarize(const ContentPack& pack);
    // A few aligned lines.
    static std::string FormatSummary(const ContentSummary& summary);
};

} // namespace Korvo3D
