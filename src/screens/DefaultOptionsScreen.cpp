/*
 * Shows the game's settings in widgets and takes the player's changes back. Widgets run named
 * operations bound in OnShow; the setters behind them work only while the screen is visible,
 * change the setting through the base or the preferences, and then update the widget. Key bindings
 * go another way: StartBinding opens a capture, DoFixedUpdate feeds it through StepCapture instead
 * of the menu navigation, and ShowBindings redraws the result. Rows and capture both name a
 * binding by its slot, an index into the list held by _bindings.
 */
#include "screens/DefaultOptionsScreen.h"

#include "definitions/AIOptions.h"
#include "definitions/DebugOptions.h"
#include "definitions/GlobalInfo.h"
#include "definitions/InputOptions.h"
#include "engine/core/Korvo.h"
#include "host/InputDevice.h"
#include "host/Preferences.h"
#include "input/InputMappingController.h"
#include "screens/KorvoScreenExtensions.h"
#include "screens/ScreenTemplates.h"
#include "ui/UiTree.h"

#include <algorithm>
#include <cmath>

namespace Korvo3D {

// Empty until set, and tested before it is called. Being thread_local, a function set on one
// thread is not seen by a screen running on another.
thread_local std::function<void()> DefaultOptionsScreen::onBindingsChanged;
// Gets both flags, fullscreen first and vsync second, whichever of them changed.
thread_local std::function<void(bool, bool)> DefaultOptionsScreen::onDisplayChanged;

namespace {

void SetToggle(UiNode* node, bool on) {
    if (node != nullptr && node->toggle) {
        node->toggle->isOn = on;
    }
}

void SetSlider(UiNode* node, float value) {
    if (node != nullptr && node->slider) {
        node->slider->SetValue(value);
    }
}

void SetText(UiNode* node, const std::string& text) {
    if (node != nullptr && node->text) {
        node->text->text = text;
    }
}

// Looks the level up among the enum's names; a value without a name is shown as its number.
std::string LevelName(AIDifficultyLevel level) {
    for (const auto& [value, name] : EnumNames(level)) {
        if (value == level) {
            return std::string(name);
        }
    }
    return std::to_string(static_cast<int>(level));
}

std::string EngineName(AIEngine engine) {
    return engine == AIEngine::RandomAI ? "Random" : "Fuzzy";
}

const Color Normal{1, 1, 1, 1};
const Color Shared{1, 0.45f, 0.35f, 1};

// The slot of a row ("row7" is slot 7).
std::optional<std::size_t> SlotOfRow(const UiNode& caller) {
    // The clicked button must be a direct child of its row, since only the parent's name is looked
    // at.
    const UiNode* row = caller.parent();
    if (row == nullptr || !row->name().starts_with("row")) {
        return std::nullopt;
    }
    const std::string number = row->name().substr(3);
    // Digits only: a parent called "rows1" leaves "s1", which std::stoul would throw on, so it
    // counts as no row.
    if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::stoul(number));
}

// What a row shows for a binding: pad buttons by their number, an axis's pad side as its stick.
std::string Shown(const BindingSlot& slot, BindingDevice device, const std::string& bound) {
    constexpr std::string_view Pad = "joystick button ";
    if (device == BindingDevice::Gamepad && slot.axis) {
        return "stick";
    }
    // "joystick button 3" becomes "pad 3"; other names pass through unchanged, and an empty
    // binding shows as a dash.
    if (bound.starts_with(Pad)) {
        return "pad " + bound.substr(Pad.size());
    }
    return bound.empty() ? "-" : bound;
}

} // namespace

void DefaultOptionsScreen::ReadFields(ScreenFields& fields) {
    audio.Read(fields);
    for (auto [key, into] : {std::pair{"musicToggle", &musicToggle},
                             {"soundToggle", &soundToggle},
                             {"debugModeToggle", &debugModeToggle},
                             {"fullscreenToggle", &fullscreenToggle},
                             {"vsyncToggle", &vsyncToggle}}) {
        fields.Node(key, *into, ScreenWidget::Toggle);
    }
    for (auto [key, into] : {std::pair{"musicSlider", &musicSlider},
                             {"soundSlider", &soundSlider},
                             {"difficultySlider", &difficultySlider}}) {
        fields.Node(key, *into, ScreenWidget::Slider);
    }
    for (auto [key, into] : {std::pair{"difficultyName", &difficultyName},
                             {"aiEngineName", &aiEngineName},
                             {"bindingStatus", &bindingStatus}}) {
        fields.Node(key, *into, ScreenWidget::Text);
    }
    fields.Node("changeControlsButton", changeControlsButton, ScreenWidget::Button);
    fields.Node("cancelButton", cancelButton, ScreenWidget::Button);
    for (auto [key, into] : {std::pair{"generalPanel", &generalPanel},
                             {"controlsPanel", &controlsPanel},
                             {"bindingRow", &bindingRow},
                             {"bindingRows1", &bindingRows1},
                             {"bindingRows2", &bindingRows2}}) {
        fields.Node(key, *into);
    }
}

UiNode* DefaultOptionsScreen::Node(const std::string& reference) {
    return ScreenNode(*this, reference);
}

void DefaultOptionsScreen::OnShow() {
    OptionsScreen::OnShow();
    // Set before the operations are bound, because the setters and StartBinding ignore calls while
    // this is false.
    visible = true;
    UiTree* tree = ShowScreenTree(*this);
    audio.Open();
    if (tree != nullptr) {
        BindMenuOperations(*tree, {{"ToggleMusic", [this] { ToggleMusic(); }},
                                   {"ToggleSoundFX", [this] { ToggleSoundFX(); }},
                                   {"ToggleDebugMode", [this] { ToggleDebugMode(); }},
                                   {"ToggleAIEngine", [this] { ToggleAIEngine(); }},
                                   {"SetMusicVolume", [this] { SetMusicVolumeFromSlider(); }},
                                   {"SetSoundFXVolume", [this] { SetSoundFXVolumeFromSlider(); }},
                                   {"SetAIDifficulty", [this] { SetAIDifficultyFromSlider(); }},
                                   {"ToggleFullscreen",
                                    [this] {
                                        if (UiNode* node = Node(fullscreenToggle); node && node->toggle) {
                                            SetFullscreen(node->toggle->isOn);
                                        }
                                    }},
                                   {"ToggleVsync",
                                    [this] {
                                        if (UiNode* node = Node(vsyncToggle); node && node->toggle) {
                                            SetVsync(node->toggle->isOn);
                                        }
                                    }},
                                   {"GoToMainMenuScreen", [this] { GoToMainMenuScreen(); }},
                                   {"GoToControlsScreen", [this] { GoToControlsScreen(); }},
                                   {"ShowControls", [this] { ShowControls(true); }},
                                   {"HideControls", [this] { ShowControls(false); }},
                                   {"ResetBindings", [this] { ResetBindings(); }}});
        // The rows are copies of one template and share these two operations, so the caller's row
        // tells which slot is meant.
        tree->Bind("BindKey", [this](UiNode& caller) {
            if (const auto slot = SlotOfRow(caller)) {
                StartBinding(*slot, BindingDevice::Keyboard);
            }
        });
        tree->Bind("BindPad", [this](UiNode& caller) {
            if (const auto slot = SlotOfRow(caller)) {
                StartBinding(*slot, BindingDevice::Gamepad);
            }
        });
    }
    if (Korvo::config != nullptr && Korvo::preferences != nullptr) {
        _bindings = std::make_shared<OptionsBindings>(*Korvo::config, *Korvo::preferences);
    }
    _capture.reset();
    // The rows need _bindings from above. ShowControls comes after ShowValues because it fills in
    // the rows' bindings and moves the highlight into the general panel.
    BuildBindingRows();
    ShowValues();
    ShowControls(false);
    ShowMenuWidgets(*this);
}

void DefaultOptionsScreen::OnHide() {
    OptionsScreen::OnHide();
    visible = false;
    // A binding still waiting for its key ends with the screen.
    _capture.reset();
}

void DefaultOptionsScreen::ShowValues() {
    const GlobalInfo* config = Korvo::config;
    if (config == nullptr) {
        return;
    }
    SetToggle(Node(musicToggle), config->music);
    SetSlider(Node(musicSlider), config->musicVolume);
    SetToggle(Node(soundToggle), config->soundfx);
    SetSlider(Node(soundSlider), config->soundfxVolume);
    if (UiNode* slider = Node(difficultySlider); slider != nullptr && slider->slider) {
        // The slider's positions are indices into the difficulty list: five settings give 0 to 4,
        // and an empty list gives 0 to 0 instead of a negative end. The range is set before
        // ShowDifficulty places the slider in it.
        const auto count = static_cast<float>(config->aiOptions->difficultySettings.size());
        slider->slider->wholeNumbers = true;
        slider->slider->SetRange(0, std::max(0.0f, count - 1));
    }
    ShowDifficulty(Korvo::GetAIDifficulty());
    SetText(Node(aiEngineName), EngineName(Korvo::GetAIEngine()));
    SetToggle(Node(debugModeToggle), config->debugOptions->debugMode);
    if (Korvo::preferences != nullptr) {
        // The defaults, fullscreen off and vsync on, must match those read in SetFullscreen and
        // SetVsync, or the widgets and the display hook would disagree while nothing is stored
        // yet.
        SetToggle(Node(fullscreenToggle), Korvo::preferences->GetInt(FullscreenKey, 0) != 0);
        SetToggle(Node(vsyncToggle), Korvo::preferences->GetInt(VsyncKey, 1) != 0);
    }
    if (UiNode* controls = Node(changeControlsButton)) {
        // Only the input-mapping layer has a bindings screen of its own.
        controls->SetActive(config->inputOptions->inputManagerType == InputManagerType::InputMapping &&
                            InputMappingController::inputConfiguration != nullptr);
    }
    KorvoScreenExtensions::HighlightOption(*this, KorvoScreenExtensions::FindFirstSelectable(*this));
}

// Settings that are not in the configured list leave the slider where it is but still show their
// name; null changes nothing.
void DefaultOptionsScreen::ShowDifficulty(const std::shared_ptr<AIDifficultySettings>& settings) {
    const int index = GetDifficultyIndex(settings);
    if (index >= 0) {
        SetSlider(Node(difficultySlider), static_cast<float>(index));
    }
    if (settings != nullptr) {
        SetText(Node(difficultyName), LevelName(settings->difficultyLevel));
    }
}

// The base changes the setting first; the toggle is then set from what the screen reports as the
// present state, not from the argument. The sound, volume, AI engine and debug setters below work
// alike.
void DefaultOptionsScreen::SetMusic(bool on) {
    if (visible) {
        OptionsScreen::SetMusic(on);
        SetToggle(Node(musicToggle), !IsMusicMuted());
    }
}

void DefaultOptionsScreen::SetSoundFX(bool on) {
    if (visible) {
        OptionsScreen::SetSoundFX(on);
        SetToggle(Node(soundToggle), !IsSoundMuted());
    }
}

void DefaultOptionsScreen::SetMusicVolume(float volume) {
    if (visible) {
        OptionsScreen::SetMusicVolume(volume);
        SetSlider(Node(musicSlider), GetMusicVolume());
    }
}

void DefaultOptionsScreen::SetSoundFXVolume(float volume) {
    if (visible) {
        OptionsScreen::SetSoundFXVolume(volume);
        SetSlider(Node(soundSlider), GetSoundFXVolume());
    }
}

void DefaultOptionsScreen::SetMusicVolumeFromSlider() {
    if (UiNode* slider = Node(musicSlider); slider != nullptr && slider->slider) {
        SetMusicVolume(slider->slider->value());
    }
}

void DefaultOptionsScreen::SetSoundFXVolumeFromSlider() {
    if (UiNode* slider = Node(soundSlider); slider != nullptr && slider->slider) {
        SetSoundFXVolume(slider->slider->value());
    }
}

// Here the widgets follow the argument and not a value read back.
void DefaultOptionsScreen::SetAIDifficulty(const std::shared_ptr<AIDifficultySettings>& settings) {
    if (visible) {
        OptionsScreen::SetAIDifficulty(settings);
        ShowDifficulty(settings);
    }
}

void DefaultOptionsScreen::SetAIDifficultyFromSlider() {
    UiNode* slider = Node(difficultySlider);
    if (slider == nullptr || !slider->slider || Korvo::config == nullptr) {
        return;
    }
    const auto& settings = Korvo::config->aiOptions->difficultySettings;
    // The slider holds a float, so the nearest index is taken: 1.9999 gives 2. The range check
    // covers an empty list and a value beyond the last setting.
    const long index = std::lround(slider->slider->value());
    if (index >= 0 && static_cast<std::size_t>(index) < settings.size()) {
        SetAIDifficulty(settings[static_cast<std::size_t>(index)]);
    }
}

int DefaultOptionsScreen::GetDifficultyIndex(const std::shared_ptr<AIDifficultySettings>& settings) const {
    if (settings == nullptr || Korvo::config == nullptr) {
        return -1;
    }
    const auto& all = Korvo::config->aiOptions->difficultySettings;
    // Compares pointers, not contents: a copy with equal values is not found and yields -1.
    const auto found = std::find(all.begin(), all.end(), settings);
    return found != all.end() ? static_cast<int>(found - all.begin()) : -1;
}

void DefaultOptionsScreen::SetAIEngine(AIEngine engine) {
    if (visible) {
        OptionsScreen::SetAIEngine(engine);
        SetText(Node(aiEngineName), EngineName(Korvo::GetAIEngine()));
    }
}

void DefaultOptionsScreen::SetDebugMode(bool on) {
    if (visible) {
        OptionsScreen::SetDebugMode(on);
        SetToggle(Node(debugModeToggle), Korvo::config->debugOptions->debugMode);
    }
}

// The toggle's own state is taken as the wanted value; flipping the setting here as well could
// leave widget and setting opposed. A layout without the widget falls back on the base's toggle.
// ToggleSoundFX and ToggleDebugMode follow the same rule.
void DefaultOptionsScreen::ToggleMusic() {
    UiNode* toggle = Node(musicToggle);
    if (toggle != nullptr && toggle->toggle) {
        SetMusic(toggle->toggle->isOn);
    } else if (visible) {
        OptionsScreen::ToggleMusic();
    }
}

void DefaultOptionsScreen::ToggleSoundFX() {
    UiNode* toggle = Node(soundToggle);
    if (toggle != nullptr && toggle->toggle) {
        SetSoundFX(toggle->toggle->isOn);
    } else if (visible) {
        OptionsScreen::ToggleSoundFX();
    }
}

void DefaultOptionsScreen::ToggleDebugMode() {
    UiNode* toggle = Node(debugModeToggle);
    if (toggle != nullptr && toggle->toggle) {
        SetDebugMode(toggle->toggle->isOn);
    } else if (visible) {
        OptionsScreen::ToggleDebugMode();
    }
}

void DefaultOptionsScreen::ToggleAIEngine() {
    if (visible) {
        OptionsScreen::ToggleAIEngine();
    }
}

void DefaultOptionsScreen::SetFullscreen(bool on) {
    if (!visible || Korvo::preferences == nullptr) {
        return;
    }
    // Stored before the display hook runs, so a hook that reads the preferences finds the new
    // value.
    Korvo::preferences->SetInt(FullscreenKey, on ? 1 : 0);
    Korvo::preferences->Flush();
    SetToggle(Node(fullscreenToggle), on);
    if (onDisplayChanged) {
        // The other flag comes from the preferences, since this call knows only its own.
        onDisplayChanged(on, Korvo::preferences->GetInt(VsyncKey, 1) != 0);
    }
}

void DefaultOptionsScreen::SetVsync(bool on) {
    if (!visible || Korvo::preferences == nullptr) {
        return;
    }
    Korvo::preferences->SetInt(VsyncKey, on ? 1 : 0);
    Korvo::preferences->Flush();
    SetToggle(Node(vsyncToggle), on);
    if (onDisplayChanged) {
        onDisplayChanged(Korvo::preferences->GetInt(FullscreenKey, 0) != 0, on);
    }
}

// Cancel backs out one level at a time: a waiting capture keeps the screen as it is, an open
// controls panel closes, and only after that is the cancel button clicked, so leaving runs
// whatever that button is bound to.
void DefaultOptionsScreen::CancelAction() {
    if (_capture) {
        return;
    }
    UiNode* controls = Node(controlsPanel);
    if (controls != nullptr && controls->activeSelf()) {
        ShowControls(false);
        return;
    }
    if (UiNode* cancel = Node(cancelButton)) {
        cancel->Click();
    }
}

void DefaultOptionsScreen::ShowControls(bool controls) {
    UiNode* general = Node(generalPanel);
    UiNode* panel = Node(controlsPanel);
    // A layout without a controls panel has nothing to switch, so the highlight and a waiting
    // capture stay as they are.
    if (panel == nullptr) {
        return;
    }
    _capture.reset();
    // The panels are switched before the search below, which accepts only nodes active in the
    // whole hierarchy.
    panel->SetActive(controls);
    if (general != nullptr) {
        general->SetActive(!controls);
    }
    ShowBindings();
    KorvoScreenExtensions::HighlightOption(*this, nullptr);
    UiNode* first = nullptr;
    (controls ? *panel : (general != nullptr ? *general : *panel)).ForEach([&](UiNode& node) {
        // The first usable node of the panel now showing takes the highlight, so the cursor does
        // not stay on one just hidden. If none qualifies, the screen's first selectable is used.
        if (first == nullptr && node.IsInteractable() && node.activeInHierarchy()) {
            first = &node;
        }
    });
    KorvoScreenExtensions::HighlightOption(*this, first != nullptr ? first
                                                                   : KorvoScreenExtensions::FindFirstSelectable(*this));
}

// ---- Bindings ----

void DefaultOptionsScreen::BuildBindingRows() {
    UiNode* row = Node(bindingRow);
    // Made once per screen: shown again, it keeps its rows.
    if (row == nullptr || _bindings == nullptr || _rowsBuilt) {
        return;
    }
    _rowsBuilt = true;
    row->SetActive(false);
    // One row's height plus a gap of 6: with a height of 34, a player's first three rows move by
    // 0, 40 and 80.
    const float spacing = row->rectTransform.sizeDelta.y + 6;
    // Rows are counted per player, so each list starts from the template's position; a slot's
    // player must be 1 or 2 to index this.
    int shown[2] = {0, 0};
    const auto& slots = _bindings->slots();
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        const int player = slots[slot].player;
        UiNode* list = Node(player == 1 ? bindingRows1 : bindingRows2);
        if (list == nullptr) {
            continue;
        }
        auto copy = std::make_unique<UiNode>(*row);
        // Named by the slot's index over both players, not by its place in the list: SlotOfRow
        // reads the slot from this name, and ShowBindings finds the row by it.
        copy->SetName("row" + std::to_string(slot));
        copy->SetActive(true);
        copy->rectTransform.anchoredPosition.y += spacing * static_cast<float>(shown[player - 1]++);
        SetText(copy->Find("label"), slots[slot].label);
        list->AddChild(std::move(copy));
    }
}

void DefaultOptionsScreen::ShowBindings() {
    if (_bindings == nullptr) {
        return;
    }
    const auto& slots = _bindings->slots();
    // Indexed by the device's enum value, so Keyboard and Gamepad must be 0 and 1 in some order.
    std::vector<bool> shared[2] = {std::vector<bool>(slots.size()), std::vector<bool>(slots.size())};
    std::string conflicts;
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        for (BindingDevice device : {BindingDevice::Keyboard, BindingDevice::Gamepad}) {
            const auto others = _bindings->Conflicts(slot, device);
            shared[static_cast<int>(device)][slot] = !others.empty();
            // If slots 2 and 7 share one key, both are marked, but the pair is written only from
            // slot 2, where the other index is the larger; from slot 7 it would be a repeat.
            if (!others.empty() && others.front() > slot) {
                const BindingSlot& other = slots[others.front()];
                conflicts += (conflicts.empty() ? "" : "; ") + _bindings->Bound(slot, device) + ": P" +
                             std::to_string(slots[slot].player) + " " + slots[slot].label + " and P" +
                             std::to_string(other.player) + " " + other.label;
            }
        }
    }
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        UiNode* row = Node("row" + std::to_string(slot));
        if (row == nullptr) {
            continue;
        }
        for (BindingDevice device : {BindingDevice::Keyboard, BindingDevice::Gamepad}) {
            UiNode* button = row->Find(device == BindingDevice::Keyboard ? "key" : "pad");
            // The button's own text, or its child "label"'s.
            UiNode* label = button == nullptr ? nullptr : (button->text ? button : button->Find("label"));
            if (label == nullptr || !label->text) {
                continue;
            }
            const bool waiting = _capture && _capture->slot == slot && _capture->device == device;
            label->text->text = waiting ? "..." : Shown(slots[slot], device, _bindings->Bound(slot, device));
            label->text->colour = shared[static_cast<int>(device)][slot] ? Shared : Normal;
        }
    }
    // A waiting capture takes the status line from the conflicts, and an empty text clears the
    // line when there are neither.
    if (_capture) {
        const BindingSlot& slot = slots[_capture->slot];
        SetText(Node(bindingStatus),
                std::string(_capture->device == BindingDevice::Keyboard ? "Press a key" : "Press a pad button") +
                    " for P" + std::to_string(slot.player) + " " + slot.label + " (Escape: keep it)");
    } else {
        SetText(Node(bindingStatus), conflicts.empty() ? std::string() : "Shared: " + conflicts);
    }
}

void DefaultOptionsScreen::StartBinding(std::size_t slot, BindingDevice device) {
    if (!visible || _bindings == nullptr || slot >= _bindings->slots().size()) {
        return;
    }
    // An axis's pad side is its stick, which is not pressed like a button.
    if (device == BindingDevice::Gamepad && _bindings->slots()[slot].axis) {
        return;
    }
    _capture = Capture{slot, device};
    ShowBindings();
}

void DefaultOptionsScreen::ResetBindings() {
    if (!visible || _bindings == nullptr) {
        return;
    }
    _capture.reset();
    _bindings->ResetToDefaults();
    BindingsChanged();
}

// Tells the hook, then redraws every row and not just the changed one, since one new key can
// create or end a clash with another slot.
void DefaultOptionsScreen::BindingsChanged() {
    if (onBindingsChanged) {
        onBindingsChanged();
    }
    ShowBindings();
}

void DefaultOptionsScreen::StepCapture() {
    const InputDevice* device = Korvo::inputDevice;
    // Without a device no key could end the wait, so the capture is given up.
    if (device == nullptr) {
        _capture.reset();
        ShowBindings();
        return;
    }
    // Another device's input is not taken for this one: it waits on.
    bool anyHeld = false;
    std::string pressed;
    for (const std::string& name : InputMap::PhysicalButtons()) {
        if (device->GetButton(name)) {
            // Any held button counts here, fitting or not, while only the first one that fits, or
            // escape, is taken as the press.
            anyHeld = true;
            if (pressed.empty() && (name == "escape" || OptionsBindings::Fits(_capture->device, name))) {
                pressed = name;
            }
        }
    }
    // The confirm that started the binding is let go of first.
    if (!_capture->released) {
        // A confirm still held keeps the capture waiting; the first step with nothing held sets
        // released, and a press is taken from the next step on.
        _capture->released = !anyHeld;
        return;
    }
    if (pressed.empty()) {
        return;
    }
    // Copied out and cleared before binding: the reset destroys the contents, and the redraw must
    // no longer find a capture, or the row would keep its dots.
    const Capture capture = *_capture;
    _capture.reset();
    // After escape, or when Bind returns false, the hook is not called and the rows are only
    // redrawn.
    if (pressed != "escape" && _bindings->Bind(capture.slot, capture.device, pressed)) {
        BindingsChanged();
    } else {
        ShowBindings();
    }
}

void DefaultOptionsScreen::DoFixedUpdate(const InputEventsMap& player1PreviousInputs,
                                         const InputEventsMap& player1CurrentInputs,
                                         const InputEventsMap& player2PreviousInputs,
                                         const InputEventsMap& player2CurrentInputs) {
    audio.Step();
    // Last step's cursor and values: this step's input may already have closed the screen.
    ShowMenuWidgets(*this);
    // While a binding waits, the menu gets no input, so the key being captured does not also move
    // the cursor or confirm in the same step.
    if (_capture) {
        StepCapture();
        return;
    }
    KorvoScreenExtensions::DefaultNavigationSystem(*this, player1PreviousInputs, player1CurrentInputs,
                                                   player2PreviousInputs, player2CurrentInputs, audio.moveCursorSound,
                                                   audio.selectSound, audio.cancelSound, [this] { CancelAction(); });
}

} // namespace Korvo3D
