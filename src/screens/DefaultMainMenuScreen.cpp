#include "screens/DefaultMainMenuScreen.h"

#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "host/Preferences.h"
#include "screens/KorvoScreenExtensions.h"
#include "screens/ScreenTemplates.h"
#include "ui/UiTree.h"

#include <algorithm>
#include <vector>

namespace Korvo3D {

namespace {

// Whether a screen of the role is there to be shown: made from a screen file of the pack, not
// the plain stand-in of a role the pack has no screen for.
bool HasScreen(ResourceRef GameGUI::*role) {
    if (Korvo::config == nullptr || Korvo::config->gameGUI == nullptr) {
        return false;
    }
    return !ScreenClassAt((*Korvo::config->gameGUI).*role).empty();
}

// A button whose every click handler is unbound leads nowhere: it is hidden.
void HideButtonsLeadingNowhere(UiTree& tree) {
    tree.root().ForEach([&](UiNode& node) {
        if (node.button && !node.button->onClick.empty() &&
            std::none_of(node.button->onClick.begin(), node.button->onClick.end(),
                         [&](const std::string& name) { return tree.IsBound(name); })) {
            node.SetActive(false);
        }
    });
}

// The buttons left close up: in a list that lost some, those shown take the places of the first
// ones, shifted so that the list stays centred where it was.
void CloseUpButtons(UiTree& tree) {
    tree.root().ForEach([](UiNode& parent) {
        std::vector<float> places;
        std::vector<UiNode*> shown;
        for (const auto& child : parent.children()) {
            if (child->button) {
                places.push_back(child->rectTransform.anchoredPosition.y);
                if (child->activeSelf()) {
                    shown.push_back(child.get());
                }
            }
        }
        if (shown.empty() || shown.size() == places.size()) {
            return;
        }
        const float shift = (places.front() + places.back()) / 2 - (places.front() + places[shown.size() - 1]) / 2;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            shown[i]->rectTransform.anchoredPosition.y = places[i] + shift;
        }
    });
}

} // namespace

void DefaultMainMenuScreen::ReadFields(ScreenFields& fields) {
    audio.Read(fields);
    fields.Node("buttonNetwork", buttonNetwork, ScreenWidget::Button);
    fields.Node("buttonBluetooth", buttonBluetooth, ScreenWidget::Button);
    fields.Node("cash", cash, ScreenWidget::Text);
    fields.Node("mainpanel", mainpanel);
}

void DefaultMainMenuScreen::OnShow() {
    MainMenuScreen::OnShow();
    UiTree* tree = ShowScreenTree(*this);
    if (tree == nullptr) {
        return;
    }
    if (UiNode* balance = ScreenNode(*this, cash); balance != nullptr && balance->text) {
        const int coins = Korvo::preferences != nullptr ? Korvo::preferences->GetInt(CashKey, 0) : 0;
        balance->text->text = std::to_string(coins);
    }
    BindMenuOperations(*tree, {{"Quit", [this] { Quit(); }},
                               {"GoToVersusModeScreen", [this] { GoToVersusModeScreen(); }},
                               {"GoToTrainingModeScreen", [this] { GoToTrainingModeScreen(); }},
                               {"GoToOptionsScreen", [this] { GoToOptionsScreen(); }},
                               {"GoToCreditsScreen", [this] { GoToCreditsScreen(); }},
                               {"mainpanelon", [this] { mainpanelon(); }}});
    // The story needs its own screens; network play its layer and its screens.
    if (HasScreen(&GameGUI::storyModeContinueScreen) && HasScreen(&GameGUI::storyModeGameOverScreen)) {
        BindMenuOperations(*tree, {{"GoToStoryModeScreen", [this] { GoToStoryModeScreen(); }}});
    }
    if (Korvo::isNetworkAddonInstalled && HasScreen(&GameGUI::networkGameScreen)) {
        BindMenuOperations(*tree, {{"GoToNetworkPlayScreen", [this] { GoToNetworkPlayScreen(); }}});
    }
    if (Korvo::isNetworkAddonInstalled && HasScreen(&GameGUI::searchMatchScreen)) {
        BindMenuOperations(*tree, {{"GoToSearchMatchScreen", [this] { GoToSearchMatchScreen(); }}});
    }
    if (Korvo::isBluetoothAddonInstalled && HasScreen(&GameGUI::bluetoothGameScreen)) {
        BindMenuOperations(*tree, {{"GoToBluetoothPlayScreen", [this] { GoToBluetoothPlayScreen(); }}});
    }
    HideButtonsLeadingNowhere(*tree);
    CloseUpButtons(*tree);
    // No network layer: the network buttons cannot be pressed (and Bluetooth play is for phones).
    if (UiNode* network = ScreenNode(*this, buttonNetwork); network != nullptr && network->selectable) {
        network->selectable->interactable = Korvo::isNetworkAddonInstalled;
    }
    if (UiNode* bluetooth = ScreenNode(*this, buttonBluetooth); bluetooth != nullptr && bluetooth->selectable) {
        bluetooth->selectable->interactable = false;
    }
    audio.Open();
    KorvoScreenExtensions::HighlightOption(*this, KorvoScreenExtensions::FindFirstSelectable(*this));
    ShowMenuWidgets(*this);
}

void DefaultMainMenuScreen::mainpanelon() {
    if (UiNode* panel = ScreenNode(*this, mainpanel)) {
        panel->SetActive(true);
    }
}

} // namespace Korvo3D
