#pragma once

namespace Korvo3D {

struct NetworkOptions;

// Whether the network options that trade presentation for determinism apply: in a network
// match, or when the debug options emulate one.
class NetworkPlayRules {
public:
    static bool Apply();
    // The network options when they apply, else null.
    static const NetworkOptions* Options();
};

} // namespace Korvo3D
