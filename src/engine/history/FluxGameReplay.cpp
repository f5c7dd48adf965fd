/*
 * Stores a match as its set-up and both players' inputs for each frame, and turns that into a
 * checksummed file and back. The file is a fixed header followed by length-prefixed fields, whose
 * order the Put helpers and BodyReader must share. Parse checks the header, then the checksum,
 * then the fields, and stops at the first problem with a message led by the label.
 * FluxGameReplayWriter streams a match to a scratch file through Open, Begin, Frame and Finish in
 * that order; an error after Open is kept until Finish reports it, and only a complete recording
 * takes the target's name.
 */
#include "engine/history/FluxGameReplay.h"

#include "util/Fnv1a.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <unistd.h>

namespace Korvo3D {

namespace fs = std::filesystem;
using FPLibrary::Fix64;

namespace {

// The magic, then the version (4 bytes), the body's length (8) and its checksum (8). PutHeader
// must write exactly this many bytes, since the writer reserves the space first and fills it in
// last.
constexpr std::size_t kHeaderBytes = sizeof(FluxGameReplay::Magic) + 4 + 8 + 8;
// Both players' inputs of one frame, as the inputs field keeps them.
constexpr std::size_t kFrameBytes = 2 * FluxGameReplay::InputBytes;
// The buttons a frame's input can hold.
constexpr std::uint32_t kButtonBits = (1u << 17) - 1;
// The mask is 0x1FFFF, bits 0 to 16. A button added above Start needs a wider mask, or
// BodyReader::Input refuses recordings that hold it.
static_assert(static_cast<std::uint32_t>(NetworkButtonPress::Start) == 1u << 16, "kButtonBits covers every button");
// The longest recording fits in the body with room for its set-up.
static_assert(FluxGameReplay::MaxFrames * kFrameBytes + (1u << 20) < FluxGameReplay::MaxBodyBytes);

// Builds little-endian bytes in memory, whatever the byte order of the machine.
class ByteWriter {
public:
    template <class T> void Put(T value) {
        // Widening a negative value extends its sign, and the loop keeps only the low sizeof(T)
        // bytes, so a 32-bit -2 is written as FE FF FF FF and reads back as -2.
        auto bits = static_cast<std::uint64_t>(value);
        for (std::size_t n = 0; n < sizeof(T); ++n) {
            _bytes.push_back(static_cast<char>(bits & 0xFF));
            bits >>= 8;
        }
    }
    void PutBytes(std::string_view bytes) { _bytes.append(bytes); }

    // A field: its byte length, then what the writer puts in it.
    template <class Fill> void Field(Fill fill) {
        // The content goes into a writer of its own first, because its length has to stand in
        // front of it.
        ByteWriter field;
        fill(field);
        Put(static_cast<std::uint32_t>(field._bytes.size()));
        _bytes += field._bytes;
    }

    const std::string& bytes() const { return _bytes; }

private:
    std::string _bytes;
};

// Reads little-endian values; every read checks what is left, so nothing reads past the end.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : _bytes(bytes) {}

    std::size_t remaining() const { return _bytes.size() - _offset; }

    // Leaves both the value and the position as they were when too few bytes remain.
    template <class T> bool Take(T& value) {
        if (remaining() < sizeof(T)) {
            return false;
        }
        std::uint64_t bits = 0;
        for (std::size_t n = 0; n < sizeof(T); ++n) {
            bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(_bytes[_offset + n])) << (8 * n);
        }
        _offset += sizeof(T);
        value = static_cast<T>(bits);
        return true;
    }
    // Gives fewer bytes than asked when fewer remain, without reporting it, so a caller that needs
    // the exact count compares it with remaining() first.
    std::string_view TakeBytes(std::size_t count) {
        const std::string_view taken = _bytes.substr(_offset, count);
        _offset += taken.size();
        return taken;
    }

private:
    std::string_view _bytes;
    std::size_t _offset = 0;
};

void PutText(ByteWriter& writer, const std::string& text) {
    writer.Field([&](ByteWriter& field) { field.PutBytes(text); });
}

template <class T> void PutValue(ByteWriter& writer, T value) {
    writer.Field([&](ByteWriter& field) { field.Put(value); });
}

// The fields before the inputs: the set-up and the initial state.
void PutSetUp(ByteWriter& body, const FluxMatchSetup& setup, std::uint32_t stateFormat, std::string_view state) {
    PutText(body, setup.contentLabel);
    PutValue(body, setup.contentHash);
    PutText(body, setup.player1Character);
    PutText(body, setup.player2Character);
    PutText(body, setup.stage);
    PutValue(body, setup.seed);
    PutValue(body, setup.rounds);
    PutValue(body, setup.roundTimer.RawValue());
    // The format is counted in the field's length, so a replay without a state still has a field
    // of 4 bytes here.
    body.Field([&](ByteWriter& field) {
        field.Put(stateFormat);
        field.PutBytes(state);
    });
}

// 8 + 8 + 4 + 1 = 21 bytes, in the order BodyReader::Input takes them. InputBytes has to agree,
// since the reader finds the number of frames by dividing by it.
void PutInput(ByteWriter& writer, const FrameInput& input) {
    writer.Put(input.horizontalAxisRaw().RawValue());
    writer.Put(input.verticalAxisRaw().RawValue());
    writer.Put(static_cast<std::int32_t>(input.buttons()));
    writer.Put(input.selectedOption());
}

// A missing digest becomes a field of length 0, which keeps it apart from a digest whose value is
// 0.
void PutDigest(ByteWriter& body, const std::optional<std::uint64_t>& digest) {
    body.Field([&](ByteWriter& field) {
        if (digest) {
            field.Put(*digest);
        }
    });
}

void PutHeader(ByteWriter& file, std::uint64_t bodyLength, std::uint64_t checksum) {
    file.PutBytes(std::string_view(FluxGameReplay::Magic, sizeof(FluxGameReplay::Magic)));
    file.Put(FluxGameReplay::CurrentVersion);
    file.Put(bodyLength);
    file.Put(checksum);
}

std::string Quoted(const char* name) {
    return "field \"" + std::string(name) + "\"";
}

// The body's fields in order, each checked against its bounds before it is used.
class BodyReader {
public:
    // The label is kept by reference and must outlive the reader.
    BodyReader(std::string_view body, const std::string& label) : _reader(body), _label(label) {}

    const std::string& error() const { return _error; }

    bool Text(const char* name, std::string& text) {
        std::string_view bytes;
        if (!Field(name, bytes)) {
            return false;
        }
        if (bytes.size() > FluxGameReplay::MaxTextBytes) {
            return Fail(Quoted(name) + " is " + std::to_string(bytes.size()) + " bytes long, at most " +
                        std::to_string(FluxGameReplay::MaxTextBytes) + " are allowed");
        }
        text.assign(bytes);
        return true;
    }

    template <class T> bool Value(const char* name, T& value) {
        std::string_view bytes;
        if (!Field(name, bytes)) {
            return false;
        }
        // The length must match exactly: a longer field is refused too, rather than read in part.
        if (bytes.size() != sizeof(T)) {
            return Fail(Quoted(name) + " holds " + std::to_string(bytes.size()) + " bytes, not " +
                        std::to_string(sizeof(T)));
        }
        ByteReader(bytes).Take(value);
        return true;
    }

    // A value that must lie in [minimum, maximum]; `unit` scales the bounds as the message shows them.
    template <class T> bool Bounded(const char* name, T& value, T minimum, T maximum, T unit = 1) {
        // The value is stored before its bounds are checked, so after a failure the caller's
        // variable may hold a number out of range.
        if (!Value(name, value)) {
            return false;
        }
        if (value < minimum || value > maximum) {
            // The value is shown raw and the bounds divided by the unit: a maximum of 99 * ONE
            // with the unit ONE appears as 99, and the suffix says that the value is raw.
            return Fail(Quoted(name) + " is " + std::to_string(value) + ", out of range (" +
                        std::to_string(minimum / unit) + " to " + std::to_string(maximum / unit) +
                        (unit == 1 ? "" : ", raw fixed point") + ")");
        }
        return true;
    }

    bool InitialState(FluxGameReplay& replay) {
        std::string_view bytes;
        if (!Field("initial state", bytes)) {
            return false;
        }
        ByteReader field(bytes);
        if (!field.Take(replay.initialStateFormat)) {
            return Fail(Quoted("initial state") + " holds " + std::to_string(bytes.size()) +
                        " bytes, too few for its format");
        }
        // NoInitialState is the one format accepted, and it must come with no bytes after it.
        if (replay.initialStateFormat != FluxGameReplay::NoInitialState) {
            return Fail("initial state format " + std::to_string(replay.initialStateFormat) +
                        " is unknown to this version");
        }
        if (field.remaining() != 0) {
            return Fail(Quoted("initial state") + " has " + std::to_string(field.remaining()) +
                        " bytes where its format has none");
        }
        return true;
    }

    // Both players' inputs interleaved frame by frame in one field.
    bool Inputs(FluxGameReplay& replay) {
        ByteReader field({});
        std::int64_t first = 0;
        std::int64_t count = 0;
        if (!Frames("inputs", kFrameBytes, field, first, count)) {
            return false;
        }
        // A field's length is a 32-bit number, and dividing it by the size of a frame keeps the
        // count below 2^31, so the narrowing loses nothing.
        auto& player1 = replay.Player1InputBuffer.emplace(first, static_cast<std::int32_t>(count));
        auto& player2 = replay.Player2InputBuffer.emplace(first, static_cast<std::int32_t>(count));
        for (std::int64_t frame = first; frame < first + count; ++frame) {
            FrameInput input1;
            FrameInput input2;
            // The order of the two calls is the file's order, player 1 before player 2 in each
            // frame; swapping them would swap the players.
            if (!Input(field, 1, frame, input1) || !Input(field, 2, frame, input2)) {
                return false;
            }
            player1.TrySetConfirmedInput(frame, input1);
            player2.TrySetConfirmedInput(frame, input2);
        }
        return true;
    }

    // Version 1: one player's inputs in a field of their own.
    bool PlayerInputs(int player, std::optional<FluxPlayerInputBuffer>& read) {
        const char* name = player == 1 ? "player 1 inputs" : "player 2 inputs";
        ByteReader field({});
        std::int64_t first = 0;
        std::int64_t count = 0;
        if (!Frames(name, FluxGameReplay::InputBytes, field, first, count)) {
            return false;
        }
        FluxPlayerInputBuffer& buffer = read.emplace(first, static_cast<std::int32_t>(count));
        for (std::int64_t frame = first; frame < first + count; ++frame) {
            FrameInput input;
            if (!Input(field, player, frame, input)) {
                return false;
            }
            buffer.TrySetConfirmedInput(frame, input);
        }
        return true;
    }

    // Version 1's two players must cover the same frames, as its writer wrote them.
    bool SameFrames(const FluxPlayerInputBuffer& player1, const FluxPlayerInputBuffer& player2) {
        // Comparing the first frame and the count is enough, because each buffer was filled from
        // an unbroken run of frames.
        if (player1.FirstFrame() == player2.FirstFrame() && player1.Count() == player2.Count()) {
            return true;
        }
        return Fail("player 2's inputs (" + std::to_string(player2.Count()) + " frames from frame " +
                    std::to_string(player2.FirstFrame()) + ") do not cover player 1's (" +
                    std::to_string(player1.Count()) + " frames from frame " + std::to_string(player1.FirstFrame()) +
                    ")");
    }

    bool Digest(std::optional<std::uint64_t>& digest) {
        std::string_view bytes;
        if (!Field("final digest", bytes)) {
            return false;
        }
        std::uint64_t value = 0;
        // An empty field means that no digest was recorded. Otherwise it must be exactly 8 bytes,
        // and a length such as 4 is an error rather than a missing digest.
        if (bytes.empty()) {
            digest.reset();
        } else if (bytes.size() == sizeof(value) && ByteReader(bytes).Take(value)) {
            digest = value;
        } else {
            return Fail(Quoted("final digest") + " holds " + std::to_string(bytes.size()) + " bytes, not 0 or 8");
        }
        return true;
    }

    bool End() {
        if (_reader.remaining() != 0) {
            return Fail(std::to_string(_reader.remaining()) + " bytes follow the last field");
        }
        return true;
    }

private:
    bool Field(const char* name, std::string_view& bytes) {
        std::uint32_t length = 0;
        if (!_reader.Take(length)) {
            return Fail("the body ends before " + Quoted(name));
        }
        // Checked before TakeBytes, which would otherwise shorten the field silently and let the
        // damage show up in a later one.
        if (length > _reader.remaining()) {
            return Fail(Quoted(name) + " claims " + std::to_string(length) + " bytes, only " +
                        std::to_string(_reader.remaining()) + " remain");
        }
        bytes = _reader.TakeBytes(length);
        return true;
    }

    // A field of a first frame and whole frames of `frameBytes`, all of them in [0, MaxFrames).
    bool Frames(const char* name, std::size_t frameBytes, ByteReader& field, std::int64_t& first, std::int64_t& count) {
        std::string_view bytes;
        if (!Field(name, bytes)) {
            return false;
        }
        field = ByteReader(bytes);
        // With 42 bytes a frame, a field of 92 bytes is 8 for the first frame's number and 84 for
        // two frames; 93 bytes would be refused.
        if (!field.Take(first) || field.remaining() % frameBytes != 0) {
            return Fail(Quoted(name) + " holds " + std::to_string(bytes.size()) +
                        " bytes, not a first frame followed by whole frames of " + std::to_string(frameBytes));
        }
        // The body's bound keeps the count far below MaxFrames' square, so the sum cannot overflow.
        count = static_cast<std::int64_t>(field.remaining() / frameBytes);
        // The first frame is checked before it is subtracted, so MaxFrames - first is never
        // negative. A first frame equal to MaxFrames passes only with a count of 0.
        if (first < 0 || first > FluxGameReplay::MaxFrames || count > FluxGameReplay::MaxFrames - first) {
            return Fail(Quoted(name) + " holds " + std::to_string(count) + " frames from frame " +
                        std::to_string(first) + ", outside the frames 0 to " +
                        std::to_string(FluxGameReplay::MaxFrames - 1) + " a replay can hold");
        }
        return true;
    }

    // One player's input of a frame: axes within [-1, 1], only the bits of known buttons.
    bool Input(ByteReader& field, int player, std::int64_t frame, FrameInput& input) {
        std::int64_t horizontal = 0;
        std::int64_t vertical = 0;
        std::int32_t buttons = 0;
        std::int8_t option = 0;
        // These results need no check: Frames has made sure that the field holds whole frames, and
        // its callers read no more than it counted.
        field.Take(horizontal);
        field.Take(vertical);
        field.Take(buttons);
        field.Take(option);
        const std::string where = "player " + std::to_string(player) + "'s input of frame " + std::to_string(frame);
        for (const std::int64_t axis : {horizontal, vertical}) {
            // Fix64::ONE is the raw form of 1, and both ends of the range are allowed.
            if (axis < -Fix64::ONE || axis > Fix64::ONE) {
                return Fail(where + " has an axis of " + std::to_string(axis) + " (raw fixed point), outside -1 to 1");
            }
        }
        // Compared as unsigned, so that the sign bit counts as an unknown bit like the others:
        // 0x0001FFFF passes, 0x00020000 and 0x80000000 do not.
        if ((static_cast<std::uint32_t>(buttons) & ~kButtonBits) != 0) {
            char bits[16];
            std::snprintf(bits, sizeof(bits), "%08x", static_cast<std::uint32_t>(buttons));
            return Fail(where + " has button bits 0x" + std::string(bits) + " that are no button");
        }
        input = FrameInput(Fix64::FromRaw(horizontal), Fix64::FromRaw(vertical),
                           static_cast<NetworkButtonPress>(buttons), option);
        return true;
    }

    // Returns false so that a check can report and leave in one statement. A later call would
    // replace the message, so callers stop at the first failure.
    bool Fail(std::string what) {
        _error = _label + ": " + std::move(what);
        return false;
    }

    ByteReader _reader;
    const std::string& _label;
    std::string _error;
};

FluxGameReplayReadResult Refused(const std::string& label, const std::string& what) {
    return {std::nullopt, label + ": " + what};
}

// "a directory", "a fifo": what a path is when it is not a regular file.
std::string Describe(fs::file_type type) {
    switch (type) {
    case fs::file_type::directory:
        return "a directory";
    case fs::file_type::symlink:
        return "a symbolic link";
    case fs::file_type::block:
    case fs::file_type::character:
        return "a device";
    case fs::file_type::fifo:
        return "a fifo";
    case fs::file_type::socket:
        return "a socket";
    case fs::file_type::not_found:
        return "nothing (it does not exist)";
    default:
        return "not a regular file";
    }
}

// Reads errno as it stands, so it has to run before another call can change it.
std::string ErrnoText() {
    return std::generic_category().message(errno);
}

} // namespace

void FluxGameReplay::Record(std::int64_t frame, const FrameInput& player1, const FrameInput& player2) {
    for (auto* buffer : {&Player1InputBuffer, &Player2InputBuffer}) {
        // The buffers are created at the first frame recorded, so a recording need not begin at
        // frame 0.
        if (!*buffer) {
            buffer->emplace(frame);
        }
    }
    Player1InputBuffer->TrySetConfirmedInput(frame, player1);
    Player2InputBuffer->TrySetConfirmedInput(frame, player2);
}

// Succeeds only when both players have an input for the frame; otherwise neither output is
// touched.
bool FluxGameReplay::TryGetInputs(std::int64_t frame, FrameInput& player1, FrameInput& player2) const {
    std::optional<FrameInput> first;
    std::optional<FrameInput> second;
    if (!Player1InputBuffer || !Player2InputBuffer || !Player1InputBuffer->TryGetInput(frame, first) ||
        !Player2InputBuffer->TryGetInput(frame, second) || !first || !second) {
        return false;
    }
    player1 = *first;
    player2 = *second;
    return true;
}

std::int64_t FluxGameReplay::FirstFrame() const {
    if (!Player1InputBuffer || !Player2InputBuffer) {
        return 0;
    }
    // The later of the two starts, as a frame needs both players' inputs: buffers starting at 0
    // and 2 give 2.
    return std::max(Player1InputBuffer->FirstFrame(), Player2InputBuffer->FirstFrame());
}

std::int64_t FluxGameReplay::FrameCount() const {
    if (!Player1InputBuffer || !Player2InputBuffer) {
        return 0;
    }
    // Counts up to the last frame confirmed for both players. With a first frame of 2 and inputs
    // confirmed to 9 and 7, that is 7 + 1 - 2 = 6 frames. Without a common frame the result can be
    // 0 or less, and the loops that use it then do not run.
    return std::min(Player1InputBuffer->GetLastFrameWithConfirmedInput(),
                    Player2InputBuffer->GetLastFrameWithConfirmedInput()) +
           1 - FirstFrame();
}

// Builds the whole file in memory, with the inputs interleaved as BodyReader::Inputs expects. The
// body is finished first because the header needs its length and checksum.
std::string FluxGameReplay::Serialize() const {
    ByteWriter body;
    PutSetUp(body, setup, initialStateFormat, initialState);
    body.Field([&](ByteWriter& field) {
        const std::int64_t first = FirstFrame();
        field.Put(first);
        for (std::int64_t frame = first; frame < first + FrameCount(); ++frame) {
            FrameInput player1;
            FrameInput player2;
            // A frame without both inputs is written as two default ones. It cannot be left out,
            // because a frame's number follows from its place in the field.
            TryGetInputs(frame, player1, player2);
            PutInput(field, player1);
            PutInput(field, player2);
        }
    });
    PutDigest(body, finalDigest);

    ByteWriter file;
    PutHeader(file, body.bytes().size(), Fnv1a::Hash(body.bytes()));
    file.PutBytes(body.bytes());
    return file.bytes();
}

bool FluxGameReplay::Write(const fs::path& path, std::string& error) const {
    FluxGameReplayWriter writer;
    if (!writer.Open(path, error)) {
        return false;
    }
    writer.Begin(setup);
    const std::int64_t first = FirstFrame();
    for (std::int64_t frame = first; frame < first + FrameCount(); ++frame) {
        FrameInput player1;
        FrameInput player2;
        TryGetInputs(frame, player1, player2);
        // Errors are not looked at in the loop: after the first one the writer ignores further
        // frames, and Finish returns that error.
        writer.Frame(frame, player1, player2);
    }
    return writer.Finish(finalDigest, error);
}

// The checks run from the outside in: size, magic, version, length, checksum, then the fields.
// Each relies on those before it, so the header can be taken without testing the results and the
// body is hashed only once its length is known to fit.
FluxGameReplayReadResult FluxGameReplay::Parse(std::string_view bytes, const std::string& label) {
    if (bytes.size() < kHeaderBytes) {
        return Refused(label, "truncated: " + std::to_string(bytes.size()) + " bytes, fewer than a replay's header (" +
                                  std::to_string(kHeaderBytes) + ")");
    }
    ByteReader header(bytes);
    if (header.TakeBytes(sizeof(Magic)) != std::string_view(Magic, sizeof(Magic))) {
        return Refused(label, "not a replay file (its first bytes are not \"KORVORPL\")");
    }
    std::uint32_t version = 0;
    std::uint64_t length = 0;
    std::uint64_t checksum = 0;
    header.Take(version);
    header.Take(length);
    header.Take(checksum);
    if (version < FirstVersion || version > CurrentVersion) {
        return Refused(label, "replay version " + std::to_string(version) + " is not supported (this build reads " +
                                  std::to_string(FirstVersion) + " to " + std::to_string(CurrentVersion) + ")");
    }
    if (length > MaxBodyBytes) {
        return Refused(label, "absurd body length " + std::to_string(length) + " (at most " +
                                  std::to_string(MaxBodyBytes) + ")");
    }
    if (length != header.remaining()) {
        // A body shorter than announced reads as truncated, while extra bytes after it read as
        // damage.
        return Refused(label, (length > header.remaining() ? "truncated: " : "damaged: ") + std::string("the body ") +
                                  "should be " + std::to_string(length) + " bytes, the file holds " +
                                  std::to_string(header.remaining()));
    }
    const std::string_view body = header.TakeBytes(length);
    // The checksum covers the body alone. A body that matches it may still hold values out of
    // range, so each field is checked as well.
    if (Fnv1a::Hash(body) != checksum) {
        return Refused(label, "damaged: the body does not match its checksum");
    }
    FluxGameReplay replay;
    FluxMatchSetup& setup = replay.setup;
    BodyReader reader(body, label);
    std::int64_t timer = 0;
    // The fields are read in the order PutSetUp writes them, and && stops at the first failure, so
    // the reader's error names the field that caused it.
    const bool setUp =
        reader.Text("content label", setup.contentLabel) && reader.Value("content hash", setup.contentHash) &&
        reader.Text("player 1 character", setup.player1Character) &&
        reader.Text("player 2 character", setup.player2Character) && reader.Text("stage", setup.stage) &&
        reader.Value("seed", setup.seed) && reader.Bounded("rounds", setup.rounds, 0, FluxMatchSetup::MaxRounds) &&
        reader.Bounded("round timer", timer, std::int64_t{0},
                       std::int64_t{FluxMatchSetup::MaxRoundTimerSeconds} * Fix64::ONE, Fix64::ONE) &&
        reader.InitialState(replay);
    // Only the layout of the inputs depends on the version. SameFrames may dereference both
    // buffers because it runs only after both PlayerInputs calls have filled them.
    const bool inputs = setUp && (version == FirstVersion
                                      ? reader.PlayerInputs(1, replay.Player1InputBuffer) &&
                                            reader.PlayerInputs(2, replay.Player2InputBuffer) &&
                                            reader.SameFrames(*replay.Player1InputBuffer, *replay.Player2InputBuffer)
                                      : reader.Inputs(replay));
    if (!inputs || !reader.Digest(replay.finalDigest) || !reader.End()) {
        return {std::nullopt, reader.error()};
    }
    // The timer stays a raw number until Bounded has accepted it, and becomes fixed point only
    // here.
    setup.roundTimer = Fix64::FromRaw(timer);
    return {std::move(replay), {}};
}

FluxGameReplayReadResult FluxGameReplay::Read(const fs::path& path) {
    const std::string label = path.generic_string();
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Tested before the error code, because a missing file can set that as well and should get the
    // plainer message.
    if (status.type() == fs::file_type::not_found) {
        return Refused(label, "cannot be read: no such file");
    }
    if (ec) {
        return Refused(label, "cannot be read: " + ec.message());
    }
    // Must come before fopen, since opening a fifo for reading waits until something writes to it.
    // The status follows symbolic links, so a link to a regular file is accepted.
    if (status.type() != fs::file_type::regular) {
        return Refused(label, "is " + Describe(status.type()) + ", not a replay file");
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    // Refuses an oversized file before reading it. When the size cannot be had, the limit in the
    // read loop does the work.
    if (!ec && size > kHeaderBytes + MaxBodyBytes) {
        return Refused(label, "is " + std::to_string(size) + " bytes, larger than any replay (at most " +
                                  std::to_string(kHeaderBytes + MaxBodyBytes) + ")");
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return Refused(label, "cannot be read: " + ErrnoText());
    }
    std::string bytes;
    bytes.reserve(ec ? 0 : static_cast<std::size_t>(size));
    std::array<char, 1 << 16> chunk;
    std::size_t got = 0;
    // At most one chunk past the largest replay is read, so a file growing meanwhile is refused.
    while (bytes.size() <= kHeaderBytes + MaxBodyBytes && (got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) {
        bytes.append(chunk.data(), got);
    }
    // fread returns 0 both at the end of the file and on an error, and only ferror tells them
    // apart. The reason is fetched before fclose, which may change errno.
    const bool failed = std::ferror(file) != 0;
    const std::string reason = failed ? ErrnoText() : std::string();
    std::fclose(file);
    if (failed) {
        return Refused(label, "cannot be read: " + reason);
    }
    return Parse(bytes, label);
}

// A recording that is dropped without Finish leaves no scratch file behind.
FluxGameReplayWriter::~FluxGameReplayWriter() {
    Abandon();
}

// Prepares a recording in a scratch file beside the target, so the target keeps its old content
// until Finish renames over it. Any recording still open is abandoned first, and the state is
// reset so that one writer can serve several matches.
bool FluxGameReplayWriter::Open(const fs::path& path, std::string& error) {
    Abandon();
    // Messages keep the path as the caller gave it, even when the target below becomes the file a
    // link points to.
    _label = path;
    _target = path;
    _error.clear();
    _buffer.clear();
    _begun = false;
    _frames = 0;
    std::error_code ec;
    // Looks at the path itself without following a link, so that a link can be told from a regular
    // file. A path that does not exist yet is the ordinary case and no error.
    const fs::file_status link = fs::symlink_status(path, ec);
    if (ec && link.type() != fs::file_type::not_found) {
        Fail("cannot be examined: " + ec.message());
    } else if (link.type() == fs::file_type::symlink) {
        // The target becomes the file behind the link. Renaming over the link itself would replace
        // the link and leave that file as it was.
        const fs::file_status pointed = fs::status(path, ec);
        if (pointed.type() != fs::file_type::regular) {
            Fail("is a symbolic link to " + Describe(pointed.type()) + "; a recording replaces only a regular file");
        } else if (_target = fs::canonical(path, ec); ec) {
            Fail("cannot follow its symbolic link: " + ec.message());
        }
    } else if (link.type() != fs::file_type::not_found && link.type() != fs::file_type::regular) {
        Fail("is " + Describe(link.type()) + "; a recording replaces only a regular file");
    }
    // A bare file name has no parent path, and its folder is then the current one.
    const fs::path folder = _target.has_parent_path() ? _target.parent_path() : fs::path(".");
    if (_error.empty() && !fs::is_directory(folder, ec)) {
        Fail("the folder " + folder.generic_string() + " does not exist");
    }
    // A scratch file left by an earlier run that was stopped is not ours to remove: the next
    // free name is taken instead.
    for (int n = 0; _error.empty() && _file == nullptr && n < 100; ++n) {
        _scratch = _target;
        // For "match.rpl" the names tried are "match.rpl.tmp", "match.rpl.1.tmp" and so on up to
        // "match.rpl.99.tmp".
        _scratch += (n == 0 ? std::string() : "." + std::to_string(n)) + ".tmp";
        // The x makes fopen fail with EEXIST instead of emptying an existing file, and only that
        // error moves on to the next name. The + is needed because Finish reads the body back.
        _file = std::fopen(_scratch.c_str(), "w+bx");
        if (_file == nullptr && errno != EEXIST) {
            Fail("cannot be written: " + ErrnoText());
        }
    }
    if (_error.empty() && _file == nullptr) {
        Fail("cannot be written: its scratch names up to " + _scratch.generic_string() + " are all taken");
    }
    if (!_error.empty()) {
        error = _error;
        _scratch.clear();
        return false;
    }
    // Keeps the header's place with zero bytes; the length and checksum that belong there are
    // known only in Finish.
    Put(std::string(kHeaderBytes, '\0'));
    return true;
}

void FluxGameReplayWriter::Begin(const FluxMatchSetup& setup) {
    // Only the first call after Open counts; a second set-up would land in the middle of the body.
    if (!IsOpen() || _begun) {
        return;
    }
    _begun = true;
    ByteWriter fields;
    PutSetUp(fields, setup, FluxGameReplay::NoInitialState, {});
    Put(fields.bytes());
    // The inputs field's length is known once the last frame is in.
    _inputsAt = kHeaderBytes + fields.bytes().size();
    // Keeps the place of the length, which Finish patches in at _inputsAt. The first call of Frame
    // must write directly after it.
    Put(std::string(sizeof(std::uint32_t), '\0'));
}

// Appends one frame. Frames have to arrive without gaps or repeats, since only the first one's
// number is stored.
void FluxGameReplayWriter::Frame(std::int64_t frame, const FrameInput& player1, const FrameInput& player2) {
    if (!IsOpen() || !_error.empty()) {
        return;
    }
    if (!_begun) {
        Fail("a frame came before the set-up");
        return;
    }
    ByteWriter bytes;
    // Only the first frame puts its number in front of the inputs.
    if (_frames == 0) {
        if (frame < 0 || frame >= FluxGameReplay::MaxFrames) {
            Fail("frame " + std::to_string(frame) + " lies outside the frames a replay can hold");
            return;
        }
        _firstFrame = frame;
        bytes.Put(frame);
    } else if (frame != _firstFrame + _frames) {
        // Starting at frame 5 with 3 frames written, the next must be 8; a repeated 7 or a skipped
        // 9 ends the recording with an error.
        Fail("frame " + std::to_string(frame) + " came after frame " + std::to_string(_firstFrame + _frames - 1));
        return;
    } else if (frame >= FluxGameReplay::MaxFrames) {
        Fail("the match is longer than the " + std::to_string(FluxGameReplay::MaxFrames) + " frames a replay can hold");
        return;
    }
    PutInput(bytes, player1);
    PutInput(bytes, player2);
    Put(bytes.bytes());
    ++_frames;
}

// Completes the file in steps: the last fields, the inputs' length, the checksum, the header, then
// the rename. An error does not return early; the later steps test _error and are skipped, so that
// the file is closed and the scratch file removed in one place.
bool FluxGameReplayWriter::Finish(std::optional<std::uint64_t> finalDigest, std::string& error) {
    if (!IsOpen()) {
        error = _error.empty() ? _label.generic_string() + ": the recording was not opened" : _error;
        return false;
    }
    if (!_begun) {
        Fail("the recording has no set-up");
    }
    ByteWriter tail;
    // Without frames the field still needs its 8-byte first frame, or Frames would refuse it on
    // reading.
    if (_frames == 0) {
        tail.Put(std::int64_t{0});
    }
    PutDigest(tail, finalDigest);
    Put(tail.bytes());
    // From here the file is used directly, so the buffered bytes must already be in it: ftell
    // would otherwise give too short a body, and later bytes would land in the wrong place.
    Flush();
    // The lengths are patched in, then the checksum is taken over the body as written.
    ByteWriter length;
    // Counts the first frame's number and the frames after it: three frames of 42 bytes make 8 +
    // 126 = 134.
    length.Put(static_cast<std::uint32_t>(sizeof(std::int64_t) + static_cast<std::uint64_t>(_frames) * kFrameBytes));
    std::uint64_t bodyLength = 0;
    std::uint64_t checksum = Fnv1a::Offset;
    if (_error.empty()) {
        const long end = std::ftell(_file);
        bodyLength = end > 0 ? static_cast<std::uint64_t>(end) - kHeaderBytes : 0;
        // After the patch the position goes back to the start of the body. The seek is also
        // required by the C library between writing to a stream and reading from it.
        if (std::fseek(_file, static_cast<long>(_inputsAt), SEEK_SET) != 0 ||
            std::fwrite(length.bytes().data(), 1, length.bytes().size(), _file) != length.bytes().size() ||
            std::fseek(_file, static_cast<long>(kHeaderBytes), SEEK_SET) != 0) {
            Fail("cannot write " + _scratch.generic_string() + ": " + ErrnoText());
        }
    }
    std::array<char, 1 << 16> chunk;
    for (std::size_t got = 0; _error.empty() && (got = std::fread(chunk.data(), 1, chunk.size(), _file)) > 0;) {
        // Each chunk continues from the checksum of the one before, so the result equals a hash of
        // the whole body at once, as Parse computes it.
        checksum = Fnv1a::Hash(std::string_view(chunk.data(), got), checksum);
    }
    if (_error.empty() && std::ferror(_file) != 0) {
        Fail("cannot read back " + _scratch.generic_string() + ": " + ErrnoText());
    }
    ByteWriter header;
    PutHeader(header, bodyLength, checksum);
    // The header goes in last, over the reserved zeros. fflush hands the data to the system and
    // fsync waits for the disk, so that the rename does not publish a file whose content was not
    // yet stored.
    if (_error.empty() &&
        (std::fseek(_file, 0, SEEK_SET) != 0 ||
         std::fwrite(header.bytes().data(), 1, header.bytes().size(), _file) != header.bytes().size() ||
         std::fflush(_file) != 0 || ::fsync(::fileno(_file)) != 0)) {
        Fail("cannot write " + _scratch.generic_string() + ": " + ErrnoText());
    }
    // The target may have changed kind while the match was played.
    std::error_code ec;
    const fs::file_status now = fs::symlink_status(_target, ec);
    if (_error.empty() && now.type() != fs::file_type::not_found && now.type() != fs::file_type::regular) {
        Fail("has become " + Describe(now.type()) + " meanwhile; a recording replaces only a regular file");
    }
    // Closed whether or not an error came before. fclose can itself report a failed write, so its
    // result counts, and the null pointer keeps Abandon from closing the file again.
    const bool closed = std::fclose(_file) == 0;
    _file = nullptr;
    if (_error.empty() && !closed) {
        Fail("cannot write " + _scratch.generic_string() + ": " + ErrnoText());
    }
    if (_error.empty()) {
        // The scratch file lies in the target's folder, so this is a rename within one directory,
        // which replaces an existing target in a single step.
        fs::rename(_scratch, _target, ec);
        if (ec) {
            Fail("cannot be replaced: " + ec.message());
        }
    }
    if (!_error.empty()) {
        // On a failure only the scratch file goes; a recording already at the target stays as it
        // was.
        fs::remove(_scratch, ec);
        _scratch.clear();
        error = _error;
        return false;
    }
    _scratch.clear();
    return true;
}

// Does nothing once Finish has run, as the file pointer is null by then, so a finished recording
// is not removed.
void FluxGameReplayWriter::Abandon() {
    if (_file != nullptr) {
        std::fclose(_file);
        _file = nullptr;
        std::error_code ec;
        fs::remove(_scratch, ec);
        _scratch.clear();
    }
}

void FluxGameReplayWriter::Put(std::string_view bytes) {
    _buffer.append(bytes);
    // Gathers about 64 KiB for each write; at 42 bytes a frame that is some 1560 frames.
    if (_buffer.size() >= (1u << 16)) {
        Flush();
    }
}

void FluxGameReplayWriter::Flush() {
    if (_file != nullptr && _error.empty() && !_buffer.empty() &&
        std::fwrite(_buffer.data(), 1, _buffer.size(), _file) != _buffer.size()) {
        Fail("cannot write " + _scratch.generic_string() + ": " + ErrnoText());
    }
    // Cleared even when nothing was written, so the buffer does not keep growing after an error.
    // The lost bytes do no harm, because Finish refuses to rename once an error is set.
    _buffer.clear();
}

bool FluxGameReplayWriter::Fail(std::string what) {
    // Keeps the first error, since later ones tend to follow from it.
    if (_error.empty()) {
        _error = _label.generic_string() + ": " + std::move(what);
    }
    return false;
}

} // namespace Korvo3D
