#pragma once

// The two game messages two devices exchange, and their byte layout: little-endian, no padding,
// no version. The layout depends on options both devices must share (WireOptions); nothing in a
// message says which variant was used.

#include "definitions/NetworkEnums.h"
#include "engine/history/FrameInput.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Korvo3D {

enum class NetworkMessageType : std::uint8_t {
    InputBuffer = 0,
    RandomSeedSynchronization = 1, // never sent; ignored on receipt
    RandomSeedSynchronized = 2,    // never sent; ignored on receipt
    Syncronization = 3,
    // The digest of the whole simulated state after a confirmed frame.
    StateDigest = 4,
    // The frame on which the match was decided, confirmed, and the digest of the state after it.
    MatchDecided = 5,
    // A piece of the listing of the sender's state after a frame whose digests differ.
    StateReport = 6,
};

// Why a received message was dropped. Every drop changes nothing but its counter.
enum class MessageDrop : std::uint8_t {
    Empty,
    UnknownType,     // a type byte of no message we read (1 and 2 among them)
    WrongType,       // parsed as one message but holds another
    Truncated,       // ends inside a field
    TrailingBytes,   // bytes left after the last field
    Oversize,        // longer than a message may be
    PlayerIndex,     // a sender outside 1-2
    WrongSender,     // a sender other than the remote player
    EntryCount,      // a negative count, or more entries than a buffer holds
    FrameOutOfRange, // a negative frame, or frames that do not rise
    Gap,             // frames further apart than a buffer holds
    ValueOutOfRange, // an axis outside -1..1, a digest value that is not a finite number
    Stale,           // only frames the receiver has confirmed already
};
inline constexpr std::size_t MessageDropCount = 13;
std::string_view MessageDropName(MessageDrop drop);

// What decides a message's layout, and how much a receiver accepts.
struct WireOptions {
    bool forceDigitalInput = true;
    NetworkMessageSize buttonWidth = NetworkMessageSize::Size32Bits;
    bool desynchronizationRecovery = false;
    // The most entries an input message may hold, and the furthest two of its consecutive
    // frames may lie apart: an input buffer's size.
    std::int32_t maxEntries = 30;
};

// The largest message: its length goes on the wire in 16 bits.
inline constexpr std::size_t MaxMessageBytes = 0xFFFF;
inline constexpr std::size_t EnvelopeBytes = 13;

// The input as the remote device will see it: the buttons cut to the wire's width, the axes
// through single precision (or, with digital input only, made from the direction buttons).
// Local input goes through it too, so that both devices simulate the same values.
FrameInput WireInput(const FrameInput& input, const WireOptions& options);
// Bytes of one input entry in this layout.
std::size_t InputEntryBytes(const WireOptions& options);

using FrameInputPair = std::pair<std::int64_t, FrameInput>;

struct InputBufferMessage {
    std::int32_t playerIndex = 0;
    std::int64_t currentFrame = 0; // the first frame still held in the sender's buffer
    std::int64_t nextExpectedFrame = 0;
    std::vector<FrameInputPair> inputBuffer;
    friend bool operator==(const InputBufferMessage&, const InputBufferMessage&) = default;
};

// A small digest of a frame's state: each player's life, gauge and position.
struct SimplePlayerInformation {
    float life = 0;
    float gauge = 0;
    std::array<float, 3> position{};
    friend bool operator==(const SimplePlayerInformation&, const SimplePlayerInformation&) = default;
    std::string ToString() const;
};

struct FluxSimpleState {
    SimplePlayerInformation p1;
    SimplePlayerInformation p2;
    std::int64_t frame = 0;
    friend bool operator==(const FluxSimpleState&, const FluxSimpleState&) = default;
    std::string ToString() const;
};

struct SynchronizationMessage {
    std::int32_t playerIndex = 0;
    std::int64_t currentFrame = 0; // the frame of the digest
    FluxSimpleState state;
    friend bool operator==(const SynchronizationMessage&, const SynchronizationMessage&) = default;
};

struct StateDigestMessage {
    std::int32_t playerIndex = 0;
    std::int64_t currentFrame = 0; // the confirmed frame whose resulting state is digested
    std::uint64_t digest = 0;
    // StateDigest, or MatchDecided when the frame is the one that decided the match.
    NetworkMessageType type = NetworkMessageType::StateDigest;
    friend bool operator==(const StateDigestMessage&, const StateDigestMessage&) = default;
};

// The largest state listing a desync report takes from the other side; a longer one is cut.
inline constexpr std::size_t MaxStateReportBytes = 1 << 20;
// The most listing bytes one piece carries.
inline constexpr std::size_t StateReportPieceBytes = 16 * 1024;

// One piece of a state listing (StateListing): `total` bytes in all, this piece's from `offset`.
struct StateReportMessage {
    std::int32_t playerIndex = 0;
    std::int64_t currentFrame = 0; // the frame whose resulting state is listed
    std::uint32_t total = 0;
    std::uint32_t offset = 0;
    std::string piece;
    friend bool operator==(const StateReportMessage&, const StateReportMessage&) = default;
};

template <class Message> struct Parsed {
    std::optional<Message> message;
    MessageDrop drop = MessageDrop::Empty; // meaningful only without a message
    explicit operator bool() const { return message.has_value(); }
};

std::vector<std::uint8_t> Serialize(const InputBufferMessage& message, const WireOptions& options);
std::vector<std::uint8_t> Serialize(const SynchronizationMessage& message, const WireOptions& options);
// Never throw: a message that is not exactly a well-formed one of the kind comes back as a drop.
Parsed<InputBufferMessage> ParseInputBufferMessage(std::span<const std::uint8_t> bytes, const WireOptions& options);
Parsed<SynchronizationMessage> ParseSynchronizationMessage(std::span<const std::uint8_t> bytes,
                                                           const WireOptions& options);

std::vector<std::uint8_t> Serialize(const StateDigestMessage& message);
// Either kind of digest (StateDigest or MatchDecided).
Parsed<StateDigestMessage> ParseStateDigestMessage(std::span<const std::uint8_t> bytes);
// The pieces of a listing, cut to MaxStateReportBytes.
std::vector<std::vector<std::uint8_t>> SerializeStateReport(std::int32_t playerIndex, std::int64_t frame,
                                                            std::string_view listing);
// A piece must lie within its total, the total within MaxStateReportBytes.
Parsed<StateReportMessage> ParseStateReportMessage(std::span<const std::uint8_t> bytes);

// The transport record around a message: a 16-bit length, then the bytes. None for a message
// too long for its length field (it is never cut short).
std::optional<std::vector<std::uint8_t>> WrapSerializedMessage(std::span<const std::uint8_t> bytes);
// The message inside a record; none when the length does not match the record.
std::optional<std::span<const std::uint8_t>> UnwrapSerializedMessage(std::span<const std::uint8_t> record);

} // namespace Korvo3D
