// The animation documents of a pack (skeletons, keyframed clips, baked hit-box maps): the same
// text is read as each. A document that reads must write back to text that reads back and
// writes again to the same text.

#include "FuzzSupport.h"

#include "animation/AnimationFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace Korvo3D;

template <class T, class Read, class Write> void ReadAndWriteBack(std::string_view text, Read read, Write write) {
    const ContentResult<T> first = read(text, "fuzz.json");
    if (!first.ok()) {
        if (first.errors.empty()) {
            Fuzz::Broken("a document was refused without an error");
        }
        return;
    }
    const std::string written = write(*first.value);
    const ContentResult<T> second = read(written, "fuzz.json");
    if (!second.ok()) {
        Fuzz::Broken("the text written for a document is refused (" + second.errors.front() + "):\n" + written);
    }
    if (write(*second.value) != written) {
        Fuzz::Broken("a document written and read again changes:\n" + written);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::AsText(data, size);
    ReadAndWriteBack<Skeleton>(text, AnimationFormat::ReadSkeleton, AnimationFormat::WriteSkeleton);
    ReadAndWriteBack<AnimationClip>(text, AnimationFormat::ReadClip, AnimationFormat::WriteClip);
    ReadAndWriteBack<BakedClip>(text, AnimationFormat::ReadBake, AnimationFormat::WriteBake);
    return 0;
}
