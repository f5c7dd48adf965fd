/*
 * Each fixed step feeds the audio, turns the count of earlier steps into seconds, and leaves for
 * the main menu when the delay is over or an allowed press arrives. OnShow has to run first: it
 * restarts the count and sets _running, without which a step does nothing but audio.
 */
#include "screens/TextureIntroScreen.h"

#include "engine/core/Korvo.h"
#include "screens/ScreenTemplates.h"

namespace Korvo3D {

namespace {

// A button held now that was not held the step before, in either player's inputs.
bool AnyWentDown(const InputEventsMap& previous, const InputEventsMap& current) {
    // An input missing from the previous map counts as not held, so its first appearance with the
    // button down is a press. Axis movement alone does not count.
    for (const auto& [reference, events] : current) {
        const InputEvents* before = previous.Find(reference);
        if (events.button && (before == nullptr || !before->button)) {
            return true;
        }
    }
    return false;
}

} // namespace

void TextureIntroScreen::ReadFields(ScreenFields& fields) {
    audio.Read(fields, false);
    fields.Bool("skippable", skippable);
    fields.Seconds("delayBeforeGoingToMenu", delayBeforeGoingToMenu);
    fields.Seconds("minDelayBeforeSkipping", minDelayBeforeSkipping);
}

void TextureIntroScreen::OnShow() {
    IntroScreen::OnShow();
    ShowScreenTree(*this);
    audio.Open();
    _steps = 0;
    _running = true;
    _left = false;
}

void TextureIntroScreen::DoFixedUpdate(const InputEventsMap& player1PreviousInputs,
                                       const InputEventsMap& player1CurrentInputs,
                                       const InputEventsMap& player2PreviousInputs,
                                       const InputEventsMap& player2CurrentInputs) {
    // Stepped ahead of the _running check, so the audio keeps being driven after the screen has
    // decided to leave.
    audio.Step();
    if (!_running) {
        return;
    }
    // Seconds of the steps driven so far (0 on the first), at the game's rate whatever its speed.
    const double elapsed = static_cast<double>(_steps) / (Korvo::fps > 0 ? Korvo::fps : 60);
    ++_steps;
    const bool pressed = AnyWentDown(player1PreviousInputs, player1CurrentInputs) ||
                         AnyWentDown(player2PreviousInputs, player2CurrentInputs);
    // At 60 steps a second a delay of 3 is reached when 180 steps have gone before. The skip test
    // is strict: with 0.1 a press at 6 / 60 is too early and one at 7 / 60 counts.
    if (elapsed >= static_cast<double>(delayBeforeGoingToMenu) ||
        (skippable && pressed && elapsed > static_cast<double>(minDelayBeforeSkipping))) {
        // Cleared before leaving, so that a later step cannot ask for the main menu again.
        _running = false;
        _left = true;
        GoToMainMenu();
    }
}

} // namespace Korvo3D
