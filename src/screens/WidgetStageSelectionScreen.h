#pragma once

#include "screens/StageSelectionScreen.h"

#include <string>
#include <vector>

namespace Korvo3D {

class KorvoScreen;
class ScreenFields;
class UiNode;

// The nodes both stage screens show the players' fighters and the hovered stage in.
struct StageScreenWidgets {
    std::string namePlayer1;
    std::string namePlayer2;
    std::string portraitPlayer1;
    std::string portraitPlayer2;
    std::string nameStage;
    std::string screenshotStage;

    void Read(ScreenFields& fields);
    // The chosen fighters' names and big portraits.
    void ShowFighters(KorvoScreen& screen) const;
    // The stage of an index (none out of range: the name empty, no picture).
    void ShowStage(KorvoScreen& screen, int stageIndex) const;
};

// The standard stage screen drawn with the widgets of its screen file: the hovered stage's name
// and picture and the chosen fighters; the horizontal axis wraps through the stages, and the
// layout's buttons may call NextStage, PreviousStage, TrySelectStage and TryDeselectStage.
class WidgetStageSelectionScreen : public DefaultStageSelectionScreen {
public:
    StageScreenWidgets widgets;

    void ReadFields(ScreenFields& fields);
    void OnShow() override;
    void SetHoverIndex(int stageIndex) override;
};

// The grid stage screen: one tile per stage showing its picture, a cursor over the hovered tile,
// and its name and picture; the layout's controls call the four cursor moves.
class WidgetGridStageSelectionScreen : public GridStageSelectionScreen {
public:
    StageScreenWidgets widgets;
    std::vector<std::string> stageWidgets; // the tiles, in the stages' order
    std::string cursorWidget;

    void ReadFields(ScreenFields& fields);
    void OnShow() override;
    void SetHoverIndex(int stageIndex) override;
    void MoveCursor(int stageIndex) override;

private:
    void Copy();
};

} // namespace Korvo3D
