#pragma once

// Records that the fighter, move and hit records hold but that belong to the global
// configuration and to the opponents. Declared here so these records do not depend on them; the
// content reader includes the full definitions.

namespace Korvo3D {

struct HitTypeOptions; // effects of one hit strength
struct AIInfo;         // a fuzzy opponent's personality

} // namespace Korvo3D
