#pragma once

// Enumerations of the network options and of the online match-making data. Stored as 32-bit
// integers with the values shown.

#include "util/FieldList.h"

namespace Korvo3D {

// Which online session service is used.
enum class NetworkService : int { HostNetwork = 0, RelayService = 1, Disabled = 2 };
KORVO_ENUM_NAMES(NetworkService, {NetworkService::HostNetwork, "HostNetwork"},
                 {NetworkService::RelayService, "RelayService"}, {NetworkService::Disabled, "Disabled"})

// Where the relay service runs.
enum class RelayHostingService : int { RelayServer = 0, RelayCloud = 1 };
KORVO_ENUM_NAMES(RelayHostingService, {RelayHostingService::RelayServer, "RelayServer"},
                 {RelayHostingService::RelayCloud, "RelayCloud"})

// Width of counts in network messages.
enum class NetworkMessageSize : int { Size8Bits = 0, Size16Bits = 1, Size32Bits = 2 };
KORVO_ENUM_NAMES(NetworkMessageSize, {NetworkMessageSize::Size8Bits, "Size8Bits"},
                 {NetworkMessageSize::Size16Bits, "Size16Bits"}, {NetworkMessageSize::Size32Bits, "Size32Bits"})

// How the faster device is slowed down.
enum class NetworkRollbackBalancing : int { Disabled = 0, Conservative = 1, Aggressive = 2 };
KORVO_ENUM_NAMES(NetworkRollbackBalancing, {NetworkRollbackBalancing::Disabled, "Disabled"},
                 {NetworkRollbackBalancing::Conservative, "Conservative"},
                 {NetworkRollbackBalancing::Aggressive, "Aggressive"})

// How the network input delay is chosen.
enum class NetworkFrameDelay : int { Disabled = 0, Fixed = 1, Auto = 2 };
KORVO_ENUM_NAMES(NetworkFrameDelay, {NetworkFrameDelay::Disabled, "Disabled"}, {NetworkFrameDelay::Fixed, "Fixed"},
                 {NetworkFrameDelay::Auto, "Auto"})

// How often input messages are sent.
enum class NetworkInputMessageFrequency : int { EveryFrame = 0, EveryOtherFrame = 1, EveryFewFrames = 2 };
KORVO_ENUM_NAMES(NetworkInputMessageFrequency, {NetworkInputMessageFrequency::EveryFrame, "EveryFrame"},
                 {NetworkInputMessageFrequency::EveryOtherFrame, "EveryOtherFrame"},
                 {NetworkInputMessageFrequency::EveryFewFrames, "EveryFewFrames"})

// How often state checks are sent.
enum class NetworkSynchronizationMessageFrequency : int { Disabled = 0, EveryFrame = 1, EverySecond = 2 };
KORVO_ENUM_NAMES(NetworkSynchronizationMessageFrequency, {NetworkSynchronizationMessageFrequency::Disabled, "Disabled"},
                 {NetworkSynchronizationMessageFrequency::EveryFrame, "EveryFrame"},
                 {NetworkSynchronizationMessageFrequency::EverySecond, "EverySecond"})

// How matches of a lobby are created.
enum class LobbyMatchCreationSystem : int { ManualRoomCreation = 0, MatchMaking = 1 };
KORVO_ENUM_NAMES(LobbyMatchCreationSystem, {LobbyMatchCreationSystem::ManualRoomCreation, "ManualRoomCreation"},
                 {LobbyMatchCreationSystem::MatchMaking, "MatchMaking"})

// How a match-making variable filters opponents.
enum class MatchMakingFilterType : int { Range = 0, Equal = 1, Different = 2, HigherThen = 3, LowerThen = 4 };
KORVO_ENUM_NAMES(MatchMakingFilterType, {MatchMakingFilterType::Range, "Range"},
                 {MatchMakingFilterType::Equal, "Equal"}, {MatchMakingFilterType::Different, "Different"},
                 {MatchMakingFilterType::HigherThen, "HigherThen"}, {MatchMakingFilterType::LowerThen, "LowerThen"})

// How a player variable is updated after a match.
enum class ServerVariableUpdateType : int { ELO = 0, Set = 1, Increment = 2 };
KORVO_ENUM_NAMES(ServerVariableUpdateType, {ServerVariableUpdateType::ELO, "ELO"},
                 {ServerVariableUpdateType::Set, "Set"}, {ServerVariableUpdateType::Increment, "Increment"})

// The type of a player variable.
enum class ServerVariableType : int { Float = 0, Integer = 1, String = 2, Boolean = 3 };
KORVO_ENUM_NAMES(ServerVariableType, {ServerVariableType::Float, "Float"}, {ServerVariableType::Integer, "Integer"},
                 {ServerVariableType::String, "String"}, {ServerVariableType::Boolean, "Boolean"})

// A boolean of the match-making service; TRUE is the zero value.
enum class KorvoBoolean : int { TRUE = 0, FALSE = 1 };
KORVO_ENUM_NAMES(KorvoBoolean, {KorvoBoolean::TRUE, "TRUE"}, {KorvoBoolean::FALSE, "FALSE"})

} // namespace Korvo3D
