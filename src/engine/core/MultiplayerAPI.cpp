/*
 * Keeps the identifier a service is given and reports by event whether there was one.
 */
#include "engine/core/MultiplayerAPI.h"

namespace Korvo3D {

void MultiplayerAPI::Initialize(std::optional<std::string_view> uuid) {
    if (!uuid) {
        OnInitializationError.Raise();
        return;
    }
    _uuid = std::string(*uuid);
    OnInitializationSuccessful.Raise();
}

} // namespace Korvo3D
