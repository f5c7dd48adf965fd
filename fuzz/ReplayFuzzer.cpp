// A replay file, read as `korvo --headless --replay` reads it. Each input is read twice: as it
// is, which exercises the header's checks, and with its body length and checksum made right, so
// that mutations of the body reach the field reader instead of stopping at the checksum. A
// replay that reads must write back to bytes that read back to the same replay. (Not always to
// the bytes it came from: a frame's direction buttons follow its axes.)

#include "FuzzSupport.h"

#include "engine/history/FluxGameReplay.h"
#include "util/Fnv1a.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace Korvo3D;

constexpr std::size_t LengthOffset = sizeof(FluxGameReplay::Magic) + 4;
constexpr std::size_t ChecksumOffset = LengthOffset + 8;
constexpr std::size_t HeaderBytes = ChecksumOffset + 8;

void PutLittleEndian(std::string& bytes, std::size_t offset, std::uint64_t value) {
    for (std::size_t n = 0; n < 8; ++n) {
        bytes[offset + n] = static_cast<char>((value >> (8 * n)) & 0xFF);
    }
}

// The bytes with the header's length and checksum describing the body that follows it.
std::string MadeRight(std::string_view bytes) {
    std::string fixed(bytes);
    if (fixed.size() >= HeaderBytes) {
        const std::string_view body = std::string_view(fixed).substr(HeaderBytes);
        PutLittleEndian(fixed, LengthOffset, body.size());
        PutLittleEndian(fixed, ChecksumOffset, Fnv1a::Hash(body));
    }
    return fixed;
}

void Read(std::string_view bytes, bool madeRight) {
    const FluxGameReplayReadResult read = FluxGameReplay::Parse(bytes, "fuzz.replay");
    if (!read.replay) {
        if (read.error.empty()) {
            Fuzz::Broken("a replay was refused without a reason");
        }
        return;
    }
    const FluxGameReplay& replay = *read.replay;
    // What playing it back asks of it.
    const std::int64_t frames = replay.FrameCount();
    FrameInput player1;
    FrameInput player2;
    for (const std::int64_t frame : {std::int64_t{0}, frames - 1, frames}) {
        replay.TryGetInputs(frame, player1, player2);
    }
    if (!madeRight) {
        return;
    }
    const std::string written = replay.Serialize();
    const FluxGameReplayReadResult again = FluxGameReplay::Parse(written, "fuzz.replay");
    if (!again.replay) {
        Fuzz::Broken("a replay written is refused: " + again.error);
    }
    if (again.replay->Serialize() != written || again.replay->FrameCount() != frames) {
        Fuzz::Broken("a replay written and read again changes");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = Fuzz::AsText(data, size);
    Read(bytes, false);
    Read(MadeRight(bytes), true);
    return 0;
}
