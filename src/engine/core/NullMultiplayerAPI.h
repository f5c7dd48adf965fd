#pragma once

#include "engine/core/MultiplayerAPI.h"

namespace Korvo3D {

// The service of a build without network play: never connected, sends nothing, and answers
// every request for a match with its failure event. The hub starts with one in each slot.
class NullMultiplayerAPI final : public MultiplayerAPI {
public:
    int Connections() const override { return 0; }
    float SendRate() const override { return _sendRate; }
    void SetSendRate(float seconds) override { _sendRate = seconds; }
    void DisconnectFromMatch() override { OnDisconnection.Raise(); }
    void DestroyMatch() override { OnMatchDestroyed.Raise(); }
    NetworkState GetConnectionState() const override { return NetworkState::Disconnected; }
    int GetLastPing() const override { return 0; }
    bool SendNetworkMessage(Bytes) override { return false; }

private:
    float _sendRate = 0;
};

} // namespace Korvo3D
