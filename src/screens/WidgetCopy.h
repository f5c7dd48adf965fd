#pragma once

// Copying the screens' rule values into their widgets. Every widget is optional: a node the
// screen file does not have, or one without the widget piece, is skipped.

#include "host/ResourceRef.h"
#include "ui/UiNode.h"

#include <string>
#include <string_view>

namespace Korvo3D {

class KorvoScreen;

inline void ShowText(UiNode* node, std::string_view text) {
    // Assigned in place: a text that fits keeps its storage.
    if (node != nullptr && node->text && node->text->text != text) {
        node->text->text.assign(text);
    }
}

// A picture of the pack on an image; an empty reference leaves the image a plain colour.
inline void ShowPicture(UiNode* node, const ResourceRef& picture) {
    if (node != nullptr && node->image && node->image->picture != picture.path) {
        node->image->picture.assign(picture.path);
    }
}

inline void ShowFill(UiNode* node, float fill) {
    if (node != nullptr && node->image) {
        node->image->SetFillAmount(fill);
    }
}

inline void ShowNode(UiNode* node, bool shown) {
    if (node != nullptr) {
        node->SetActive(shown);
    }
}

// Places a marker where a tile lies: the tile's anchors, pivot and position, so that both
// rectangles coincide when they share a parent.
inline void PlaceOver(UiNode* marker, const UiNode* tile) {
    if (marker == nullptr || tile == nullptr) {
        return;
    }
    const RectTransform& from = tile->rectTransform;
    RectTransform& to = marker->rectTransform;
    to.anchorMin = from.anchorMin;
    to.anchorMax = from.anchorMax;
    to.pivot = from.pivot;
    to.anchoredPosition = from.anchoredPosition;
}

} // namespace Korvo3D
