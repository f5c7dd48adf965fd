// A message as it arrives from a peer. The first byte picks the layout (axes or not, the button
// width, the digest's form, the buffer size); the rest is read as each message and as a
// transport record. A message that parses must write back to bytes that parse to the same
// message, and a refused one must say why.

#include "FuzzSupport.h"

#include "network/NetworkMessages.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using namespace Korvo3D;

WireOptions OptionsFrom(std::uint8_t byte) {
    WireOptions options;
    options.forceDigitalInput = (byte & 1) != 0;
    options.buttonWidth = static_cast<NetworkMessageSize>((byte >> 1) % 3);
    options.desynchronizationRecovery = (byte & 8) != 0;
    options.maxEntries = (byte & 16) != 0 ? 30 : 1 + (byte >> 5);
    return options;
}

template <class Parsed, class Reparse> void Check(const Parsed& parsed, Reparse reparse) {
    if (!parsed) {
        if (MessageDropName(parsed.drop) == "unknown") {
            Fuzz::Broken("a message was dropped for no known reason");
        }
        return;
    }
    const auto again = reparse(*parsed.message);
    if (!again || !(*again.message == *parsed.message)) {
        Fuzz::Broken("a message written and read again changes");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const WireOptions options = OptionsFrom(data[0]);
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    Check(ParseInputBufferMessage(bytes, options),
          [&](const InputBufferMessage& m) { return ParseInputBufferMessage(Serialize(m, options), options); });
    Check(ParseSynchronizationMessage(bytes, options),
          [&](const SynchronizationMessage& m) { return ParseSynchronizationMessage(Serialize(m, options), options); });
    Check(ParseStateDigestMessage(bytes),
          [&](const StateDigestMessage& m) { return ParseStateDigestMessage(Serialize(m)); });
    // A piece that is a whole listing writes back as it was read; any other only parses.
    const auto report = ParseStateReportMessage(bytes);
    const bool whole = report && report.message->offset == 0 && report.message->total == report.message->piece.size();
    Check(whole ? report : decltype(report){}, [&](const StateReportMessage& m) {
        return ParseStateReportMessage(SerializeStateReport(m.playerIndex, m.currentFrame, m.piece).front());
    });
    if (const auto inner = UnwrapSerializedMessage(bytes); inner && inner->size() + 2 != bytes.size()) {
        Fuzz::Broken("a record's message is not the rest of the record");
    }
    return 0;
}
