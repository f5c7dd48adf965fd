#pragma once

#include "engine/core/KorvoScreen.h"
#include "screens/NetworkScreenDefaults.h"

namespace Korvo3D {

// The other device is gone (or never came): back to the main menu or the network menu.
class ConnectionLostScreen : public KorvoScreen {
public:
    // Binds GoToMainMenu and GoToNetworkGameScreen in the screen's tree.
    void OnShow() override;
    virtual void GoToMainMenu();
    virtual void GoToNetworkGameScreen();
};

// The connection-lost screen as the pack shows it; cancel goes back to the main menu.
class DefaultConnectionLostScreen : public DefaultNetworkScreenOf<ConnectionLostScreen> {
public:
    template <class Fields> void ReadFields(Fields& fields) { audio.Read(fields); }

protected:
    void Cancel() override { GoToMainMenu(); }
};

} // namespace Korvo3D
