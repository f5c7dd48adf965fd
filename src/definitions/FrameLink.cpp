#include "definitions/FrameLink.h"

#include "definitions/MoveInfo.h"

namespace Korvo3D {

bool FrameLink::OpensAt(int frame, const MoveInfo& playing) const {
    if (!IsInWindow(frame)) {
        return false;
    }
    switch (linkType) {
    case LinkType::NoConditions:
        return true;
    case LinkType::HitConfirm:
        return (playing.hitConfirmOnStrike && onStrike) || (playing.hitConfirmOnBlock && onBlock) ||
               (playing.hitConfirmOnParry && onParry);
    case LinkType::CounterMove:
        break;
    }
    return false;
}

} // namespace Korvo3D
