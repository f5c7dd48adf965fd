/*
 * Holds the user-interface settings as two plain records, with the scaler settings nested in
 * GameGUI through a pointer. Screens are kept as resource references, which the content writer
 * stores as path strings. Members and field lists have to be kept in step, since the writer
 * reaches a member only through its list entry.
 */
#pragma once

// Screens, fades and the user-interface scaler.

#include "definitions/LanguageOptions.h"
#include "fixedmath/Color.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Vector2.h"
#include "host/ResourceRef.h"
#include "util/FieldList.h"

#include <memory>

namespace Korvo3D {

// Settings passed unchanged to the host's user-interface scaler; its enumerations by number.
struct CanvasScalerInformation {
    float defaultSpriteDPI = 96;
    float fallbackScreenDPI = 96;
    float matchWidthOrHeight = 0;
    int physicalUnit = 3;
    float referencePixelsPerUnit = 100;
    // Written as one value: with a width of 1280 the file holds {"x": 1280.0, "y": 1080.0},
    // including the unchanged height.
    Vector2 referenceResolution{1920, 1080};
    float scaleFactor = 1;
    int screenMatchMode = 0;
    int scaleMode = 0;
};

KORVO_RECORD_TYPE(CanvasScalerInformation);
KORVO_FIELDS(CanvasScalerInformation) {
    KORVO_FIELD(defaultSpriteDPI);
    KORVO_FIELD(fallbackScreenDPI);
    KORVO_FIELD(matchWidthOrHeight);
    KORVO_FIELD(physicalUnit);
    KORVO_FIELD(referencePixelsPerUnit);
    KORVO_FIELD(referenceResolution);
    KORVO_FIELD(scaleFactor);
    KORVO_FIELD(screenMatchMode);
    KORVO_FIELD(scaleMode);
}

// The screen template of each role, the fades between screens, rounds and matches, and gauges.
struct GameGUI {
    // Without gauges, gauge is never gained, refilled or required.
    bool hasGauge = true;
    // The fade durations exist only in fixed point, so a file shows their raw integers and not
    // 0.5.
    FPLibrary::Fix64 screenFadeDuration = FPLibrary::Fix64::FromDouble(0.5);
    FPLibrary::Fix64 gameFadeDuration = FPLibrary::Fix64::FromDouble(0.5);
    FPLibrary::Fix64 roundFadeDuration = FPLibrary::Fix64::FromDouble(0.5);
    // Opaque black; the last component is alpha.
    Color screenFadeColor{0, 0, 0, 1};
    Color gameFadeColor{0, 0, 0, 1};
    Color roundFadeColor{0, 0, 0, 1};
    bool useCanvasScaler = false;
    // Allocated from the start, unlike announcer, so the settings exist even while useCanvasScaler
    // is off. An untouched scaler matches the default and is left out of a content file, while a
    // null one differs from it and is written as null. Copies of GameGUI share this object, so a
    // change through one copy shows in the others.
    std::shared_ptr<CanvasScalerInformation> canvasScaler = std::make_shared<CanvasScalerInformation>();
    // Each screen reference is written as its path alone, which must be valid UTF-8 or the writer
    // reports an error.
    ResourceRef introScreen;
    ResourceRef mainMenuScreen;
    ResourceRef optionsScreen;
    ResourceRef creditsScreen;
    ResourceRef pauseScreen;
    ResourceRef characterSelectionScreen;
    ResourceRef stageSelectionScreen;
    ResourceRef loadingBattleScreen;
    ResourceRef battleGUI;
    // The battle HUD's announcer clips; none leaves the HUD silent.
    std::shared_ptr<AnnouncerOptions> announcer;
    ResourceRef storyModeContinueScreen;
    ResourceRef storyModeGameOverScreen;
    ResourceRef storyModeCongratulationsScreen;
    ResourceRef versusModeScreen;
    ResourceRef versusModeAfterBattleScreen;
    ResourceRef connectionLostScreen;
    ResourceRef hostGameScreen;
    ResourceRef joinGameScreen;
    ResourceRef networkGameScreen;
    ResourceRef bluetoothGameScreen;
    ResourceRef randomMatchScreen;
    ResourceRef searchMatchScreen;
};

KORVO_RECORD_TYPE(GameGUI);
// Moving an entry moves its key in newly written files.
KORVO_FIELDS(GameGUI) {
    KORVO_FIELD(hasGauge);
    KORVO_FIELD(screenFadeDuration);
    KORVO_FIELD(gameFadeDuration);
    KORVO_FIELD(roundFadeDuration);
    KORVO_FIELD(screenFadeColor);
    KORVO_FIELD(gameFadeColor);
    KORVO_FIELD(roundFadeColor);
    KORVO_FIELD(useCanvasScaler);
    KORVO_FIELD(canvasScaler);
    KORVO_FIELD(introScreen);
    KORVO_FIELD(mainMenuScreen);
    KORVO_FIELD(optionsScreen);
    KORVO_FIELD(creditsScreen);
    KORVO_FIELD(pauseScreen);
    KORVO_FIELD(characterSelectionScreen);
    KORVO_FIELD(stageSelectionScreen);
    KORVO_FIELD(loadingBattleScreen);
    KORVO_FIELD(battleGUI);
    KORVO_FIELD(announcer);
    KORVO_FIELD(storyModeContinueScreen);
    KORVO_FIELD(storyModeGameOverScreen);
    KORVO_FIELD(storyModeCongratulationsScreen);
    KORVO_FIELD(versusModeScreen);
    KORVO_FIELD(versusModeAfterBattleScreen);
    KORVO_FIELD(connectionLostScreen);
    KORVO_FIELD(hostGameScreen);
    KORVO_FIELD(joinGameScreen);
    KORVO_FIELD(networkGameScreen);
    KORVO_FIELD(bluetoothGameScreen);
    KORVO_FIELD(randomMatchScreen);
    KORVO_FIELD(searchMatchScreen);
}

} // namespace Korvo3D
