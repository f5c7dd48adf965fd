/*
 * Turns the messages of a network match into bytes and back, and gives a reason when received
 * bytes are refused. Each Serialize writes a common envelope and then its fields through Writer;
 * the matching parser takes them back in the same order through GetEnvelope and Reader, and
 * returns either a whole message or a MessageDrop. WrapSerializedMessage and
 * UnwrapSerializedMessage put a length in front of such bytes and take it off again. Nothing is
 * kept between calls. The layout depends on WireOptions, which do not travel in the message, so
 * both sides need the same ones.
 */
#include "network/NetworkMessages.h"

#include <bit>
#include <cmath>
#include <cstdio>

namespace Korvo3D {

using FPLibrary::Fix64;

namespace {

// Every button bit a frame's input knows; unknown bits never reach the input history.
constexpr std::uint32_t KnownButtons = (1u << 17) - 1;

// The button bits that survive a given width. At 16 bits the highest known button, bit 16, is
// lost; at 32 bits the field has room to spare, so the mask is KnownButtons rather than all ones.
std::uint32_t ButtonMask(NetworkMessageSize width) {
    switch (width) {
    case NetworkMessageSize::Size8Bits:
        return 0xFFu;
    case NetworkMessageSize::Size16Bits:
        return 0xFFFFu;
    case NetworkMessageSize::Size32Bits:
        break;
    }
    return KnownButtons;
}

// Must agree with the widths written by Serialize and read by ParseInputBufferMessage, as the
// length check there rests on it.
std::size_t ButtonBytes(NetworkMessageSize width) {
    switch (width) {
    case NetworkMessageSize::Size8Bits:
        return 1;
    case NetworkMessageSize::Size16Bits:
        return 2;
    case NetworkMessageSize::Size32Bits:
        break;
    }
    return 4;
}

// Shared by WireInput and the parser, so an input converted locally and the same input read from a
// message end up with equal axes, buttons and option.
FrameInput InputFromWire(float horizontal, float vertical, std::uint32_t buttons, std::int8_t option,
                         const WireOptions& options) {
    const auto pressed = static_cast<NetworkButtonPress>(buttons & ButtonMask(options.buttonWidth));
    if (options.forceDigitalInput) {
        // Only the buttons travel: the axes come back from the direction bits.
        return FrameInput(pressed, option);
    }
    return FrameInput(Fix64::FromFloat(horizontal), Fix64::FromFloat(vertical), pressed, option);
}

// Appends to a vector it does not own, which must outlive it. Since it holds the vector and not
// its data, bytes may also be appended to the vector directly between two Puts.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& bytes) : _bytes(bytes) {}
    // Writes the lowest byte first whatever the host's byte order: the 16-bit value 0x0102 becomes
    // 02 01. The unsigned copy makes the shift well defined in the same way for negative values.
    template <class T> void Put(T value) {
        using U = std::make_unsigned_t<T>;
        const auto bits = static_cast<U>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            _bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        }
    }
    void PutFloat(float value) { Put(std::bit_cast<std::uint32_t>(value)); }

private:
    std::vector<std::uint8_t>& _bytes;
};

// Reads fields in order; once a field runs past the end every later read fails too.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}
    template <class T> bool Get(T& value) {
        using U = std::make_unsigned_t<T>;
        // _at never passes the size, so the subtraction cannot wrap. On failure the value keeps
        // what the caller put in it, and _at jumps to the end so that a smaller field cannot
        // succeed after a larger one failed.
        if (_bytes.size() - _at < sizeof(T)) {
            _at = _bytes.size();
            _failed = true;
            return false;
        }
        U bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            // The casts back to U are there because narrow types are promoted to int by the shift
            // and the or.
            bits = static_cast<U>(bits | static_cast<U>(static_cast<U>(_bytes[_at + i]) << (8 * i)));
        }
        _at += sizeof(T);
        value = static_cast<T>(bits);
        return true;
    }
    bool GetFloat(float& value) {
        std::uint32_t bits = 0;
        if (!Get(bits)) {
            return false;
        }
        value = std::bit_cast<float>(bits);
        return true;
    }
    std::size_t remaining() const { return _bytes.size() - _at; }
    // Lets a caller read a run of fields unchecked and test once at the end, as
    // ParseSynchronizationMessage does.
    bool failed() const { return _failed; }

private:
    std::span<const std::uint8_t> _bytes;
    std::size_t _at = 0;
    bool _failed = false;
};

struct Envelope {
    std::int32_t playerIndex = 0;
    std::int64_t currentFrame = 0;
};

// 13 bytes: one for the type, four for the player index, eight for the frame. GetEnvelope reads
// them in this order.
void PutEnvelope(Writer& writer, NetworkMessageType type, std::int32_t playerIndex, std::int64_t currentFrame) {
    writer.Put(static_cast<std::uint8_t>(type));
    writer.Put(playerIndex);
    writer.Put(currentFrame);
}

// The envelope of a message that must be of the given type; a drop reason otherwise.
std::optional<MessageDrop> GetEnvelope(Reader& reader, std::span<const std::uint8_t> bytes, NetworkMessageType type,
                                       Envelope& envelope) {
    // Tested before the first read, so the type byte below is there and its Get needs no check.
    if (bytes.empty()) {
        return MessageDrop::Empty;
    }
    if (bytes.size() > MaxMessageBytes) {
        return MessageDrop::Oversize;
    }
    std::uint8_t found = 0;
    reader.Get(found);
    // Separates a type nobody knows from a known one handed to the wrong parser. A new message
    // type has to be added here, or its messages are dropped as unknown.
    if (found != static_cast<std::uint8_t>(NetworkMessageType::InputBuffer) &&
        found != static_cast<std::uint8_t>(NetworkMessageType::Syncronization) &&
        found != static_cast<std::uint8_t>(NetworkMessageType::StateDigest) &&
        found != static_cast<std::uint8_t>(NetworkMessageType::MatchDecided) &&
        found != static_cast<std::uint8_t>(NetworkMessageType::StateReport)) {
        return MessageDrop::UnknownType;
    }
    // The two digests share their layout.
    const bool digests =
        type == NetworkMessageType::StateDigest && found == static_cast<std::uint8_t>(NetworkMessageType::MatchDecided);
    // The exception goes one way: a caller asking for StateDigest also accepts MatchDecided, and
    // has to look at the type byte to tell them apart.
    if (found != static_cast<std::uint8_t>(type) && !digests) {
        return MessageDrop::WrongType;
    }
    if (!reader.Get(envelope.playerIndex) || !reader.Get(envelope.currentFrame)) {
        return MessageDrop::Truncated;
    }
    // Only the range is checked; whether the index is the sender's own cannot be known here.
    if (envelope.playerIndex != 1 && envelope.playerIndex != 2) {
        return MessageDrop::PlayerIndex;
    }
    if (envelope.currentFrame < 0) {
        return MessageDrop::FrameOutOfRange;
    }
    return std::nullopt;
}

// Both ends are included, so a fully held axis of -1 or 1 passes; NaN and the infinities do not.
bool IsAxis(float value) {
    return std::isfinite(value) && value >= -1.0f && value <= 1.0f;
}

// Without full, life is all that travels, four bytes per player. GetPlayer must be given the same
// flag, or every field after the first is read from the wrong place.
void PutPlayer(Writer& writer, const SimplePlayerInformation& player, bool full) {
    writer.PutFloat(player.life);
    if (full) {
        writer.PutFloat(player.gauge);
        for (float component : player.position) {
            writer.PutFloat(component);
        }
    }
}

// The result speaks only of finiteness, not of length: fields that were not read keep their
// earlier values and are tested all the same. The caller has to ask the reader whether it failed.
bool GetPlayer(Reader& reader, SimplePlayerInformation& player, bool full) {
    reader.GetFloat(player.life);
    if (full) {
        reader.GetFloat(player.gauge);
        for (float& component : player.position) {
            reader.GetFloat(component);
        }
    }
    bool finite = std::isfinite(player.life) && std::isfinite(player.gauge);
    for (float component : player.position) {
        finite = finite && std::isfinite(component);
    }
    return finite;
}

// A refused message: no value, and the reason. On success the parsers fill the reason with Empty,
// so it means something only when the value is absent.
template <class Message> Parsed<Message> Drop(MessageDrop drop) {
    return Parsed<Message>{std::nullopt, drop};
}

// At most seven significant digits: 0.5 gives "0.5" and 12345678 gives "1.234568e+07". The longest
// result is well within the 32 characters.
std::string FloatText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

} // namespace

// Indexed by the enumerator's value, so the names must stand in the enumerators' order, and a new
// reason needs its name at the same place. A value beyond the table gives "unknown".
std::string_view MessageDropName(MessageDrop drop) {
    static constexpr std::array<std::string_view, MessageDropCount> Names{
        "empty",    "unknown type",       "wrong type",   "truncated",   "trailing bytes",
        "oversize", "player index",       "wrong sender", "entry count", "frame out of range",
        "gap",      "value out of range", "stale",
    };
    const auto index = static_cast<std::size_t>(drop);
    return index < Names.size() ? Names[index] : "unknown";
}

// The input as the other side will read it. Passing through float and the button mask can change
// an input, so simulating the raw one here would differ from the peer's copy.
FrameInput WireInput(const FrameInput& input, const WireOptions& options) {
    return InputFromWire(input.horizontalAxisRaw().AsFloat(), input.verticalAxisRaw().AsFloat(),
                         static_cast<std::uint32_t>(input.buttons()), input.selectedOption(), options);
}

// Frame, two float axes unless input is digital, buttons, and one byte for the option. Digital
// input with 8-bit buttons takes 8 + 0 + 1 + 1 = 10 bytes; analog with 32-bit buttons 8 + 8 + 4 +
// 1 = 21.
std::size_t InputEntryBytes(const WireOptions& options) {
    return 8 + (options.forceDigitalInput ? 0 : 8) + ButtonBytes(options.buttonWidth) + 1;
}

// The entries are written as they stand. The caller must give them in strictly rising frames and
// no more than maxEntries of them, or the parser at the other end drops the whole message.
std::vector<std::uint8_t> Serialize(const InputBufferMessage& message, const WireOptions& options) {
    std::vector<std::uint8_t> bytes;
    // The 12 bytes are the next expected frame (8) and the entry count (4).
    bytes.reserve(EnvelopeBytes + 12 + message.inputBuffer.size() * InputEntryBytes(options));
    Writer writer(bytes);
    PutEnvelope(writer, NetworkMessageType::InputBuffer, message.playerIndex, message.currentFrame);
    writer.Put(message.nextExpectedFrame);
    writer.Put(static_cast<std::int32_t>(message.inputBuffer.size()));
    for (const auto& [frame, input] : message.inputBuffer) {
        writer.Put(frame);
        if (!options.forceDigitalInput) {
            writer.PutFloat(input.horizontalAxisRaw().AsFloat());
            writer.PutFloat(input.verticalAxisRaw().AsFloat());
        }
        const auto buttons = static_cast<std::uint32_t>(input.buttons());
        switch (options.buttonWidth) {
        case NetworkMessageSize::Size8Bits:
            // The cast keeps the low bits, the same ones ButtonMask keeps for this width.
            writer.Put(static_cast<std::uint8_t>(buttons));
            break;
        case NetworkMessageSize::Size16Bits:
            writer.Put(static_cast<std::uint16_t>(buttons));
            break;
        case NetworkMessageSize::Size32Bits:
            writer.Put(buttons);
            break;
        }
        writer.Put(input.selectedOption());
    }
    return bytes;
}

Parsed<InputBufferMessage> ParseInputBufferMessage(std::span<const std::uint8_t> bytes, const WireOptions& options) {
    using Result = Parsed<InputBufferMessage>;
    Reader reader(bytes);
    Envelope envelope;
    if (auto drop = GetEnvelope(reader, bytes, NetworkMessageType::InputBuffer, envelope)) {
        return Drop<InputBufferMessage>(*drop);
    }
    InputBufferMessage message{envelope.playerIndex, envelope.currentFrame, 0, {}};
    std::int32_t count = 0;
    if (!reader.Get(message.nextExpectedFrame) || !reader.Get(count)) {
        return Drop<InputBufferMessage>(MessageDrop::Truncated);
    }
    if (message.nextExpectedFrame < 0) {
        return Drop<InputBufferMessage>(MessageDrop::FrameOutOfRange);
    }
    // The count is checked against the buffer size before anything is allocated for it.
    if (count < 0 || count > options.maxEntries) {
        return Drop<InputBufferMessage>(MessageDrop::EntryCount);
    }
    const std::size_t entryBytes = InputEntryBytes(options);
    const std::size_t expected = static_cast<std::size_t>(count) * entryBytes;
    // The length must match the count exactly. Once it does, no read in the loop below can fail,
    // which is why their results are not looked at.
    if (reader.remaining() < expected) {
        return Drop<InputBufferMessage>(MessageDrop::Truncated);
    }
    if (reader.remaining() > expected) {
        return Drop<InputBufferMessage>(MessageDrop::TrailingBytes);
    }
    message.inputBuffer.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        std::int64_t frame = 0;
        float horizontal = 0;
        float vertical = 0;
        std::uint32_t buttons = 0;
        std::int8_t option = FrameInput::NullSelectedOption;
        reader.Get(frame);
        // With digital input the axes are not in the message and stay 0; InputFromWire ignores
        // them then.
        if (!options.forceDigitalInput) {
            reader.GetFloat(horizontal);
            reader.GetFloat(vertical);
        }
        switch (options.buttonWidth) {
        case NetworkMessageSize::Size8Bits: {
            std::uint8_t narrow = 0;
            reader.Get(narrow);
            buttons = narrow;
            break;
        }
        case NetworkMessageSize::Size16Bits: {
            std::uint16_t narrow = 0;
            reader.Get(narrow);
            buttons = narrow;
            break;
        }
        case NetworkMessageSize::Size32Bits:
            reader.Get(buttons);
            break;
        }
        reader.Get(option);
        // A repeated frame is refused like a falling one. One bad entry drops the whole message,
        // so no partial list reaches the caller.
        if (frame < 0 || (!message.inputBuffer.empty() && frame <= message.inputBuffer.back().first)) {
            return Drop<InputBufferMessage>(MessageDrop::FrameOutOfRange);
        }
        // Frames rise from a non-negative first one: the difference cannot overflow. A list
        // spanning more frames than a buffer holds could never have been sent.
        if (!message.inputBuffer.empty() && frame - message.inputBuffer.front().first >= options.maxEntries) {
            // Holes are allowed as long as the span fits: with maxEntries 60 and a first frame of
            // 100, frame 159 passes even if frames before it are absent, and 160 is dropped.
            return Drop<InputBufferMessage>(MessageDrop::Gap);
        }
        if (!options.forceDigitalInput && (!IsAxis(horizontal) || !IsAxis(vertical))) {
            return Drop<InputBufferMessage>(MessageDrop::ValueOutOfRange);
        }
        message.inputBuffer.emplace_back(frame, InputFromWire(horizontal, vertical, buttons, option, options));
    }
    return Result{std::move(message), MessageDrop::Empty};
}

// The frame travels twice, in the envelope and at the end of the state. The caller must set both
// to the same value, as the parser refuses a message where they differ.
std::vector<std::uint8_t> Serialize(const SynchronizationMessage& message, const WireOptions& options) {
    std::vector<std::uint8_t> bytes;
    Writer writer(bytes);
    PutEnvelope(writer, NetworkMessageType::Syncronization, message.playerIndex, message.currentFrame);
    PutPlayer(writer, message.state.p1, options.desynchronizationRecovery);
    PutPlayer(writer, message.state.p2, options.desynchronizationRecovery);
    writer.Put(message.state.frame);
    return bytes;
}

Parsed<SynchronizationMessage> ParseSynchronizationMessage(std::span<const std::uint8_t> bytes,
                                                           const WireOptions& options) {
    Reader reader(bytes);
    Envelope envelope;
    if (auto drop = GetEnvelope(reader, bytes, NetworkMessageType::Syncronization, envelope)) {
        return Drop<SynchronizationMessage>(*drop);
    }
    SynchronizationMessage message{envelope.playerIndex, envelope.currentFrame, {}};
    const bool full = options.desynchronizationRecovery;
    // Both players are read whatever the first holds, so that the length is checked whole.
    const bool firstFinite = GetPlayer(reader, message.state.p1, full);
    const bool secondFinite = GetPlayer(reader, message.state.p2, full);
    const bool finite = firstFinite && secondFinite;
    reader.Get(message.state.frame);
    // Length is judged before values: in a truncated message the finiteness result covers fields
    // that never arrived and says nothing.
    if (reader.failed()) {
        return Drop<SynchronizationMessage>(MessageDrop::Truncated);
    }
    if (reader.remaining() > 0) {
        return Drop<SynchronizationMessage>(MessageDrop::TrailingBytes);
    }
    if (!finite) {
        return Drop<SynchronizationMessage>(MessageDrop::ValueOutOfRange);
    }
    if (message.state.frame != message.currentFrame) {
        return Drop<SynchronizationMessage>(MessageDrop::FrameOutOfRange);
    }
    return Parsed<SynchronizationMessage>{std::move(message), MessageDrop::Empty};
}

// The type comes from the message, so this one function writes both the periodic digest and the
// match decision.
std::vector<std::uint8_t> Serialize(const StateDigestMessage& message) {
    std::vector<std::uint8_t> bytes;
    Writer writer(bytes);
    PutEnvelope(writer, message.type, message.playerIndex, message.currentFrame);
    writer.Put(message.digest);
    return bytes;
}

Parsed<StateDigestMessage> ParseStateDigestMessage(std::span<const std::uint8_t> bytes) {
    Reader reader(bytes);
    Envelope envelope;
    if (auto drop = GetEnvelope(reader, bytes, NetworkMessageType::StateDigest, envelope)) {
        return Drop<StateDigestMessage>(*drop);
    }
    // The type is taken from the first byte, which GetEnvelope has found to be one of the two
    // digest types; without it a decision would look like an ordinary digest.
    StateDigestMessage message{envelope.playerIndex, envelope.currentFrame, 0,
                               static_cast<NetworkMessageType>(bytes[0])};
    if (!reader.Get(message.digest)) {
        return Drop<StateDigestMessage>(MessageDrop::Truncated);
    }
    if (reader.remaining() > 0) {
        return Drop<StateDigestMessage>(MessageDrop::TrailingBytes);
    }
    return Parsed<StateDigestMessage>{message, MessageDrop::Empty};
}

// Splits a listing into messages that each carry the total size and their own offset. If a piece
// held 1000 bytes, a listing of 2500 would give offsets 0, 1000 and 2000, the last with 500 bytes.
std::vector<std::vector<std::uint8_t>> SerializeStateReport(std::int32_t playerIndex, std::int64_t frame,
                                                            std::string_view listing) {
    // A longer listing is cut before its size is written, so the total matches what is sent and
    // stays within the limit the parser enforces.
    listing = listing.substr(0, MaxStateReportBytes);
    std::vector<std::vector<std::uint8_t>> pieces;
    std::size_t offset = 0;
    // The body runs at least once: an empty listing still gives one message, with total 0, so the
    // receiver can tell that it came.
    do {
        const std::string_view piece = listing.substr(offset, StateReportPieceBytes);
        // Good for this turn only, since the next emplace_back may move the elements; the
        // reference and its Writer are made anew each time.
        std::vector<std::uint8_t>& bytes = pieces.emplace_back();
        Writer writer(bytes);
        PutEnvelope(writer, NetworkMessageType::StateReport, playerIndex, frame);
        writer.Put(static_cast<std::uint32_t>(listing.size()));
        writer.Put(static_cast<std::uint32_t>(offset));
        // The piece's length is not written: the parser takes whatever follows the offset as the
        // piece.
        bytes.insert(bytes.end(), piece.begin(), piece.end());
        offset += piece.size();
    } while (offset < listing.size());
    return pieces;
}

Parsed<StateReportMessage> ParseStateReportMessage(std::span<const std::uint8_t> bytes) {
    Reader reader(bytes);
    Envelope envelope;
    if (auto drop = GetEnvelope(reader, bytes, NetworkMessageType::StateReport, envelope)) {
        return Drop<StateReportMessage>(*drop);
    }
    StateReportMessage message{envelope.playerIndex, envelope.currentFrame, 0, 0, {}};
    if (!reader.Get(message.total) || !reader.Get(message.offset)) {
        return Drop<StateReportMessage>(MessageDrop::Truncated);
    }
    const std::size_t length = reader.remaining();
    // The sum is made in size_t because it could wrap in 32 bits, where an offset of 0xFFFFFFFF
    // plus 2 gives 1. With total 2500 and offset 2000, a piece of 500 bytes passes and one of 501
    // is dropped.
    if (message.total > MaxStateReportBytes || length > StateReportPieceBytes ||
        std::size_t{message.offset} + length > message.total) {
        return Drop<StateReportMessage>(MessageDrop::Oversize);
    }
    const auto piece = bytes.last(length);
    message.piece.assign(piece.begin(), piece.end());
    return Parsed<StateReportMessage>{std::move(message), MessageDrop::Empty};
}

// A record is a 16-bit length, lowest byte first, and then the message: 21 bytes become a record
// of 23 that starts with 15 00 in hexadecimal. A message that is too long gives nothing rather
// than a cut record.
std::optional<std::vector<std::uint8_t>> WrapSerializedMessage(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > MaxMessageBytes) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> record;
    record.reserve(2 + bytes.size());
    // MaxMessageBytes must stay at or below 65535, or this cast would write a wrong length.
    Writer(record).Put(static_cast<std::uint16_t>(bytes.size()));
    record.insert(record.end(), bytes.begin(), bytes.end());
    return record;
}

// Accepts exactly one whole record: a partial one, or two joined together, gives nothing. The
// result points into the record, which must outlive it. A length of 0 yields an empty span, which
// the parsers then drop as Empty.
std::optional<std::span<const std::uint8_t>> UnwrapSerializedMessage(std::span<const std::uint8_t> record) {
    Reader reader(record);
    std::uint16_t length = 0;
    if (!reader.Get(length) || reader.remaining() != length) {
        return std::nullopt;
    }
    return record.subspan(2);
}

// For reading, not for comparing: FloatText rounds, so neighbouring floats can print alike.
std::string SimplePlayerInformation::ToString() const {
    return "[PlayerInformation | position = (" + FloatText(position[0]) + ", " + FloatText(position[1]) + ", " +
           FloatText(position[2]) + ") | life = " + FloatText(life) + " | gauge = " + FloatText(gauge) + "]";
}

std::string FluxSimpleState::ToString() const {
    return "[FluxSimpleState | p1 = " + p1.ToString() + " | p2 = " + p2.ToString() +
           " | frame = " + std::to_string(frame) + "]";
}

} // namespace Korvo3D
