/*
 * Hosts or joins an ENet match and plays one side of it. A setup is polled until the peer is
 * there, and its transport then goes to NetworkMatch::Create. That builds a headless match whose
 * hub object gets a peer session, a dummy controller for the remote player and a network frame
 * loop, after waiting for the hello. Each Step polls the session, then plays on or waits for the
 * peer to agree on the end. The frame loop lives in Korvo::fluxCapacitor, so Step and the result
 * methods all read their state from there.
 */
#include "app/NetworkMatch.h"

#include "app/MatchEventLog.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "host/enet/EnetDatagramSocket.h"
#include "host/enet/EnetTransport.h"
#include "input/DummyInputController.h"
#include "network/HeldTransport.h"
#include "network/LanDiscovery.h"
#include "network/NetworkFluxCapacitor.h"
#include "util/Fnv1a.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace Korvo3D {

namespace {

// Joins the settings both sides must share with "|" between them, so that seed 12 with rounds 3
// ("12|3") differs from seed 1 with rounds 23 ("1|23"). Role, link faults and timeouts stay out,
// as the two sides may differ in them. Needs config's networkOptions and inputOptions to be set.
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

} // namespace

NetworkMatchSetup::NetworkMatchSetup() = default;
// Defined here because the header only declares the types behind the unique_ptr members, and
// deleting them needs their full definitions.
NetworkMatchSetup::~NetworkMatchSetup() = default;

NetworkMatchSetup::Opened NetworkMatchSetup::Over(EnetTransport::Opened opened) {
    if (!opened.transport) {
        return {nullptr, opened.error};
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<NetworkMatchSetup> made(new NetworkMatchSetup());
    made->_enet = std::move(opened.transport);
    // Built on _enet, which is declared first and so is destroyed after it.
    made->_held = std::make_unique<HeldTransport>(*made->_enet);
    return {std::move(made), {}};
}

NetworkMatchSetup::Opened NetworkMatchSetup::Host(const std::string& address, std::uint16_t port,
                                                  std::optional<Announcing> announce) {
    Opened made = Over(EnetTransport::Host(address, port));
    if (!made.setup || !announce) {
        return made;
    }
    auto socket = EnetDatagramSocket::Open("0.0.0.0", 0, true);
    if (!socket.socket) {
        // Without its announcement the match is not hosted at all: returning drops `made` and the
        // transport in it.
        return {nullptr, "cannot announce the match: " + socket.error};
    }
    NetworkMatchSetup& setup = *made.setup;
    setup._socket = std::move(socket.socket);
    // Announces the port really bound, since the `port` argument may be 0.
    setup._announcer = std::make_unique<LanAnnouncer>(*setup._socket, announce->broadcastAddress,
                                                      announce->discoveryPort, setup.port());
    return made;
}

NetworkMatchSetup::Opened NetworkMatchSetup::Join(const std::string& address, std::uint16_t port) {
    return Over(EnetTransport::Join(address, port));
}

void NetworkMatchSetup::Poll(std::int64_t nowMs) {
    _held->Hold();
    // A match with its peer is full: no one else needs to hear of it.
    if (_announcer && !_enet->HasPeer()) {
        _announcer->Poll(nowMs);
    }
}

bool NetworkMatchSetup::peerArrived() const {
    return _enet->HasPeer();
}

std::uint16_t NetworkMatchSetup::port() const {
    return _enet->port();
}

// Gives the holding wrapper, not the bare ENet transport, so that what Poll kept before the match
// still reaches it. The setup keeps ownership and has to outlive the match played over it.
PacketTransport& NetworkMatchSetup::transport() {
    return *_held;
}

void NetworkMatchSetup::Close() {
    _enet->Close();
}

LanMatchSearch::LanMatchSearch() = default;
LanMatchSearch::~LanMatchSearch() = default;

LanMatchSearch::Opened LanMatchSearch::Open(std::uint16_t discoveryPort) {
    auto opened = EnetDatagramSocket::Open("0.0.0.0", discoveryPort, false);
    if (!opened.socket) {
        return {nullptr, "cannot search the local network: " + opened.error};
    }
    std::unique_ptr<LanMatchSearch> made(new LanMatchSearch());
    made->_socket = std::move(opened.socket);
    made->_searcher = std::make_unique<LanSearcher>(*made->_socket);
    return {std::move(made), {}};
}

void LanMatchSearch::Poll(std::int64_t nowMs) {
    _searcher->Poll(nowMs);
}

std::uint16_t LanMatchSearch::port() const {
    return _socket->port();
}

NetworkMatch::~NetworkMatch() = default;

NetworkMatch::CreateResult NetworkMatch::Create(NetworkMatchOptions options, PacketTransport& transport,
                                                const std::function<std::int64_t()>& clockMs) {
    constexpr std::int64_t interval = NetworkFluxCapacitor::DigestInterval;
    // The cap is rounded down to whole digest intervals, but to one at least. Were the interval
    // 60, a cap of 1000 would give 960 and a cap of 50 would give 60.
    if (options.frames == 0) {
        options.frames = std::max(interval, options.match.frameCap / interval * interval);
    }
    // The end is recognized by the confirmed digest of frame _frames, so the length must fall on a
    // digest frame. Zero is already replaced; negative lengths are turned away here.
    if (options.frames < interval || options.frames % interval != 0) {
        return {nullptr,
                {"the match length of " + std::to_string(options.frames) + " frames must be a multiple of " +
                 std::to_string(interval)}};
    }
    std::unique_ptr<NetworkMatch> made(new NetworkMatch());
    made->_frames = options.frames;
    NetworkMatch& self = *made;
    // The frame loop runs ahead of what is confirmed: the match stops when the limit is.
    options.match.frameCap = HeadlessMatchOptions::MaxFrameCap;
    // A decision seen here may rest on input not yet confirmed, so the match has to keep stepping
    // until the decision itself is.
    options.match.playOnAfterDecision = true;
    // Copied once the length is settled, so a side that passed 0 hashes the same as one that named
    // the resulting length. The hook needs its own copy because options.match is moved away below.
    const NetworkMatchOptions settings = options;
    // `self` names the heap object, which stays in place when its unique_ptr is returned. The
    // transport and the clock are captured by reference. An empty list of errors means success.
    options.match.prepareHub = [&self, &transport, &clockMs, settings](SceneObject& hubObject,
                                                                       const FluxMatchSetup& setup) {
        GlobalInfo& config = *Korvo::config;
        config.networkOptions->allowRollBacks = true;
        const SessionIdentity identity{setup.contentHash, OptionsDigest(setup, settings, config)};
        const bool host = settings.role == NetworkState::Server;
        // With faultSeed 1 the host's conditioner gets 1 and the client's 2, so the two sides do
        // not draw the same faults.
        auto& session = hubObject.AddComponent<PeerSession>(transport, settings.role, identity, settings.faults,
                                                            settings.faultSeed + (host ? 0 : 1));
        self._session = &session;
        // The wait is timed by the real clock, not by clockMs, so a test clock that stands still
        // cannot keep it going forever.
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
        // The timeout has returned already, so a session not connected here has a disconnect
        // reason to report.
        if (!session.connected()) {
            return std::vector<std::string>{"the peer refused the match: " +
                                            std::string(DisconnectReasonName(session.disconnectReason()))};
        }
        const int local = host ? 1 : 2;
        // 3 - 1 = 2 and 3 - 2 = 1: the other player's number.
        const int remote = 3 - local;
        auto& dummy = hubObject.AddComponent<DummyInputController>();
        dummy.Initialize(remote == 1 ? config.player1_Inputs : config.player2_Inputs);
        dummy.SetPlayer(remote);
        // Korvo gets the addresses of components added to the hub object, so they can be used only
        // while those components exist.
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
    made->_startFrame = Korvo::currentFrame;
    return {std::move(made), {}};
}

// The cast is unchecked: it holds only while Korvo::fluxCapacitor is the loop that Create's hook
// installed.
NetworkFluxCapacitor& NetworkMatch::frameLoop() const {
    return static_cast<NetworkFluxCapacitor&>(*Korvo::fluxCapacitor);
}

// True once this side has confirmed its end, by decision or by reaching the limit. The peer's
// agreement is a separate matter, which Step waits for.
bool NetworkMatch::Finished() const {
    const NetworkFluxCapacitor& loop = frameLoop();
    return loop.confirmedDecision() || loop.ConfirmedDigest(_frames);
}

// Handles, in this order, a mismatch, a lost connection, a match still running and an end that
// awaits the peer. The times given must come from one clock and not be negative: waits are
// measured between calls, and -1 in _lingerStartMs means that no wait has begun.
bool NetworkMatch::Step(std::int64_t nowMs) {
    if (_over) {
        return false;
    }
    _session->Poll(nowMs);
    NetworkFluxCapacitor& loop = frameLoop();
    if (loop.desynchronization()) {
        // Stopped: the two sides trade their states for the report. Input still goes out, so
        // that the other side reaches the frame and finds the mismatch too.
        loop.ProcessReceivedNetworkMessages();
        if (_lingerStartMs < 0) {
            _lingerStartMs = nowMs;
        }
        // With a timeoutMs of 5000 and a wait begun at 20000, this first holds at 25001.
        const bool waitedTooLong = nowMs - _lingerStartMs > _session->timeoutMs;
        if (!_session->connected() || waitedTooLong) {
            loop.GiveUpOnReport();
        }
        // A finished report is not enough while the peer is connected: our own part must have left
        // before the session is closed.
        if ((loop.reportDone() && _session->flushed()) || !_session->connected() || waitedTooLong) {
            _session->Disconnect(DisconnectReason::Desynchronized);
            _over = true;
            return false;
        }
        loop.CheckOutgoingNetworkMessages(Korvo::currentFrame);
        return true;
    }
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
        loop.GiveUpOnReport();
        _over = true;
        return false;
    }
    if (!Finished()) {
        if (!_match->Step()) {
            _over = true;
            return false;
        }
        return true;
    }
    // Decided here: the peer may still need our input up to the deciding frame. Once its
    // decision has matched ours and everything we sent has left, both sides are done.
    loop.ProcessReceivedNetworkMessages();
    if (loop.desynchronization()) {
        // Restarts the wait, so the exchange of reports gets a full timeout of its own. The next
        // Step takes the mismatch branch.
        _lingerStartMs = -1;
        return true;
    }
    if (_lingerStartMs < 0) {
        _lingerStartMs = nowMs;
    }
    const bool agreed = loop.confirmedDecision() ? loop.decisionAgreed() : loop.lastAgreedFrame() >= _frames;
    // Running out of time also ends the match as Left. If the sides have not agreed by then,
    // finalDigest stays empty and FinalLine calls the match undecided.
    if ((agreed && _session->flushed()) || nowMs - _lingerStartMs > _session->timeoutMs) {
        _session->Disconnect(DisconnectReason::Left);
        _over = true;
        return false;
    }
    loop.CheckOutgoingNetworkMessages(Korvo::currentFrame);
    return true;
}

// False for a match that ended at its frame limit, even when both sides agree on that state.
bool NetworkMatch::decided() const {
    return frameLoop().confirmedDecision() && frameLoop().decisionAgreed();
}

// A mismatch outranks everything, then a confirmed decision outranks the frame limit. A decision
// the peer has not matched gives nothing, even if the limit's digest was agreed.
std::optional<std::uint64_t> NetworkMatch::finalDigest() const {
    const NetworkFluxCapacitor& loop = frameLoop();
    if (loop.desynchronization()) {
        return std::nullopt;
    }
    if (const auto& decision = loop.confirmedDecision()) {
        return loop.decisionAgreed() ? std::optional(decision->digest) : std::nullopt;
    }
    return loop.lastAgreedFrame() >= _frames ? loop.ConfirmedDigest(_frames) : std::nullopt;
}

DisconnectReason NetworkMatch::disconnectReason() const {
    return _session->disconnectReason();
}

std::string NetworkMatch::FinalLine() const {
    const NetworkFluxCapacitor& loop = frameLoop();
    if (const auto& desync = loop.desynchronization()) {
        return "result: desynchronized after frame " + std::to_string(desync->frame);
    }
    const auto digest = finalDigest();
    if (!digest) {
        return "result: network match ended undecided: " +
               std::string(DisconnectReasonName(_session->disconnectReason()));
    }
    MatchSummary summary;
    summary.rounds = _match->rounds();
    summary.digest = *digest;
    if (const auto& decision = loop.confirmedDecision()) {
        summary.winner = decision->winner;
        // Counts both the first and the last frame: from start frame 1 to a decision at frame 300
        // it is 300 + 1 - 1 = 300.
        summary.frames = decision->frame + 1 - _startFrame;
        summary.end = HeadlessMatchEnd::Decided;
    } else {
        summary.frames = _frames + 1 - _startFrame;
        summary.end = HeadlessMatchEnd::FrameCap;
    }
    std::string line;
    // Lets the event log word the line, keeping only its "result" event.
    MatchEventLog log([&line](const MatchEvent& event) {
        if (event.name == "result") {
            line = event.AsText();
        }
    });
    log.Finish(summary);
    return line;
}

NetplayStatistics NetworkMatch::Statistics(std::int64_t elapsedMs) const {
    return MeasureNetplay(frameLoop(), *_session, elapsedMs);
}

} // namespace Korvo3D
