/*
 * Writes values handed in from outside straight into the stored inputs; references absent from a
 * given map keep their earlier value.
 */
#include "input/DummyInputController.h"

namespace Korvo3D {

void DummyInputController::SetInput(const InputEventsMap& values) {
    for (const auto& [reference, value] : values) {
        SetInput(reference, value);
    }
}

void DummyInputController::SetInput(const InputReferences* reference, InputEvents value) {
    inputs().Set(reference, value);
}

} // namespace Korvo3D
