#pragma once

#include "fighter/PlayingMove.h"
#include "fixedmath/FPVector.h"

namespace Korvo3D {

class HitAttacker;
struct Hit;
struct PullIn;

// The attacker's side of a hit: each frame of a move, every live hit of it is tested against
// the opponent's body, and a contact is resolved as a throw (or its tech), a parry, a block or
// a hit, with the gauge gains, the attacker's own pushes, the corner push, the attacker's hit
// pause and the pull of the attacker towards the opponent. What the execution learns (which
// hits are spent, which outcomes were confirmed) is written into the playing move only.
class HitDetection {
public:
    explicit HitDetection(HitAttacker& attacker) : _attacker(attacker) {}

    void CheckHits(PlayingMove& move);

private:
    enum class Outcome { Missed, Resolved, Thrown };

    Outcome TestHit(PlayingMove& move, const Hit& hit, HitAttacker& opponent);
    void Throw(const Hit& hit, HitAttacker& opponent);
    void PushAttacker(const Hit& hit, HitAttacker& opponent);
    void PullSelfIn(const Hit& hit, HitAttacker& opponent);
    void PullEnemyIn(const Hit& hit, HitAttacker& opponent);
    static void Pull(HitAttacker& pulled, const PullIn& authored, const FPLibrary::FPVector& part,
                     const FPLibrary::FPVector& target);

    HitAttacker& _attacker;
};

} // namespace Korvo3D
