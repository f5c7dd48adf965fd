#pragma once

#include "screens/MainMenuScreen.h"
#include "screens/MenuScreens.h"

#include <string>

namespace Korvo3D {

class ScreenFields;

// The main menu with its widgets. It offers only what the game has: an operation is bound only
// when the screens it leads to exist (the story screens, the network screens with the network
// layer), and a button that calls nothing bound is hidden. Cancel only plays its sound.
class DefaultMainMenuScreen : public StandardMenuScreen<MainMenuScreen> {
public:
    // Optional widget references (node paths or names).
    std::string buttonNetwork;
    std::string buttonBluetooth;
    std::string cash;      // a text: the coin balance
    std::string mainpanel; // activated by the "mainpanelon" operation

    void ReadFields(ScreenFields& fields);
    void OnShow() override;
    void mainpanelon();

    static constexpr std::string_view CashKey = "Cash";
};

} // namespace Korvo3D
