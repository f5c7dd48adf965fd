#pragma once

// The menu navigation every screen shares: reading the menu inputs of one or two players (axis
// and button edges between the previous and the current step), moving the cursor, stepping
// sliders, confirming and cancelling.
//
// A screen reaches its node tree as the UiTree component of its own scene object, and the
// cursor as the event system of the current canvas (UiCanvas::Current()). Without either, or
// with the event system disabled (during a fade), nothing navigates.

#include "engine/core/KorvoScreen.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Vector2.h"
#include "host/ResourceRef.h"
#include "input/InputEventsMap.h"

#include <functional>
#include <vector>

namespace Korvo3D {

class UiEventSystem;
class UiNode;
class UiTree;

namespace KorvoScreenExtensions {

// How far one cursor step moves a slider that is not whole-number: a share of its range.
inline constexpr float NormalizedSliderSpeed = 0.1f;

using MoveCursorAction = std::function<void(
    KorvoScreen& screen, FPLibrary::Fix64 horizontalAxis, FPLibrary::Fix64 verticalAxis, bool horizontalAxisDown,
    bool verticalAxisDown, bool confirmButtonDown, bool cancelButtonDown, const ResourceRef& sound)>;

// What a directional or button edge runs, with the sound handed to it.
struct MoveCursorCallback {
    MoveCursorAction action;
    ResourceRef sound;
};

struct ActionCallback {
    std::function<void(const ResourceRef& sound)> action;
    ResourceRef sound;
};

// The screen's tree (a UiTree on its scene object), or null.
UiTree* GetTree(KorvoScreen& screen);
// The current canvas's event system, or null.
UiEventSystem* GetEventSystem();

// One player's menu navigation with the default callbacks: false without an enabled event
// system, or while a text field is selected (typing is not navigation); otherwise true when an
// axis, confirm or cancel edge happened. Confirm acts on the node selected once the cursor has
// moved (so a confirm with nothing selected selects the first node and confirms it).
bool DefaultNavigationSystem(KorvoScreen& screen, const InputEventsMap& previousInputs,
                             const InputEventsMap& currentInputs, const ResourceRef& moveCursorSound,
                             const ResourceRef& confirmSound, const ResourceRef& cancelSound,
                             const std::function<void()>& cancelAction);
// Player 1, then player 2 when player 1 did nothing.
bool DefaultNavigationSystem(KorvoScreen& screen, const InputEventsMap& player1PreviousInputs,
                             const InputEventsMap& player1CurrentInputs, const InputEventsMap& player2PreviousInputs,
                             const InputEventsMap& player2CurrentInputs, const ResourceRef& moveCursorSound,
                             const ResourceRef& confirmSound, const ResourceRef& cancelSound,
                             const std::function<void()>& cancelAction);

// The same with the screen's own callbacks (each may be empty).
bool SpecialNavigationSystem(KorvoScreen& screen, const InputEventsMap& previousInputs,
                             const InputEventsMap& currentInputs, const MoveCursorCallback& moveCursor,
                             const ActionCallback& confirm, const ActionCallback& cancel);
bool SpecialNavigationSystem(KorvoScreen& screen, const InputEventsMap& player1PreviousInputs,
                             const InputEventsMap& player1CurrentInputs, const InputEventsMap& player2PreviousInputs,
                             const InputEventsMap& player2CurrentInputs, const MoveCursorCallback& moveCursor,
                             const ActionCallback& confirm, const ActionCallback& cancel);

// Selects the first node when nothing is selected and any edge happened; steps a selected slider
// along its own axis (one unit when whole-number, NormalizedSliderSpeed of the range otherwise,
// the sign by its direction); any other direction edge moves the cursor.
void DefaultMoveCursorAction(KorvoScreen& screen, FPLibrary::Fix64 horizontalAxis, FPLibrary::Fix64 verticalAxis,
                             bool horizontalAxisDown, bool verticalAxisDown, bool confirmButtonDown,
                             bool cancelButtonDown, const ResourceRef& sound);
// Clicks a button, or inverts a toggle, with the sound; nothing for other nodes or null.
void DefaultConfirmAction(UiNode* target, const ResourceRef& sound);
// Plays the sound and runs the action (when set).
void DefaultCancelAction(const std::function<void()>& action, const ResourceRef& sound);

// Moves the cursor in a direction (positive vertical is up), playing the sound when it moves.
void MoveCursor(KorvoScreen& screen, Vector2 direction, const ResourceRef& sound);
// Makes the node the cursor; a text field starts being typed into with its caret at the end.
void HighlightOption(KorvoScreen& screen, UiNode* option);
// The node the cursor starts on in the screen's tree, or null.
UiNode* FindFirstSelectable(KorvoScreen& screen);
// Where the cursor goes from the selected node in a direction, with the screen's wrapInput; the
// first selectable when nothing is selected or the move finds nothing. Every active selectable
// on the canvas is a candidate.
UiNode* FindSelectable(KorvoScreen& screen, Vector2 direction);
// The same from a given node, with an optional white list of candidates, without the fallback:
// null when the move finds nothing.
UiNode* FindSelectable(KorvoScreen& screen, UiNode* current, Vector2 direction, bool wrapInput,
                       const std::vector<UiNode*>& whiteList = {});
// Whether the node is in the screen's tree and the cursor may stand on it.
bool HasSelectable(KorvoScreen& screen, const UiNode* node);

} // namespace KorvoScreenExtensions
} // namespace Korvo3D
