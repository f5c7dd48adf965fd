#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace Korvo3D {

struct Hit;
struct Projectile;

// The hits a fighter's projectiles strike with: one per projectile record, built from the record
// when it first fires and kept for the whole match. A struck opponent, and every frame saved
// while it reels, refer to the hit that stunned it long after the projectile itself is gone, so
// the hit cannot live in the projectile. It never changes once built, so every projectile of a
// record shares it.
class ProjectileHits {
public:
    ProjectileHits();
    ~ProjectileHits();
    ProjectileHits(const ProjectileHits&) = delete;
    ProjectileHits& operator=(const ProjectileHits&) = delete;

    const Hit& For(const Projectile& record);

    // A new hit as a projectile of the record strikes: its kind, strength, stun in frames,
    // damage, victims, effects and pushes; everything else keeps the defaults of a hit, and it
    // pulls nobody in.
    static Hit Build(const Projectile& record);

private:
    std::vector<std::pair<const Projectile*, std::unique_ptr<Hit>>> _hits;
};

} // namespace Korvo3D
