#pragma once

// Moving the menu cursor between selectables. Directions are (horizontal, vertical) with a
// positive vertical component meaning up, as the input axes give them.
//
// Only nodes the cursor may stand on are ever returned: active in the hierarchy and
// interactable (a node in a locked canvas group is not).

#include "fixedmath/Vector2.h"
#include "host/UiDrawList.h"

#include <vector>

namespace Korvo3D {

class UiNode;
class UiTree;

// The point where a ray from the centre of the rectangle in the direction (y up) leaves it; the
// centre for a zero direction. In canvas pixels, y down.
Vector2 GetPointOnRectEdge(const UiRect& rect, Vector2 direction);

// The best candidate in the direction from the current node's edge: each candidate's centre is
// scored dot(direction, offset) / |offset|², candidates behind (dot <= 0) are skipped. Null when
// none lies that way.
UiNode* FindSelectableInDirection(const UiNode& current, Vector2 direction, const std::vector<UiNode*>& candidates);

// The node the cursor moves to from the current one, by the current node's navigation mode:
// none stays; explicit takes the neighbour named for the direction (null when none is named or
// it cannot be selected); automatic searches by direction and, at the edge, wraps to the
// farthest node the other way when `wrap` is set; horizontal and vertical step through the
// candidates ordered left to right (ties top first) or top to bottom (ties left first),
// wrapping past the ends when `wrap` is set. Null when the current node is missing, inactive,
// not selectable or not interactable. The candidates are the white list when it is not empty,
// otherwise `all`.
UiNode* FindSelectable(UiNode* current, Vector2 direction, bool wrap, const std::vector<UiNode*>& all,
                       const std::vector<UiNode*>& whiteList = {});

// The node the cursor starts on in a tree: its first-selected node when that can be selected,
// otherwise the first selectable the cursor may stand on, depth first. Null when there is none.
UiNode* FindFirstSelectable(UiTree& tree);
UiNode* FindFirstSelectable(UiNode& root);

// Whether the node is in the tree and the cursor may stand on it.
bool HasSelectable(UiTree& tree, const UiNode* node);

} // namespace Korvo3D
