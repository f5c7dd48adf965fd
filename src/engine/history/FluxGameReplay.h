#pragma once

#include "engine/history/FluxPlayerInputBuffer.h"
#include "engine/history/FluxStates.h"
#include "fixedmath/Fix64.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Korvo3D {

// How a recorded match was set up. Re-running this set-up reproduces the match's first state
// exactly (the simulation is a function of its set-up and inputs), so the replay needs no
// snapshot of it.
struct FluxMatchSetup {
    // The largest round count and round timer a match is set up with.
    static constexpr std::int32_t MaxRounds = 99;
    static constexpr std::int32_t MaxRoundTimerSeconds = 3600;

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
//   version                    u32 (CurrentVersion; version 1 is still read)
//   body length                u64
//   body checksum              u64, FNV-1a over the body
//   body                       a sequence of fields, each a u32 byte length and the bytes:
//     content label, content hash (u64), player 1 character, player 2 character, stage,
//     seed (i32), rounds (i32), round timer (Fix64 raw, i64),
//     initial state: a u32 format (0: none, re-run the set-up) and the format's bytes,
//     inputs: first frame (i64), then per frame player 1's input and player 2's, each the
//       horizontal and vertical axis raws (i64 each), the button bits (i32) and the menu
//       option (i8),
//     final digest: empty, or the u64 digest of the last state.
// Version 1 kept the inputs as two fields, all of player 1's frames and then all of player 2's
// (each a first frame and that player's inputs); a recording can only be written as the match
// goes when each frame's two inputs lie together, hence version 2.
// Texts are UTF-8 without a terminator.
struct FluxGameReplay {
    static constexpr char Magic[8] = {'K', 'O', 'R', 'V', 'O', 'R', 'P', 'L'};
    static constexpr std::uint32_t CurrentVersion = 2;
    static constexpr std::uint32_t FirstVersion = 1;
    // Bounds on what a hostile file can make the reader allocate.
    static constexpr std::uint64_t MaxBodyBytes = 256ull << 20;
    static constexpr std::uint32_t MaxTextBytes = 4096;
    // The longest recording: a day of frames at 60 per second. The frames of a replay lie in
    // [0, MaxFrames), so counting them never overflows.
    static constexpr std::int64_t MaxFrames = 24ll * 60 * 60 * 60;
    // The bytes of one player's input in one frame.
    static constexpr std::size_t InputBytes = 8 + 8 + 4 + 1;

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
    // The first frame recorded (0 when nothing is).
    std::int64_t FirstFrame() const;
    // The frames recorded for both players.
    std::int64_t FrameCount() const;

    // The file's bytes.
    std::string Serialize() const;
    // The replay written whole, as FluxGameReplayWriter writes it; false with the reason.
    bool Write(const std::filesystem::path& path, std::string& error) const;

    // Messages name the file by the label.
    static FluxGameReplayReadResult Parse(std::string_view bytes, const std::string& label);
    static FluxGameReplayReadResult Read(const std::filesystem::path& path);
};

struct FluxGameReplayReadResult {
    std::optional<FluxGameReplay> replay; // none when the file is refused
    std::string error;                    // why, naming the file
};

// Writes a replay file as the match is played, so that a long match costs no memory: the
// inputs go to a scratch file beside the target frame by frame, and Finish puts the header in
// and renames the scratch file over the target. Until then the target is untouched, and a
// writer destroyed unfinished removes its scratch file.
//
// The target must be a regular file or not exist yet, in a folder that exists (none is made).
// A symbolic link to a regular file is followed: the file it points to is replaced and the link
// stays. Anything else (a directory, a device, a fifo, a socket, a link to one of them or to
// nothing) is refused.
//
//   FluxGameReplayWriter writer;
//   if (!writer.Open(path, error)) { ... }      // before the match: the target can be written
//   writer.Begin(setup);
//   writer.Frame(frame, player1, player2);      // every frame, in order
//   if (!writer.Finish(digest, error)) { ... }
class FluxGameReplayWriter {
public:
    FluxGameReplayWriter() = default;
    ~FluxGameReplayWriter();
    FluxGameReplayWriter(const FluxGameReplayWriter&) = delete;
    FluxGameReplayWriter& operator=(const FluxGameReplayWriter&) = delete;

    // Checks the target and creates the scratch file; false with the reason.
    bool Open(const std::filesystem::path& path, std::string& error);
    // The set-up, once, before the first frame.
    void Begin(const FluxMatchSetup& setup);
    // The frame's two inputs; frames follow each other from the first without a gap.
    void Frame(std::int64_t frame, const FrameInput& player1, const FrameInput& player2);
    // Completes the file and puts it in place of the target; false with the reason (the
    // target is then left as it was).
    bool Finish(std::optional<std::uint64_t> finalDigest, std::string& error);
    // Removes the scratch file; the target is left as it was.
    void Abandon();

    bool IsOpen() const { return _file != nullptr; }
    std::int64_t FrameCount() const { return _frames; }
    // The first fault met while writing; empty while there is none.
    const std::string& error() const { return _error; }

private:
    void Put(std::string_view bytes);
    void Flush();
    bool Fail(std::string what);

    std::filesystem::path _target;  // the file replaced, with a link followed
    std::filesystem::path _label;   // the path as given, for messages
    std::filesystem::path _scratch; // beside the target
    std::FILE* _file = nullptr;
    std::string _buffer;
    std::uint64_t _inputsAt = 0; // offset of the inputs field's length
    bool _begun = false;
    std::int64_t _firstFrame = 0;
    std::int64_t _frames = 0;
    std::string _error;
};

} // namespace Korvo3D
