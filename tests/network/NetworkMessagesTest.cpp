/*
 * Checks the byte layout of the network messages, what survives a round trip and why bad bytes are
 * dropped. Messages are serialized and parsed with the same WireOptions, which decide button
 * width, whether axes travel and how much synchronization data is sent. The malformed cases mostly
 * patch one field of a good message at a fixed offset, so a change of layout means changing those
 * offsets too. Parsers return either a message or a drop reason, and the tests compare the exact
 * reason.
 */
#include "network/NetworkMessages.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;
using Bytes = std::vector<std::uint8_t>;

// Sends axes as well as buttons. An entry then takes 19 bytes: 8 for the frame, 4 for each of two
// axes, 2 for the buttons and 1 for the selected option.
WireOptions Analog16() {
    WireOptions options;
    options.forceDigitalInput = false;
    options.buttonWidth = NetworkMessageSize::Size16Bits;
    return options;
}

// Player 2, current frame 40, acknowledged frame 37. The entries skip frame 42 on purpose: frames
// must rise but need not be consecutive.
InputBufferMessage ThreeInputs() {
    const auto punch = NetworkButtonPress::Forward | NetworkButtonPress::Button2;
    return InputBufferMessage{2,
                              40,
                              37,
                              {{41, FrameInput(Fix64(1), Fix64(0), punch, FrameInput::NullSelectedOption)},
                               {43, FrameInput(Fix64(-1), Fix64(1), NetworkButtonPress::Button12, 3)},
                               {44, FrameInput()}}};
}

TEST(NetworkMessagesTest, InputMessagesKeepTheirLayoutAndComeBackEqual) {
    struct Case {
        const char* name;
        WireOptions options;
        std::size_t entryBytes;
    };
    WireOptions digital8;
    digital8.buttonWidth = NetworkMessageSize::Size8Bits;
    WireOptions analog32 = Analog16();
    analog32.buttonWidth = NetworkMessageSize::Size32Bits;
    // Digital entries carry no axes, which saves 8 bytes: 21 becomes 13 with 32-bit buttons. With
    // 8-bit buttons, 8 + 1 + 1 gives 10.
    for (const Case& c : {Case{"analog 16", Analog16(), 19}, Case{"analog 32", analog32, 21},
                          Case{"digital 8", digital8, 10}, Case{"digital 32", WireOptions{}, 13}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InputEntryBytes(c.options), c.entryBytes);
        const InputBufferMessage empty{1, 0, 0, {}};
        // The header is 1 byte of type, 4 of player, 8 of frame, 8 of acknowledgement and 4 of
        // count, 25 in all.
        EXPECT_EQ(Serialize(empty, c.options).size(), 25u);

        InputBufferMessage message = ThreeInputs();
        // The options may drop buttons or change axes, so the inputs are first reduced to what can
        // be sent; otherwise the parsed message would not compare equal.
        for (auto& [frame, input] : message.inputBuffer) {
            input = WireInput(input, c.options);
        }
        const Bytes bytes = Serialize(message, c.options);
        EXPECT_EQ(bytes.size(), 25 + 3 * c.entryBytes);
        const auto parsed = ParseInputBufferMessage(bytes, c.options);
        ASSERT_TRUE(parsed) << MessageDropName(parsed.drop);
        EXPECT_EQ(*parsed.message, message);
    }
}

TEST(NetworkMessagesTest, EnvelopeIsLittleEndianWithoutPadding) {
    // Eight different byte values in the frame number make a wrong byte order visible: 08 has to
    // come first.
    const Bytes bytes = Serialize(InputBufferMessage{2, 0x0102030405060708, 0x11, {}}, WireOptions{});
    const Bytes expected{0, 2, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
}

TEST(NetworkMessagesTest, WireInputIsWhatTheRemoteSees) {
    // A Start press does not fit 16 bits; an axis of 0.1 passes through single precision; with
    // digital input the axes come from the direction buttons, so the remote fighter moves.
    const FrameInput start(NetworkButtonPress::Start | NetworkButtonPress::Button1, -128);
    EXPECT_EQ(WireInput(start, Analog16()).buttons(), NetworkButtonPress::Button1);

    // The raw value is 0.1 times 2^32, rounded up from 429496729.6.
    const Fix64 tenth = Fix64::FromRaw(429496730);
    const FrameInput analog(tenth, Fix64(0), NetworkButtonPress::None, -128);
    const FrameInput sent = WireInput(analog, Analog16());
    // Makes sure the value really changes in single precision; if it did not, the comparison after
    // it would prove nothing.
    EXPECT_NE(sent.horizontalAxisRaw(), tenth);
    EXPECT_EQ(sent.horizontalAxisRaw(), Fix64::FromFloat(tenth.AsFloat()));
    const auto parsed =
        ParseInputBufferMessage(Serialize(InputBufferMessage{1, 0, 0, {{0, analog}}}, Analog16()), Analog16());
    ASSERT_TRUE(parsed);
    // The message was built from the unconverted input, so WireInput on the sending side predicts
    // exactly what the receiver parses.
    EXPECT_EQ(parsed.message->inputBuffer[0].second, sent);

    const FrameInput forward(NetworkButtonPress::Forward, -128);
    const auto digital =
        ParseInputBufferMessage(Serialize(InputBufferMessage{1, 0, 0, {{5, forward}}}, WireOptions{}), WireOptions{});
    ASSERT_TRUE(digital);
    EXPECT_EQ(digital.message->inputBuffer[0].second.horizontalAxisRaw(), Fix64(1));
    EXPECT_EQ(digital.message->inputBuffer[0].second, WireInput(forward, WireOptions{}));
}

TEST(NetworkMessagesTest, SynchronizationMessagesInBothForms) {
    SynchronizationMessage message{1, 90, {{0.75f, 0.25f, {1.5f, 0, -2}}, {0.5f, 1, {-1.5f, 0, 2}}, 90}};
    WireOptions recovery;
    recovery.desynchronizationRecovery = true;
    const auto full = ParseSynchronizationMessage(Serialize(message, recovery), recovery);
    // With recovery: 1 type, 4 player, 8 frame, five floats for each of two players (40), and a
    // second frame number of 8, which makes 61. The short form keeps one float per player: 13 + 8
    // + 8 = 29.
    EXPECT_EQ(Serialize(message, recovery).size(), 61u);
    ASSERT_TRUE(full);
    EXPECT_EQ(*full.message, message);

    const Bytes shortForm = Serialize(message, WireOptions{});
    EXPECT_EQ(shortForm.size(), 29u);
    const auto parsed = ParseSynchronizationMessage(shortForm, WireOptions{});
    ASSERT_TRUE(parsed);
    // What the short form leaves out comes back as zero, not as the sender's value.
    SynchronizationMessage lives{1, 90, {{0.75f, 0, {}}, {0.5f, 0, {}}, 90}};
    EXPECT_EQ(*parsed.message, lives);
}

TEST(NetworkMessagesTest, SerializedRecordCarriesItsLength) {
    const Bytes message = Serialize(ThreeInputs(), Analog16());
    const auto record = WrapSerializedMessage(message);
    ASSERT_TRUE(record);
    // The two extra bytes hold the length.
    EXPECT_EQ(record->size(), message.size() + 2);
    const auto inner = UnwrapSerializedMessage(*record);
    ASSERT_TRUE(inner);
    EXPECT_EQ(Bytes(inner->begin(), inner->end()), message);

    // One byte over the limit is refused when wrapping, before anything could be sent.
    EXPECT_FALSE(WrapSerializedMessage(Bytes(MaxMessageBytes + 1)));
    Bytes cut = *record;
    // The stored length now promises one byte more than is there.
    cut.pop_back();
    EXPECT_FALSE(UnwrapSerializedMessage(cut));
    EXPECT_FALSE(UnwrapSerializedMessage(Bytes{1}));
    // A length of 0 is a valid record with an empty message, unlike the single byte above, which
    // is too short to hold a length.
    EXPECT_EQ(UnwrapSerializedMessage(Bytes{0, 0})->size(), 0u);
}

// Overwrites the little-endian value at the offset.
template <class T> Bytes With(Bytes bytes, std::size_t offset, T value) {
    // Bytes is a copy, so the good message stays intact for the next case. The value is made
    // unsigned before shifting, which gives its two's complement bytes: a 32-bit -5 is written as
    // FB FF FF FF. The offset plus the size of T must lie within the message.
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(static_cast<std::make_unsigned_t<T>>(value) >> (8 * i));
    }
    return bytes;
}

TEST(NetworkMessagesTest, MalformedMessagesAreDroppedWithTheirReason) {
    const WireOptions options = Analog16();
    const Bytes good = Serialize(ThreeInputs(), options);
    // Offsets for the 16-bit analog form: the count follows 1 + 4 + 8 + 8 bytes, and the second
    // entry starts at 25 + 19 = 44.
    constexpr std::size_t Count = 21;
    constexpr std::size_t FirstEntry = 25;
    constexpr std::size_t SecondEntry = FirstEntry + 19;
    Bytes trailing = good;
    trailing.push_back(0);
    Bytes nanAxis = good;
    std::uint32_t nan = 0x7FC00000;
    // The first axis follows the 8-byte frame number of its entry. NaN compares false with any
    // bound, so a plain check for too small or too large would let it pass.
    std::memcpy(&nanAxis[FirstEntry + 8], &nan, 4);
    struct Case {
        const char* name;
        Bytes bytes;
        MessageDrop drop;
    };
    // Some rows break two rules and so pin the order of the checks. A count of 31 exceeds both the
    // buffer limit and the bytes present, and EntryCount must win; a count of 4 is within the
    // limit and fails as Truncated. The zero-filled oversize message also names player 0, yet its
    // size is reported. Repeating frame 41 shows that equal frames are refused, not just falling
    // ones.
    const Case cases[] = {
        {"empty", {}, MessageDrop::Empty},
        {"seed message", {1, 1, 0, 0, 0}, MessageDrop::UnknownType},
        {"unknown type", {200}, MessageDrop::UnknownType},
        {"synchronization", Serialize(SynchronizationMessage{1, 0, {}}, options), MessageDrop::WrongType},
        {"cut in the envelope", Bytes(good.begin(), good.begin() + 9), MessageDrop::Truncated},
        {"cut in an entry", Bytes(good.begin(), good.end() - 1), MessageDrop::Truncated},
        {"trailing byte", trailing, MessageDrop::TrailingBytes},
        {"oversize", With(Bytes(MaxMessageBytes + 1), 0, std::uint8_t{0}), MessageDrop::Oversize},
        {"player 0", With(good, 1, std::int32_t{0}), MessageDrop::PlayerIndex},
        {"player 3", With(good, 1, std::int32_t{3}), MessageDrop::PlayerIndex},
        {"lowest player", With(good, 1, std::numeric_limits<std::int32_t>::min()), MessageDrop::PlayerIndex},
        {"negative frame", With(good, 5, std::int64_t{-1}), MessageDrop::FrameOutOfRange},
        {"negative acknowledgement", With(good, 13, std::int64_t{-5}), MessageDrop::FrameOutOfRange},
        {"negative count", With(good, Count, std::int32_t{-1}), MessageDrop::EntryCount},
        {"count of 2^31 - 1", With(good, Count, std::numeric_limits<std::int32_t>::max()), MessageDrop::EntryCount},
        {"count past the buffer", With(good, Count, std::int32_t{31}), MessageDrop::EntryCount},
        {"count past the bytes", With(good, Count, std::int32_t{4}), MessageDrop::Truncated},
        {"negative entry frame", With(good, FirstEntry, std::int64_t{-3}), MessageDrop::FrameOutOfRange},
        {"frames not rising", With(good, SecondEntry, std::int64_t{41}), MessageDrop::FrameOutOfRange},
        {"gap of 2^62", With(good, SecondEntry, std::int64_t{1} << 62), MessageDrop::Gap},
        {"gap past the buffer", With(good, SecondEntry, std::int64_t{41 + 30}), MessageDrop::Gap},
        {"axis beyond one", With(good, FirstEntry + 8, std::bit_cast<std::uint32_t>(1.5f)),
         MessageDrop::ValueOutOfRange},
        {"axis not a number", nanAxis, MessageDrop::ValueOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = ParseInputBufferMessage(c.bytes, options);
        EXPECT_FALSE(parsed);
        EXPECT_EQ(parsed.drop, c.drop) << MessageDropName(parsed.drop);
    }
}

TEST(NetworkMessagesTest, MalformedSynchronizationMessagesAreDropped) {
    const WireOptions options;
    const Bytes good = Serialize(SynchronizationMessage{2, 60, {{1, 0, {}}, {1, 0, {}}, 60}}, options);
    Bytes trailing = good;
    trailing.push_back(0);
    struct Case {
        const char* name;
        Bytes bytes;
        MessageDrop drop;
    };
    // The first life value sits at byte 13, right after type, player and frame, and the second
    // frame number at 21. Frame 61 is in range by itself but is refused because the message says
    // 60.
    const Case cases[] = {
        {"input message", Serialize(InputBufferMessage{1, 0, 0, {}}, options), MessageDrop::WrongType},
        {"cut", Bytes(good.begin(), good.end() - 1), MessageDrop::Truncated},
        {"trailing byte", trailing, MessageDrop::TrailingBytes},
        {"player 7", With(good, 1, std::int32_t{7}), MessageDrop::PlayerIndex},
        {"life infinite", With(good, 13, std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity())),
         MessageDrop::ValueOutOfRange},
        {"frames disagree", With(good, 21, std::int64_t{61}), MessageDrop::FrameOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = ParseSynchronizationMessage(c.bytes, options);
        EXPECT_FALSE(parsed);
        EXPECT_EQ(parsed.drop, c.drop) << MessageDropName(parsed.drop);
    }
}

// A listing goes in pieces that put it back together in order, cut to the bound.
TEST(NetworkMessagesTest, StateReportsComeInPiecesWithinTheirBound) {
    // Two full pieces and a rest of 5 bytes, so the last piece is shorter than the others.
    const std::string listing(StateReportPieceBytes * 2 + 5, 'x');
    const auto pieces = SerializeStateReport(1, 90, listing);
    ASSERT_EQ(pieces.size(), 3u);
    std::string rebuilt;
    for (const Bytes& piece : pieces) {
        const auto parsed = ParseStateReportMessage(piece);
        ASSERT_TRUE(parsed) << MessageDropName(parsed.drop);
        EXPECT_EQ(parsed.message->currentFrame, 90);
        EXPECT_EQ(parsed.message->total, listing.size());
        // The offset must equal the length gathered so far, which rules out gaps, overlaps and a
        // wrong order.
        EXPECT_EQ(parsed.message->offset, rebuilt.size());
        rebuilt += parsed.message->piece;
    }
    EXPECT_EQ(rebuilt, listing);

    const auto cut = SerializeStateReport(2, 90, std::string(MaxStateReportBytes + 100, 'y'));
    // The 100 bytes over the bound make no further piece, and the total sent is the reduced one.
    EXPECT_EQ(cut.size(), MaxStateReportBytes / StateReportPieceBytes);
    EXPECT_EQ(ParseStateReportMessage(cut.front()).message->total, MaxStateReportBytes);
    // An empty listing still makes one message, not zero.
    EXPECT_EQ(SerializeStateReport(2, 90, "").size(), 1u);
}

TEST(NetworkMessagesTest, MalformedStateReportsAreDropped) {
    const Bytes good = SerializeStateReport(2, 60, "abc").front();
    Bytes longPiece = good;
    longPiece.insert(longPiece.end(), StateReportPieceBytes, 'z');
    struct Case {
        const char* name;
        Bytes bytes;
        MessageDrop drop;
    };
    // The total is at byte 13, the offset at 17 and the text starts at 21. Offset 1 plus 3 bytes
    // ends at 4, past the total of 3. Offset 2^32 - 1 plus 3 would wrap to 2 in 32 bits and seem
    // to fit, so the check must not overflow. The long piece gets the largest total, which leaves
    // its own length as the only thing wrong.
    const Case cases[] = {
        {"cut inside the offset", Bytes(good.begin(), good.begin() + 20), MessageDrop::Truncated},
        {"a total beyond the bound", With(good, 13, std::uint32_t{MaxStateReportBytes + 1}), MessageDrop::Oversize},
        {"a piece past its total", With(good, 17, std::uint32_t{1}), MessageDrop::Oversize},
        {"an offset of 2^32 - 1", With(good, 17, std::numeric_limits<std::uint32_t>::max()), MessageDrop::Oversize},
        {"a piece longer than a piece may be", With(longPiece, 13, std::uint32_t{MaxStateReportBytes}),
         MessageDrop::Oversize},
        {"player 0", With(good, 1, std::int32_t{0}), MessageDrop::PlayerIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = ParseStateReportMessage(c.bytes);
        EXPECT_FALSE(parsed);
        EXPECT_EQ(parsed.drop, c.drop) << MessageDropName(parsed.drop);
    }
}

} // namespace
} // namespace Korvo3D
