/*
 * Turns a player's input references into device bindings, one for each named reference in the
 * order given, after dropping the empty key names.
 */
#include "input/AuthoredBindings.h"

#include <initializer_list>
#include <string>

namespace Korvo3D {

namespace {

std::vector<std::string> Named(std::initializer_list<const std::string*> names) {
    std::vector<std::string> kept;
    for (const std::string* name : names) {
        if (!name->empty()) {
            kept.push_back(*name);
        }
    }
    return kept;
}

} // namespace

std::vector<InputBinding> AuthoredBindings(std::span<const std::shared_ptr<InputReferences>> references) {
    std::vector<InputBinding> bindings;
    for (const auto& reference : references) {
        if (!reference || reference->inputButtonName.empty()) {
            continue;
        }
        const InputReferences& r = *reference;
        // With default keys "d" and "a", no alternatives and stick axis "X", the lists are {d, X}
        // and {a}: the stick is named only on the positive side.
        bindings.push_back({r.inputButtonName,
                            Named({&r.addonPositiveDefaultKey, &r.addonPositiveAlternativeKey, &r.joystickAxisName}),
                            Named({&r.addonNegativeDefaultKey, &r.addonNegativeAlternativeKey})});
    }
    return bindings;
}

} // namespace Korvo3D
