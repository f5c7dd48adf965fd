#include "definitions/MoveInfo.h"

namespace Korvo3D {

namespace {

// The first throw hit whose techable flag equals the argument; null entries of an authored
// list are skipped.
const Hit* FindThrowHit(const std::vector<std::shared_ptr<Hit>>& hits, bool techable) {
    for (const auto& hit : hits) {
        if (hit && hit->hitConfirmType == HitConfirmType::Throw && hit->techable == techable) {
            return hit.get();
        }
    }
    return nullptr;
}

} // namespace

bool MoveInfo::IsThrow(bool techable) const {
    return FindThrowHit(hits, techable) != nullptr;
}

MoveInfo* MoveInfo::GetTechMove() const {
    const Hit* hit = FindThrowHit(hits, true);
    return hit ? hit->techMove : nullptr;
}

} // namespace Korvo3D
