#include "app/NetworkMatch.h"

#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "input/DummyInputController.h"
#include "network/NetworkFluxCapacitor.h"
#include "util/Fnv1a.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace Korvo3D {

namespace {

std::uint64_t OptionsDigest(const FluxMatchSetup& setup, const NetworkMatchOptions& options, const GlobalInfo& config) {
    const NetworkOptions& network = *config.networkOptions;
    const std::string text =
        setup.player1Character + "|" + setup.player2Character + "|" + setup.stage + "|" + std::to_string(setup.seed) +
        "|" + std::to_string(setup.rounds) + "|" + std::to_string(setup.roundTimer.RawValue()) + "|" +
        OpponentKindsText(options.match.opponents) + "|" + DifficultyLevelsText(options.match.difficulty) + "|" +
        options.match.script + "|" + std::to_string(options.frames) + "|" +
        std::to_string(config.inputOptions->forceDigitalInput) + "|" +
        std::to_string(static_cast<int>(network.networkMessageSize)) + "|" + std::to_string(network.maxBufferSize) +
        "|" + options.password;
    return Fnv1a::Hash(text);
}

std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::int64_t Percentile(std::vector<std::int64_t> values, int percent) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t index = (values.size() - 1) * static_cast<std::size_t>(percent) / 100;
    return values[index];
}

} // namespace

NetworkMatch::~NetworkMatch() = default;

NetworkMatch::CreateResult NetworkMatch::Create(NetworkMatchOptions options, PacketTransport& transport,
                                                const std::function<std::int64_t()>& clockMs) {
    if (options.frames < NetworkFluxCapacitor::DigestInterval ||
        options.frames % NetworkFluxCapacitor::DigestInterval != 0) {
        return {nullptr,
                {"the match length of " + std::to_string(options.frames) + " frames must be a multiple of " +
                 std::to_string(NetworkFluxCapacitor::DigestInterval)}};
    }
    std::unique_ptr<NetworkMatch> made(new NetworkMatch());
    made->_frames = options.frames;
    NetworkMatch& self = *made;
    options.match.frameCap = HeadlessMatchOptions::MaxFrameCap;
    const NetworkMatchOptions settings = options;
    options.match.prepareHub = [&self, &transport, &clockMs, settings](SceneObject& hubObject,
                                                                       const FluxMatchSetup& setup) {
        GlobalInfo& config = *Korvo::config;
        config.networkOptions->allowRollBacks = true;
        const SessionIdentity identity{setup.contentHash, OptionsDigest(setup, settings, config)};
        const bool host = settings.role == NetworkState::Server;
        auto& session = hubObject.AddComponent<PeerSession>(transport, settings.role, identity, settings.faults,
                                                            settings.faultSeed + (host ? 0 : 1));
        self._session = &session;
        const auto started = std::chrono::steady_clock::now();
        // Connected once the peer's hello is here and ours has left.
        while ((!session.connected() || !session.flushed()) && session.disconnectReason() == DisconnectReason::None) {
            session.Poll(clockMs());
            const auto waited = std::chrono::steady_clock::now() - started;
            if (std::chrono::duration_cast<std::chrono::milliseconds>(waited).count() > settings.connectTimeoutMs) {
                return std::vector<std::string>{"no peer answered within " +
                                                std::to_string(settings.connectTimeoutMs / 1000) + " s"};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!session.connected()) {
            return std::vector<std::string>{"the peer refused the match: " +
                                            std::string(DisconnectReasonName(session.disconnectReason()))};
        }
        const int local = host ? 1 : 2;
        const int remote = 3 - local;
        auto& dummy = hubObject.AddComponent<DummyInputController>();
        dummy.Initialize(remote == 1 ? config.player1_Inputs : config.player2_Inputs);
        dummy.SetPlayer(remote);
        Korvo::lanMultiplayerAPI = &session;
        Korvo::SetMultiplayerMode(Korvo::MultiplayerMode::Lan);
        Korvo::isNetworkAddonInstalled = true;
        Korvo::localPlayerController = local == 1 ? Korvo::p1Controller : Korvo::p2Controller;
        Korvo::remotePlayerController = &dummy;
        auto loop =
            std::make_unique<NetworkFluxCapacitor>(session, Korvo::currentFrame, config.networkOptions->maxBufferSize);
        loop->reportDirectory = settings.reportDirectory;
        Korvo::fluxCapacitor = std::move(loop);
        return std::vector<std::string>{};
    };
    HeadlessMatch::CreateResult built = HeadlessMatch::Create(std::move(options.match));
    if (!built.match) {
        return {nullptr, std::move(built.errors)};
    }
    made->_match = std::move(built.match);
    return {std::move(made), {}};
}

NetworkFluxCapacitor& NetworkMatch::frameLoop() const {
    return static_cast<NetworkFluxCapacitor&>(*Korvo::fluxCapacitor);
}

bool NetworkMatch::Step(std::int64_t nowMs) {
    if (_over) {
        return false;
    }
    _session->Poll(nowMs);
    NetworkFluxCapacitor& loop = frameLoop();
    if (!_session->connected()) {
        // What arrived before the end still counts: the peer's last digest names the frame.
        loop.ProcessReceivedNetworkMessages();
        // A peer that stopped on a mismatch sent its digest first: play on the inputs both
        // sides confirmed up to that frame, so this side names the same frame.
        for (int step = 0; step < 10 * Korvo::fps && loop.AwaitsOwnDigest() && !loop.desynchronization(); ++step) {
            if (!_match->Step()) {
                break;
            }
        }
        _over = true;
        return false;
    }
    if (!finalDigest()) {
        if (!_match->Step()) {
            _over = true;
            return false;
        }
        return true;
    }
    // Played out: the peer may still need our input up to the last frame. Once its digest of
    // the last frame has matched ours and everything we sent has left, both sides are done.
    loop.ProcessReceivedNetworkMessages();
    if (_lingerStartMs < 0) {
        _lingerStartMs = nowMs;
    }
    if ((loop.lastAgreedFrame() >= _frames && _session->flushed()) || nowMs - _lingerStartMs > _session->timeoutMs) {
        _session->Disconnect(DisconnectReason::Left);
        _over = true;
        return false;
    }
    loop.CheckOutgoingNetworkMessages(Korvo::currentFrame);
    return true;
}

std::optional<std::uint64_t> NetworkMatch::finalDigest() const {
    return frameLoop().ConfirmedDigest(_frames);
}

DisconnectReason NetworkMatch::disconnectReason() const {
    return _session->disconnectReason();
}

std::string NetworkMatch::FinalLine() const {
    if (const auto digest = finalDigest()) {
        return "result: network match, frames " + std::to_string(_frames) + ", digest " + Hex(*digest);
    }
    if (const auto& desync = frameLoop().desynchronization()) {
        return "result: desynchronized after frame " + std::to_string(desync->frame);
    }
    return "result: network match ended before frame " + std::to_string(_frames) + ": " +
           std::string(DisconnectReasonName(_session->disconnectReason()));
}

std::string NetworkMatch::StatisticsText(std::int64_t elapsedMs) const {
    const NetworkFluxCapacitor& loop = frameLoop();
    const auto& stats = loop.statistics();
    const auto& traffic = _session->traffic();
    const double seconds = std::max<std::int64_t>(1, elapsedMs) / 1000.0;
    std::string text = "round trip " + std::to_string(_session->GetLastPing()) + " ms, frame delay " +
                       std::to_string(stats.frameDelay) + ", rollbacks " + std::to_string(stats.rollbacks) + " (" +
                       std::to_string(stats.rollbacks / seconds) + "/s), depth median " +
                       std::to_string(Percentile(stats.rollbackDepths, 50)) + " p99 " +
                       std::to_string(Percentile(stats.rollbackDepths, 99)) + ", failed rollbacks " +
                       std::to_string(stats.failedRollbacks) + "\nsent " + std::to_string(traffic.messagesSent) +
                       " messages, " + std::to_string(static_cast<std::int64_t>(traffic.bytesSent / seconds)) +
                       " B/s; received " + std::to_string(traffic.messagesReceived) + " messages, " +
                       std::to_string(static_cast<std::int64_t>(traffic.bytesReceived / seconds)) + " B/s; dropped " +
                       std::to_string(stats.dropped());
    for (std::size_t i = 0; i < stats.drops.size(); ++i) {
        if (stats.drops[i] > 0) {
            text +=
                ", " + std::string(MessageDropName(static_cast<MessageDrop>(i))) + " " + std::to_string(stats.drops[i]);
        }
    }
    return text;
}

} // namespace Korvo3D
