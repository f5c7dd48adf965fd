#include "engine/history/FluxGameReplay.h"

#include "definitions/WholeFile.h"
#include "util/Fnv1a.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Korvo3D {

using FPLibrary::Fix64;

namespace {

constexpr std::size_t kHeaderBytes = sizeof(FluxGameReplay::Magic) + 4 + 8 + 8;
// Horizontal and vertical raws, the button bits and the option.
constexpr std::size_t kFrameBytes = 8 + 8 + 4 + 1;

class ByteWriter {
public:
    template <class T> void Put(T value) {
        auto bits = static_cast<std::uint64_t>(value);
        for (std::size_t n = 0; n < sizeof(T); ++n) {
            _bytes.push_back(static_cast<char>(bits & 0xFF));
            bits >>= 8;
        }
    }
    void PutBytes(std::string_view bytes) { _bytes.append(bytes); }

    // A field: its byte length, then what the writer puts in it.
    template <class Fill> void Field(Fill fill) {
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
    std::string_view TakeBytes(std::size_t count) {
        const std::string_view taken = _bytes.substr(_offset, count);
        _offset += taken.size();
        return taken;
    }

private:
    std::string_view _bytes;
    std::size_t _offset = 0;
};

// A missing buffer is written as an empty one from frame 0.
void PutInputs(ByteWriter& writer, const std::optional<FluxPlayerInputBuffer>& buffer) {
    writer.Field([&](ByteWriter& field) {
        const std::int64_t firstFrame = buffer ? buffer->FirstFrame() : 0;
        field.Put(firstFrame);
        if (!buffer) {
            return;
        }
        for (const auto& [frame, input] : buffer->GetConfirmedInputBuffer(firstFrame)) {
            field.Put(input.horizontalAxisRaw().RawValue());
            field.Put(input.verticalAxisRaw().RawValue());
            field.Put(static_cast<std::int32_t>(input.buttons()));
            field.Put(input.selectedOption());
        }
    });
}

void PutText(ByteWriter& writer, const std::string& text) {
    writer.Field([&](ByteWriter& field) { field.PutBytes(text); });
}

template <class T> void PutValue(ByteWriter& writer, T value) {
    writer.Field([&](ByteWriter& field) { field.Put(value); });
}

// The body's fields in order, each checked against its bounds before it is used.
class BodyReader {
public:
    BodyReader(std::string_view body, const std::string& label) : _reader(body), _label(label) {}

    const std::string& error() const { return _error; }

    bool Text(const char* name, std::string& text) {
        std::string_view bytes;
        if (!Field(name, bytes)) {
            return false;
        }
        if (bytes.size() > FluxGameReplay::MaxTextBytes) {
            return Fail("field \"" + std::string(name) + "\" is " + std::to_string(bytes.size()) +
                        " bytes long, at most " + std::to_string(FluxGameReplay::MaxTextBytes) + " are allowed");
        }
        text.assign(bytes);
        return true;
    }

    template <class T> bool Value(const char* name, T& value) {
        std::string_view bytes;
        if (!Field(name, bytes)) {
            return false;
        }
        if (bytes.size() != sizeof(T)) {
            return Fail("field \"" + std::string(name) + "\" holds " + std::to_string(bytes.size()) + " bytes, not " +
                        std::to_string(sizeof(T)));
        }
        ByteReader(bytes).Take(value);
        return true;
    }

    bool InitialState(FluxGameReplay& replay) {
        std::string_view bytes;
        if (!Field("initial state", bytes)) {
            return false;
        }
        ByteReader field(bytes);
        if (!field.Take(replay.initialStateFormat)) {
            return Fail("field \"initial state\" holds " + std::to_string(bytes.size()) +
                        " bytes, too few for its format");
        }
        if (replay.initialStateFormat != FluxGameReplay::NoInitialState) {
            return Fail("initial state format " + std::to_string(replay.initialStateFormat) +
                        " is unknown to this version");
        }
        if (field.remaining() != 0) {
            return Fail("field \"initial state\" has " + std::to_string(field.remaining()) +
                        " bytes where its format has none");
        }
        return true;
    }

    bool Inputs(const char* name, std::optional<FluxPlayerInputBuffer>& read) {
        std::string_view bytes;
        if (!Field(name, bytes)) {
            return false;
        }
        ByteReader field(bytes);
        std::int64_t firstFrame = 0;
        if (!field.Take(firstFrame) || field.remaining() % kFrameBytes != 0) {
            return Fail("field \"" + std::string(name) + "\" holds " + std::to_string(bytes.size()) +
                        " bytes, not a first frame followed by whole frames of " + std::to_string(kFrameBytes));
        }
        if (firstFrame < 0) {
            return Fail("field \"" + std::string(name) + "\" starts at frame " + std::to_string(firstFrame));
        }
        FluxPlayerInputBuffer& buffer = read.emplace(firstFrame);
        for (std::int64_t frame = firstFrame; field.remaining() > 0; ++frame) {
            std::int64_t horizontal = 0;
            std::int64_t vertical = 0;
            std::int32_t buttons = 0;
            std::int8_t option = 0;
            field.Take(horizontal);
            field.Take(vertical);
            field.Take(buttons);
            field.Take(option);
            buffer.TrySetConfirmedInput(frame, FrameInput(Fix64::FromRaw(horizontal), Fix64::FromRaw(vertical),
                                                          static_cast<NetworkButtonPress>(buttons), option));
        }
        return true;
    }

    bool Digest(std::optional<std::uint64_t>& digest) {
        std::string_view bytes;
        if (!Field("final digest", bytes)) {
            return false;
        }
        std::uint64_t value = 0;
        if (bytes.empty()) {
            digest.reset();
        } else if (bytes.size() == sizeof(value) && ByteReader(bytes).Take(value)) {
            digest = value;
        } else {
            return Fail("field \"final digest\" holds " + std::to_string(bytes.size()) + " bytes, not 0 or 8");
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
            return Fail("the body ends before field \"" + std::string(name) + "\"");
        }
        if (length > _reader.remaining()) {
            return Fail("field \"" + std::string(name) + "\" claims " + std::to_string(length) + " bytes, only " +
                        std::to_string(_reader.remaining()) + " remain");
        }
        bytes = _reader.TakeBytes(length);
        return true;
    }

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

} // namespace

void FluxGameReplay::Record(std::int64_t frame, const FrameInput& player1, const FrameInput& player2) {
    for (auto* buffer : {&Player1InputBuffer, &Player2InputBuffer}) {
        if (!*buffer) {
            buffer->emplace(frame);
        }
    }
    Player1InputBuffer->TrySetConfirmedInput(frame, player1);
    Player2InputBuffer->TrySetConfirmedInput(frame, player2);
}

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

std::int64_t FluxGameReplay::FrameCount() const {
    if (!Player1InputBuffer || !Player2InputBuffer) {
        return 0;
    }
    return std::min(Player1InputBuffer->GetLastFrameWithConfirmedInput(),
                    Player2InputBuffer->GetLastFrameWithConfirmedInput()) +
           1 - std::max(Player1InputBuffer->FirstFrame(), Player2InputBuffer->FirstFrame());
}

std::string FluxGameReplay::Serialize() const {
    ByteWriter body;
    PutText(body, setup.contentLabel);
    PutValue(body, setup.contentHash);
    PutText(body, setup.player1Character);
    PutText(body, setup.player2Character);
    PutText(body, setup.stage);
    PutValue(body, setup.seed);
    PutValue(body, setup.rounds);
    PutValue(body, setup.roundTimer.RawValue());
    body.Field([&](ByteWriter& field) {
        field.Put(initialStateFormat);
        field.PutBytes(initialState);
    });
    PutInputs(body, Player1InputBuffer);
    PutInputs(body, Player2InputBuffer);
    body.Field([&](ByteWriter& field) {
        if (finalDigest) {
            field.Put(*finalDigest);
        }
    });

    ByteWriter file;
    file.PutBytes(std::string_view(Magic, sizeof(Magic)));
    file.Put(CurrentVersion);
    file.Put(static_cast<std::uint64_t>(body.bytes().size()));
    file.Put(Fnv1a::Hash(body.bytes()));
    file.PutBytes(body.bytes());
    return file.bytes();
}

bool FluxGameReplay::Write(const std::filesystem::path& path, std::string& error) const {
    return WholeFile::Write(path, Serialize(), error);
}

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
    if (version != CurrentVersion) {
        return Refused(label, "replay version " + std::to_string(version) + " is not supported (this build reads " +
                                  std::to_string(CurrentVersion) + ")");
    }
    if (length > MaxBodyBytes) {
        return Refused(label, "absurd body length " + std::to_string(length) + " (at most " +
                                  std::to_string(MaxBodyBytes) + ")");
    }
    if (length != header.remaining()) {
        return Refused(label, (length > header.remaining() ? "truncated: " : "damaged: ") + std::string("the body ") +
                                  "should be " + std::to_string(length) + " bytes, the file holds " +
                                  std::to_string(header.remaining()));
    }
    const std::string_view body = header.TakeBytes(length);
    if (Fnv1a::Hash(body) != checksum) {
        return Refused(label, "damaged: the body does not match its checksum");
    }
    FluxGameReplay replay;
    FluxMatchSetup& setup = replay.setup;
    BodyReader reader(body, label);
    std::int64_t timer = 0;
    const bool read = reader.Text("content label", setup.contentLabel) &&
                      reader.Value("content hash", setup.contentHash) &&
                      reader.Text("player 1 character", setup.player1Character) &&
                      reader.Text("player 2 character", setup.player2Character) && reader.Text("stage", setup.stage) &&
                      reader.Value("seed", setup.seed) && reader.Value("rounds", setup.rounds) &&
                      reader.Value("round timer", timer) && reader.InitialState(replay) &&
                      reader.Inputs("player 1 inputs", replay.Player1InputBuffer) &&
                      reader.Inputs("player 2 inputs", replay.Player2InputBuffer) &&
                      reader.Digest(replay.finalDigest) && reader.End();
    if (!read) {
        return {std::nullopt, reader.error()};
    }
    setup.roundTimer = Fix64::FromRaw(timer);
    return {std::move(replay), {}};
}

FluxGameReplayReadResult FluxGameReplay::Read(const std::filesystem::path& path) {
    const std::string label = path.generic_string();
    const std::optional<std::string> bytes = WholeFile::Read(path);
    if (!bytes) {
        return Refused(label, "cannot be read");
    }
    return Parse(*bytes, label);
}

} // namespace Korvo3D
