#pragma once

#include "screens/LoadingBattleScreen.h"
#include "screens/MenuScreens.h"

#include <string>

namespace Korvo3D {

class ScreenFields;

// The loading screen: both boxers' names and big portraits and the stage's picture. Once its
// presentation has shown for presentationTime seconds it calls StartGame, and the battle starts
// the configuration's preloading time after that.
class DefaultLoadingBattleScreen : public LoadingBattleScreen {
public:
    MenuAudio audio;
    std::string namePlayer1, namePlayer2;         // texts
    std::string portraitPlayer1, portraitPlayer2; // images
    std::string screenshotStage;                  // an image
    float presentationTime = 0.5f;

    void ReadFields(ScreenFields& fields);
    void OnShow() override;
    void DoFixedUpdate(const InputEventsMap& player1PreviousInputs, const InputEventsMap& player1CurrentInputs,
                       const InputEventsMap& player2PreviousInputs,
                       const InputEventsMap& player2CurrentInputs) override;
    // Starts the battle after the preloading time.
    void StartGame();

private:
    int _stepsUntilStartGame = -1;
    int _stepsUntilBattle = -1;
};

} // namespace Korvo3D
