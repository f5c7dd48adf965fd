/*
 * Takes a snapshot of two running fighters for a computer opponent, copying plain values so that
 * the reader holds no reference to the fighters.
 */
#include "ai/HubFightersView.h"

#include "engine/core/Korvo.h"
#include "fighter/ControlsScript.h"
#include "host/SceneObject.h"

namespace Korvo3D {

std::optional<FightersView> HubFightersView::Of(int player) {
    const ControlsScript* self = Korvo::GetControlsScript(player);
    const ControlsScript* opponent = Korvo::GetControlsScript(player == 1 ? 2 : 1);
    // The null tests come first because IsStarted is called through these pointers; one unready
    // fighter is enough to give no view at all.
    if (self == nullptr || opponent == nullptr || !self->IsStarted() || !opponent->IsStarted()) {
        return std::nullopt;
    }
    FightersView view;
    // Presentation values: the opponents never feed them back into simulated state.
    view.normalizedDistance = self->normalizedDistance.AsFloat();
    view.selfX = self->sceneObject().position.x;
    view.opponentX = opponent->sceneObject().position.x;
    view.opponentState = opponent->currentState;
    view.selfHasMove = self->GetCurrentMove() != nullptr;
    view.selfBasicMove = self->currentBasicMove;
    return view;
}

} // namespace Korvo3D
