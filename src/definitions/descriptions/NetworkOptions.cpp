/*
 * Invokes KORVO_DESCRIBE for the network user data, lobby and network option records.
 */
#include "definitions/NetworkOptions.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(NetworkUserData);
KORVO_DESCRIBE(LobbyOptions);
KORVO_DESCRIBE(NetworkOptions);

} // namespace Korvo3D
