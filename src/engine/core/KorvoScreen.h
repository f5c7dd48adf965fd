#pragma once

#include "host/Component.h"
#include "input/InputEventsMap.h"

namespace Korvo3D {

// The base of every screen and of the battle HUD: shown and hidden by the hub, stepped once per
// frame by the frame loop with both players' inputs, and told the menu options chosen in sync.
// The hub knows screens only through this base; the screens themselves live in screens/.
class KorvoScreen : public Component {
public:
    bool hasFadeIn = true;
    bool hasFadeOut = true;
    // Directional menu navigation wraps around at the edges.
    bool wrapInput = true;

    virtual void DoFixedUpdate(const InputEventsMap& /*player1PreviousInputs*/,
                               const InputEventsMap& /*player1CurrentInputs*/,
                               const InputEventsMap& /*player2PreviousInputs*/,
                               const InputEventsMap& /*player2CurrentInputs*/) {}
    virtual void OnHide() {}
    virtual void OnShow() {}
    virtual void SelectOption(int /*option*/, int /*player*/) {}
};

} // namespace Korvo3D
