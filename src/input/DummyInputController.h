#pragma once

#include "input/KorvoController.h"

namespace Korvo3D {

// The controller of a player whose inputs come from elsewhere (the network peer): it samples
// and merges nothing, and holds only what SetInput writes. The input history recognises it and
// predicts such a player by repeating its previous frame.
class DummyInputController : public KorvoController {
public:
    using KorvoController::KorvoController;

    void DoUpdate() override {}
    void DoFixedUpdate() override {}

    virtual void SetInput(const InputEventsMap& values);
    virtual void SetInput(const InputReferences* reference, InputEvents value);
};

} // namespace Korvo3D
