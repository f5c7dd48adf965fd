#include "screens/NetworkScreenDefaults.h"

#include "engine/core/Korvo.h"
#include "engine/core/KorvoScreen.h"
#include "screens/KorvoScreenExtensions.h"
#include "ui/UiNode.h"
#include "ui/UiTree.h"

#include <cmath>

namespace Korvo3D {

using FPLibrary::Fix64;

void NetworkScreenAudio::Open() {
    // floor(seconds x fps) steps, one while the step length is not positive.
    _stepsLeft = Korvo::fixedDeltaTime() <= Fix64::Zero
                     ? 1
                     : static_cast<int>(std::floor(static_cast<double>(delayBeforePlayingMusic) * Korvo::fps));
}

void NetworkScreenAudio::Step() {
    if (_stepsLeft < 0) {
        return;
    }
    if (_stepsLeft-- > 0) {
        return;
    }
    if (!music.empty()) {
        Korvo::PlayMusic(music);
    }
    if (!onLoadSound.empty()) {
        Korvo::PlaySound(onLoadSound);
    }
}

void BindNetworkScreenOperations(KorvoScreen& screen,
                                 std::initializer_list<std::pair<const char*, NetworkScreenOperation>> operations) {
    UiTree* tree = KorvoScreenExtensions::GetTree(screen);
    if (tree == nullptr) {
        return;
    }
    for (const auto& [name, operation] : operations) {
        tree->Bind(name, [operation](UiNode&) { operation(); });
    }
}

void OpenNetworkScreen(KorvoScreen& screen, NetworkScreenAudio& audio) {
    audio.Open();
    KorvoScreenExtensions::HighlightOption(screen, KorvoScreenExtensions::FindFirstSelectable(screen));
}

void StepNetworkScreen(KorvoScreen& screen, NetworkScreenAudio& audio, const InputEventsMap& player1PreviousInputs,
                       const InputEventsMap& player1CurrentInputs, const InputEventsMap& player2PreviousInputs,
                       const InputEventsMap& player2CurrentInputs, const std::function<void()>& cancel) {
    audio.Step();
    KorvoScreenExtensions::DefaultNavigationSystem(screen, player1PreviousInputs, player1CurrentInputs,
                                                   player2PreviousInputs, player2CurrentInputs, audio.moveCursorSound,
                                                   audio.selectSound, audio.cancelSound, cancel);
}

namespace {

UiNode* Find(KorvoScreen& screen, std::string_view node) {
    UiTree* tree = KorvoScreenExtensions::GetTree(screen);
    return tree == nullptr || node.empty() ? nullptr : tree->root().Resolve(node);
}

} // namespace

void SetNetworkScreenText(KorvoScreen& screen, std::string_view node, const std::string& text) {
    if (UiNode* found = Find(screen, node); found != nullptr && found->text) {
        found->text->text = text;
    }
}

std::string NetworkScreenText(KorvoScreen& screen, std::string_view node) {
    UiNode* found = Find(screen, node);
    if (found == nullptr) {
        return {};
    }
    if (found->textField) {
        return found->textField->text;
    }
    return found->text ? found->text->text : std::string();
}

} // namespace Korvo3D
