#pragma once

// Synthetic content: a sound pack of any size, built in code. Tests check the loader and the
// checks on it, the loader benchmark measures a pack of the default pack's size, and a new pack
// can start from it. Every fixed-point twin agrees with its float.

#include <memory>

namespace Korvo3D {

class ContentPack;
struct RecordType;

struct SampleContentSize {
    int characters = 2;
    int movesPerCharacter = 2; // each move links to the next, the last to the first; besides an intro and an outro
    int hitsPerMove = 1;
    int stages = 1;
};

class SampleContent {
public:
    static std::unique_ptr<ContentPack> Build(const SampleContentSize& size);

    // Sets every fixed-point twin in the record and the records it holds from its float, as the
    // authoring editor does (through the float's shortest decimal text, so 0.37f gives the raw
    // of 0.37).
    static void SyncTwins(const RecordType& type, void* record);
};

} // namespace Korvo3D
