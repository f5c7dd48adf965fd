#pragma once

#include "definitions/CharacterEnums.h"
#include "fixedmath/Fix64.h"

namespace Korvo3D {

// What of a fighter's character changes while the match plays: the life left, the gauge held
// and the stance fought in. The character record itself is authored and stays as it was; these
// start from it (its lifePoints, an empty gauge, its first stance) and belong to the fighter,
// so they roll back with the fighter's state.
struct CharacterRunTime {
    CombatStances currentCombatStance = CombatStances::Stance1;
    FPLibrary::Fix64 currentLifePoints;
    FPLibrary::Fix64 currentGaugePoints;
};

} // namespace Korvo3D
