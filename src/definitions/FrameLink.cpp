/*
 * Tests the frame window first, then lets the link type decide.
 */
#include "definitions/FrameLink.h"

namespace Korvo3D {

bool FrameLink::OpensAt(int frame, const Confirmed& confirmed) const {
    if (!IsInWindow(frame)) {
        return false;
    }
    switch (linkType) {
    case LinkType::NoConditions:
        return true;
    case LinkType::HitConfirm:
        // An outcome counts only if it is both confirmed and selected: a block does not open a
        // link with onBlock off.
        return (confirmed.strike && onStrike) || (confirmed.block && onBlock) || (confirmed.parry && onParry);
    case LinkType::CounterMove:
        break;
    }
    return false;
}

} // namespace Korvo3D
