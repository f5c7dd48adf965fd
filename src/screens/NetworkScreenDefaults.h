#pragma once

// What the default network screens share with the menus: the opening block of sounds and music,
// the cursor on the first selectable and shown on its node, their operations bound by name in
// their tree, and the default navigation with its sounds each step.

#include "engine/core/KorvoScreen.h"
#include "host/ResourceRef.h"
#include "input/InputEventsMap.h"
#include "screens/KorvoScreenExtensions.h"
#include "screens/MenuScreens.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace Korvo3D {

class KorvoScreen;

using NetworkScreenOperation = MenuOperation;

// Binds each operation name in the screen's tree (nothing without a tree).
void BindNetworkScreenOperations(KorvoScreen& screen,
                                 std::initializer_list<std::pair<const char*, NetworkScreenOperation>> operations);

// A network screen with the default behaviour: the menus' standard screen (its sounds, cursor and
// navigation, cancel doing what the screen says), opened with the cursor on its first selectable.
template <class Screen> class DefaultNetworkScreenOf : public StandardMenuScreen<Screen> {
public:
    void OnShow() override {
        Screen::OnShow();
        OpenMenuScreen(*this, this->audio, true);
    }
};

// Writes the text of a text widget of the screen's tree (a node path or name); nothing when the
// reference is empty or names no text.
void SetNetworkScreenText(KorvoScreen& screen, std::string_view node, const std::string& text);
// The text of a text widget or a text field of the screen's tree; empty when there is none.
std::string NetworkScreenText(KorvoScreen& screen, std::string_view node);

} // namespace Korvo3D
