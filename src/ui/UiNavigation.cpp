/*
 * Works out where the menu cursor goes, from a node and a direction or from a whole tree.
 * FindSelectable is the entry for a move: it checks the current node, picks the white list or the
 * full list, and hands over to a helper chosen by the node's navigation mode. The helpers follow a
 * named neighbour, score candidates by geometry or step through a sorted list. Nothing here
 * changes the selection; the caller gets a pointer into the tree and acts on it.
 */
#include "ui/UiNavigation.h"

#include "ui/UiNode.h"
#include "ui/UiTree.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace Korvo3D {

namespace {

// Accepts null so that the result of Resolve can be passed straight in. A true result also means
// node->selectable is set, which FindSelectable relies on before reading the navigation mode.
bool CanSelect(const UiNode* node) {
    return node != nullptr && node->activeInHierarchy() && node->IsInteractable();
}

// Centres in a y-up frame, as directions are given.
Vector2 UpCentre(const UiNode& node) {
    const Vector2 centre = node.rectTransform.Centre();
    return {centre.x, -centre.y};
}

UiNode* Explicit(UiNode& current, Vector2 direction) {
    const UiNavigation& navigation = current.selectable->navigation;
    const std::string* neighbour = nullptr;
    // The horizontal axis is tested first, so a diagonal such as (0.2, 1) takes the right
    // neighbour. An unnamed side is an empty string, which Resolve turns into null.
    if (direction.x < 0) {
        neighbour = &navigation.left;
    } else if (direction.x > 0) {
        neighbour = &navigation.right;
    } else if (direction.y > 0) {
        neighbour = &navigation.up;
    } else if (direction.y < 0) {
        neighbour = &navigation.down;
    } else {
        return &current;
    }
    UiNode* found = current.root().Resolve(*neighbour);
    return CanSelect(found) ? found : nullptr;
}

UiNode* Automatic(UiNode& current, Vector2 direction, bool wrap, const std::vector<UiNode*>& candidates) {
    if (UiNode* found = FindSelectableInDirection(current, direction, candidates)) {
        return found;
    }
    if (!wrap) {
        return &current;
    }
    // Walk back the other way as far as it goes. Each step lies strictly farther along the
    // direction than the last, so the walk ends; the bound only guards against rounding.
    const Vector2 back{-direction.x, -direction.y};
    UiNode* farthest = &current;
    for (std::size_t step = 0; step <= candidates.size(); ++step) {
        UiNode* next = FindSelectableInDirection(*farthest, back, candidates);
        if (next == nullptr || next == farthest) {
            break;
        }
        farthest = next;
    }
    return farthest;
}

// Steps through the candidates in an order; `forward` is the direction's sign along the list.
UiNode* Listed(UiNode& current, int forward, bool wrap, std::vector<UiNode*> ordered) {
    // Zero means the press was across the list, such as up in a horizontal one, and the cursor
    // stays.
    if (forward == 0) {
        return &current;
    }
    const auto at = std::find(ordered.begin(), ordered.end(), &current);
    if (at == ordered.end() || ordered.empty()) {
        return &current;
    }
    // Signed arithmetic lets a step off the front show up as -1; an unsigned index would wrap to a
    // huge value.
    const std::ptrdiff_t target = (at - ordered.begin()) + forward;
    if (target < 0) {
        return wrap ? ordered.back() : &current;
    }
    if (target >= static_cast<std::ptrdiff_t>(ordered.size())) {
        return wrap ? ordered.front() : &current;
    }
    return ordered[static_cast<std::size_t>(target)];
}

std::vector<UiNode*> Selectable(const std::vector<UiNode*>& candidates, UiNode& current) {
    std::vector<UiNode*> kept;
    for (auto* candidate : candidates) {
        if (candidate == &current || CanSelect(candidate)) {
            kept.push_back(candidate);
        }
    }
    // A white list may leave the current node out. It is added anyway, because Listed finds its
    // starting place by searching for it.
    if (std::find(kept.begin(), kept.end(), &current) == kept.end()) {
        kept.push_back(&current);
    }
    return kept;
}

} // namespace

Vector2 GetPointOnRectEdge(const UiRect& rect, Vector2 direction) {
    const Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    // Dividing by the larger component sends a full diagonal to a corner, whatever the shape: for
    // a 100 by 40 rectangle at (0, 0), direction (1, 1) gives (100, 0), the top right.
    const float reach = std::max(std::abs(direction.x), std::abs(direction.y));
    if (reach <= 0) {
        return centre;
    }
    // Scaled so the larger component touches the edge; y flips into the canvas frame.
    return {centre.x + direction.x / reach * rect.width / 2, centre.y - direction.y / reach * rect.height / 2};
}

UiNode* FindSelectableInDirection(const UiNode& current, Vector2 direction, const std::vector<UiNode*>& candidates) {
    const float length = std::hypot(direction.x, direction.y);
    if (!(length > 0)) {
        return nullptr;
    }
    const Vector2 unit{direction.x / length, direction.y / length};
    const Vector2 edge = GetPointOnRectEdge(current.rectTransform.rect, unit);
    const Vector2 from{edge.x, -edge.y};
    UiNode* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (auto* candidate : candidates) {
        if (candidate == &current || !CanSelect(candidate)) {
            continue;
        }
        const Vector2 centre = UpCentre(*candidate);
        const Vector2 offset{centre.x - from.x, centre.y - from.y};
        const float dot = unit.x * offset.x + unit.y * offset.y;
        if (dot <= 0) {
            continue;
        }
        // The score favours near and well-aligned centres. Looking along (1, 0), an offset of (10,
        // 0) scores 10/100 = 0.1, while (20, 0) and (10, 10) both score 0.05. On a tie the earlier
        // candidate stays. The dot test above also keeps the divisor from being zero.
        const float score = dot / (offset.x * offset.x + offset.y * offset.y);
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

UiNode* FindSelectable(UiNode* current, Vector2 direction, bool wrap, const std::vector<UiNode*>& all,
                       const std::vector<UiNode*>& whiteList) {
    if (!CanSelect(current)) {
        return nullptr;
    }
    const std::vector<UiNode*>& candidates = whiteList.empty() ? all : whiteList;
    switch (current->selectable->navigation.mode) {
    case UiNavigationMode::None:
        return current;
    case UiNavigationMode::Explicit:
        return Explicit(*current, direction);
    case UiNavigationMode::Automatic:
        return Automatic(*current, direction, wrap, candidates);
    case UiNavigationMode::Horizontal: {
        auto ordered = Selectable(candidates, *current);
        // Centres are compared y up, so the larger y is the higher node and comes first on a tie.
        // The stable sort leaves nodes with equal centres in candidate order.
        std::stable_sort(ordered.begin(), ordered.end(), [](const UiNode* a, const UiNode* b) {
            const Vector2 pa = UpCentre(*a), pb = UpCentre(*b);
            return pa.x != pb.x ? pa.x < pb.x : pa.y > pb.y;
        });
        return Listed(*current, direction.x < 0 ? -1 : direction.x > 0 ? 1 : 0, wrap, std::move(ordered));
    }
    case UiNavigationMode::Vertical: {
        auto ordered = Selectable(candidates, *current);
        std::stable_sort(ordered.begin(), ordered.end(), [](const UiNode* a, const UiNode* b) {
            const Vector2 pa = UpCentre(*a), pb = UpCentre(*b);
            return pa.y != pb.y ? pa.y > pb.y : pa.x < pb.x;
        });
        // Up is towards the front of the list.
        return Listed(*current, direction.y > 0 ? -1 : direction.y < 0 ? 1 : 0, wrap, std::move(ordered));
    }
    }
    return current;
}

UiNode* FindFirstSelectable(UiNode& root) {
    UiNode* first = nullptr;
    root.ForEach([&](UiNode& node) {
        if (first == nullptr && CanSelect(&node)) {
            first = &node;
        }
    });
    return first;
}

UiNode* FindFirstSelectable(UiTree& tree) {
    if (UiNode* authored = tree.root().Resolve(tree.firstSelected); CanSelect(authored)) {
        return authored;
    }
    return FindFirstSelectable(tree.root());
}

bool HasSelectable(UiTree& tree, const UiNode* node) {
    // CanSelect goes first because it rejects null before node->root() is called.
    return CanSelect(node) && &node->root() == &tree.root();
}

} // namespace Korvo3D
