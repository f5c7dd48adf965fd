#include "definitions/MoveSetData.h"
#include "definitions/StanceInfo.h"

// Both conversions live here, beside the move set they share.
namespace Korvo3D {

namespace {

// The two forms of a move set hold the same five fields; a conversion shares them.
template <class To, class From> std::shared_ptr<To> ShareMoveSet(const From& from) {
    auto to = std::make_shared<To>();
    to->combatStance = from.combatStance;
    to->cinematicIntro = from.cinematicIntro;
    to->cinematicOutro = from.cinematicOutro;
    to->basicMoves = from.basicMoves;
    to->attackMoves = from.attackMoves;
    return to;
}

} // namespace

std::shared_ptr<StanceInfo> MoveSetData::ConvertData() const {
    return ShareMoveSet<StanceInfo>(*this);
}

std::shared_ptr<MoveSetData> StanceInfo::ConvertData() const {
    return ShareMoveSet<MoveSetData>(*this);
}

} // namespace Korvo3D
