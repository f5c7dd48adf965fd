#pragma once

#include "engine/history/FluxPlayerInputBuffer.h"
#include "engine/history/FluxStates.h"
#include "fixedmath/Fix64.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Korvo3D {

// How a recorded match was set up. Re-running this set-up reproduces the match's first state
// exactly (the simulation is a function of its set-up and inputs), so the replay needs no
// snapshot of it.
struct FluxMatchSetup {
    std::string contentLabel;      // the pack's directory name, for messages
    std::uint64_t contentHash = 0; // identity of the pack's bytes (ContentIdentity)
    std::string player1Character;  // character ids in the pack
    std::string player2Character;
    std::string stage; // stage id in the pack
    std::int32_t seed = 0;
    std::int32_t rounds = 0;     // 0: as the pack configures
    FPLibrary::Fix64 roundTimer; // seconds; 0: as the pack configures

    friend bool operator==(const FluxMatchSetup&, const FluxMatchSetup&) = default;
};

struct FluxGameReplayReadResult;

// A recorded match: its set-up and both players' confirmed inputs from the first frame on.
//
// The file is little-endian:
//   "KORVORPL"                 8 bytes, the magic
//   version                    u32 (CurrentVersion)
//   body length                u64
//   body checksum              u64, FNV-1a over the body
//   body                       a sequence of fields, each a u32 byte length and the bytes:
//     content label, content hash (u64), player 1 character, player 2 character, stage,
//     seed (i32), rounds (i32), round timer (Fix64 raw, i64),
//     initial state: a u32 format (0: none, re-run the set-up) and the format's bytes,
//     player 1 inputs, player 2 inputs: first frame (i64), then per frame horizontal and
//       vertical axis raws (i64 each), the button bits (i32) and the menu option (i8),
//     final digest: empty, or the u64 digest of the last state.
// Texts are UTF-8 without a terminator.
struct FluxGameReplay {
    static constexpr char Magic[8] = {'K', 'O', 'R', 'V', 'O', 'R', 'P', 'L'};
    static constexpr std::uint32_t CurrentVersion = 1;
    // Bounds on what a hostile file can make the reader allocate.
    static constexpr std::uint64_t MaxBodyBytes = 256ull << 20;
    static constexpr std::uint32_t MaxTextBytes = 4096;

    // No initial state stored: it is made by re-running the set-up.
    static constexpr std::uint32_t NoInitialState = 0;

    FluxMatchSetup setup;
    // The state the replay starts from, for FluxCapacitor::StartReplay. The file does not keep
    // it: the set-up re-run makes it (initialStateFormat NoInitialState). A later format that
    // stores it writes its own number and bytes in the initial-state field.
    FluxStates InitialState;
    std::uint32_t initialStateFormat = NoInitialState;
    std::string initialState; // the stored state's bytes, in that format
    // Both players' confirmed inputs; a replay without either plays nothing.
    std::optional<FluxPlayerInputBuffer> Player1InputBuffer;
    std::optional<FluxPlayerInputBuffer> Player2InputBuffer;
    // The state digest at the end of the recording, which playing it back must reproduce.
    std::optional<std::uint64_t> finalDigest;

    // Records a frame's confirmed inputs; frames are recorded in order from the first.
    void Record(std::int64_t frame, const FrameInput& player1, const FrameInput& player2);
    // Both players' inputs of the frame; false past the recording.
    bool TryGetInputs(std::int64_t frame, FrameInput& player1, FrameInput& player2) const;
    // The frames recorded for both players.
    std::int64_t FrameCount() const;

    // The file's bytes.
    std::string Serialize() const;
    // The replay written whole (to a file beside it, renamed over it); false with the reason.
    bool Write(const std::filesystem::path& path, std::string& error) const;

    // Messages name the file by the label.
    static FluxGameReplayReadResult Parse(std::string_view bytes, const std::string& label);
    static FluxGameReplayReadResult Read(const std::filesystem::path& path);
};

struct FluxGameReplayReadResult {
    std::optional<FluxGameReplay> replay; // none when the file is refused
    std::string error;                    // why, naming the file
};

} // namespace Korvo3D
