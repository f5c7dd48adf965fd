/*
 * Holds the settings of network play as three plain records: NetworkOptions keeps a list of
 * lobbies, and each lobby keeps three lists of player variables, for match-making, for the winner
 * and for the loser. Nothing here computes or checks a value, so the limits between members have
 * to be kept by whoever fills a record. The field list below each struct is what its record
 * description is built from, so a member and its entry have to be added, renamed or removed
 * together.
 */
#pragma once

// Network play: rollback, frame delay, messages, session services and lobbies.

#include "definitions/GameEnums.h"
#include "definitions/NetworkEnums.h"
#include "util/FieldList.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvo3D {

// A player variable used for match-making and updated after a match.
struct NetworkUserData {
    std::string variableName;
    // Selects among the four value members below: Float goes with floatValue, Integer with
    // intValue, String with stringValue and Boolean with boolValue. They are separate members and
    // not a union, so changing the type neither converts nor clears the values already held.
    ServerVariableType variableType = ServerVariableType::Float;
    float floatValue = 0;
    int intValue = 0;
    std::string stringValue;
    bool boolValue = false;
    ServerVariableUpdateType variableUpdateType = ServerVariableUpdateType::ELO;
    MatchMakingFilterType matchMakingFilterType = MatchMakingFilterType::Range;
    // Do not cast between this and bool: KorvoBoolean::TRUE is 0, so the cast gives false. The
    // defaults also differ, TRUE here and false in boolValue.
    KorvoBoolean korvoBoolean = KorvoBoolean::TRUE;

    NetworkUserData Clone() const;
};

// RecordTypeOf rejects at compile time a type that lacks this declaration or a field list; the
// description itself is instantiated with KORVO_DESCRIBE in a description file.
KORVO_RECORD_TYPE(NetworkUserData);
KORVO_FIELDS(NetworkUserData) {
    KORVO_FIELD(variableName);
    KORVO_FIELD(variableType);
    KORVO_FIELD(floatValue);
    KORVO_FIELD(intValue);
    KORVO_FIELD(stringValue);
    KORVO_FIELD(boolValue);
    KORVO_FIELD(variableUpdateType);
    KORVO_FIELD(matchMakingFilterType);
    KORVO_FIELD(korvoBoolean);
}
KORVO_CLONEABLE(NetworkUserData)

// One lobby of the online service.
struct LobbyOptions {
    std::string lobbyName;
    LobbyMatchCreationSystem matchMakingType = LobbyMatchCreationSystem::ManualRoomCreation;
    GameMode gameMode = GameMode::None;
    bool allowPrivateRooms = false;
    bool matchMakingToggle = false;
    bool winnerToggle = false;
    bool loserToggle = false;
    // The lists hold shared_ptr, so a plain C++ copy of a lobby points at the same variable
    // objects, and an edit made through one copy shows in the other.
    std::vector<std::shared_ptr<NetworkUserData>> matchMakingUserData;
    std::vector<std::shared_ptr<NetworkUserData>> winnerUserData;
    std::vector<std::shared_ptr<NetworkUserData>> loserUserData;

    LobbyOptions Clone() const;
};

KORVO_RECORD_TYPE(LobbyOptions);
KORVO_FIELDS(LobbyOptions) {
    KORVO_FIELD(lobbyName);
    KORVO_FIELD(matchMakingType);
    KORVO_FIELD(gameMode);
    KORVO_FIELD(allowPrivateRooms);
    KORVO_FIELD(matchMakingToggle);
    KORVO_FIELD(winnerToggle);
    KORVO_FIELD(loserToggle);
    KORVO_FIELD(matchMakingUserData);
    KORVO_FIELD(winnerUserData);
    KORVO_FIELD(loserUserData);
}
KORVO_CLONEABLE(LobbyOptions)

// Network play.
struct NetworkOptions {
    bool forceAnimationControl = false;
    bool disableRootMotion = false;
    bool disableBlending = false;
    bool disableRotationBlend = false;
    bool applyFrameDelayOffline = false;
    bool disconnectOnDesynchronization = false;
    bool desynchronizationRecovery = false;
    int allowedDesynchronizations = 0;
    int port = 1337;
    float floatDesynchronizationThreshold = 0.5f;
    NetworkService networkService = NetworkService::HostNetwork;
    std::string authKey;
    // A new record starts with one default lobby, so code that appends to it has two after the
    // first push_back; clear the list first to replace it. This record declares no Clone(), and a
    // plain C++ copy shares the lobby objects.
    std::vector<std::shared_ptr<LobbyOptions>> lobbies{std::make_shared<LobbyOptions>()};
    RelayHostingService relayHostingService = RelayHostingService::RelayServer;
    std::string serviceTitleId;
    std::string relayApplicationId;
    int lanDiscoveryPort = 1338;
    float lanDiscoveryBroadcastInterval = 1;
    float lanDiscoverySearchInterval = 5;
    float lanDiscoverySearchTimeout = 120;
    bool allowRollBacks = false;
    NetworkRollbackBalancing rollbackBalancing = NetworkRollbackBalancing::Conservative;
    NetworkFrameDelay frameDelayType = NetworkFrameDelay::Auto;
    // The defaults keep minimum, default and maximum in order (4, 6, 30). The struct does not
    // enforce this, so preserve the order when changing one of them.
    int minFrameDelay = 4;
    int maxFrameDelay = 30;
    int defaultFrameDelay = 6;
    int maxBufferSize = 30;
    int maxFastForwards = 10;
    int spawnBuffer = 30;
    bool korvoTrackers = false;
    // An 8-bit count can tell apart only 256 values and a 16-bit count 65536, so a narrower
    // setting trades range for smaller messages.
    NetworkMessageSize networkMessageSize = NetworkMessageSize::Size32Bits;
    bool onlySendInputChanges = true;
    NetworkInputMessageFrequency inputMessageFrequency = NetworkInputMessageFrequency::EveryFrame;
    NetworkSynchronizationMessageFrequency synchronizationMessageFrequency =
        NetworkSynchronizationMessageFrequency::EverySecond;
};

KORVO_RECORD_TYPE(NetworkOptions);
// DumpRecord and CopyBySerialization work from this list: a member left out is missing from the
// dump and keeps its default in a serialised copy.
KORVO_FIELDS(NetworkOptions) {
    KORVO_FIELD(forceAnimationControl);
    KORVO_FIELD(disableRootMotion);
    KORVO_FIELD(disableBlending);
    KORVO_FIELD(disableRotationBlend);
    KORVO_FIELD(applyFrameDelayOffline);
    KORVO_FIELD(disconnectOnDesynchronization);
    KORVO_FIELD(desynchronizationRecovery);
    KORVO_FIELD(allowedDesynchronizations);
    KORVO_FIELD(port);
    KORVO_FIELD(floatDesynchronizationThreshold);
    KORVO_FIELD(networkService);
    KORVO_FIELD(authKey);
    KORVO_FIELD(lobbies);
    KORVO_FIELD(relayHostingService);
    KORVO_FIELD(serviceTitleId);
    KORVO_FIELD(relayApplicationId);
    KORVO_FIELD(lanDiscoveryPort);
    KORVO_FIELD(lanDiscoveryBroadcastInterval);
    KORVO_FIELD(lanDiscoverySearchInterval);
    KORVO_FIELD(lanDiscoverySearchTimeout);
    KORVO_FIELD(allowRollBacks);
    KORVO_FIELD(rollbackBalancing);
    KORVO_FIELD(frameDelayType);
    KORVO_FIELD(minFrameDelay);
    KORVO_FIELD(maxFrameDelay);
    KORVO_FIELD(defaultFrameDelay);
    KORVO_FIELD(maxBufferSize);
    KORVO_FIELD(maxFastForwards);
    KORVO_FIELD(spawnBuffer);
    KORVO_FIELD(korvoTrackers);
    KORVO_FIELD(networkMessageSize);
    KORVO_FIELD(onlySendInputChanges);
    KORVO_FIELD(inputMessageFrequency);
    KORVO_FIELD(synchronizationMessageFrequency);
}

} // namespace Korvo3D
