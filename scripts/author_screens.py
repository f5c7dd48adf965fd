#!/usr/bin/env python3
"""Writes the pack's menu screen files (content/screens/*.json) from the layouts below.

The screens are laid out for the reference resolution of the GUI record's canvas scaler
(1920 x 1080) and centred, so that they scale with the window. The format is in
docs/screens.md. Run it after changing a layout; nothing runs it at build time:

    python3 scripts/author_screens.py
"""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "screens")

BACKGROUND = [0.05, 0.06, 0.09, 1]
PANEL = [0.15, 0.17, 0.23, 1]
HIGHLIGHT = [0.95, 0.72, 0.18, 1]
TEXT = [0.95, 0.95, 0.95, 1]
DIM = [0.7, 0.72, 0.78, 1]

SOUNDS = {"moveCursorSound": "sounds/whoosh", "selectSound": "sounds/punch", "cancelSound": "sounds/thud"}


def rect(position=(0, 0), size=(100, 100), anchor=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "position": list(position), "size": list(size)}


def full():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}


def text(name, words, position=(0, 0), size=(1200, 80), points=40, colour=TEXT, align="centre", anchor=(0.5, 0.5)):
    return {"name": name, "rect": rect(position, size, anchor),
            "text": {"text": words, "size": points, "colour": colour, "align": align}}


def title(words):
    return text("title", words, (0, 150), (1600, 140), 84, HIGHLIGHT, anchor=(0.5, 0))


def cursor():
    """The selected widget's panel turns gold."""
    return {"states": [{"when": "IsSelected", "is": False, "colour": PANEL},
                       {"when": "IsSelected", "is": True, "colour": HIGHLIGHT}]}


def button(name, label, operations, y, x=0, width=640, height=84, points=40, **extra):
    node = {"name": name, "rect": rect((x, y), (width, height)), "image": {"colour": PANEL},
            "button": {"onClick": operations}, "animator": cursor(),
            "children": [text("label", label, size=(width - 20, height), points=points)]}
    node.update(extra)
    return node


def toggle(name, label, operation, y):
    return {"name": name, "rect": rect((0, y), (900, 70)), "image": {"colour": PANEL},
            "toggle": {"onValueChanged": [operation]}, "animator": cursor(),
            "children": [text("label", label, (-140, 0), (560, 70), 36, align="left"),
                         {"name": "box", "rect": rect((380, 0), (48, 48)), "image": {"colour": [0.3, 0.32, 0.4, 1]}},
                         {"name": "check", "rect": rect((380, 0), (30, 30)), "image": {"colour": TEXT}}]}


def slider(name, label, operation, y, maximum=1, whole=False, value=1):
    return {"name": name, "rect": rect((0, y), (900, 70)), "image": {"colour": PANEL},
            "slider": {"min": 0, "max": maximum, "value": value, "wholeNumbers": whole,
                       "onValueChanged": [operation]},
            "animator": cursor(),
            "children": [text("label", label, (-140, 0), (560, 70), 36, align="left"),
                         {"name": "track", "rect": rect((250, 0), (340, 18)), "image": {"colour": [0.3, 0.32, 0.4, 1]}},
                         {"name": "fill", "rect": rect((250, 0), (340, 18)),
                          "image": {"colour": TEXT, "filled": True, "fillAmount": value / maximum if maximum else 1}}]}


def screen(fields, children, first=None, background=BACKGROUND):
    document = {"screen": fields,
                "root": {"name": "screen", "rect": full(), "image": {"colour": background}, "children": children}}
    if first:
        document["firstSelected"] = first
    return document


def column(buttons, top=-120, step=104):
    return [button(name, label, ops, top + i * step, **extra) for i, (name, label, ops, extra) in enumerate(buttons)]


def intro():
    return screen(
        {"class": "TextureIntroScreen", "onLoadSound": "sounds/bell", "skippable": True,
         "delayBeforeGoingToMenu": 3.0, "minDelayBeforeSkipping": 0.1},
        [text("logo", "KORVO", (0, -60), (1600, 260), 220, HIGHLIGHT),
         text("tagline", "One on one. Twelve rounds of nothing but fists.", (0, 120), (1600, 80), 44, DIM),
         text("press", "Press any button", (0, -140), (1200, 70), 36, DIM, anchor=(0.5, 1))])


def main_menu():
    buttons = column([
        ("versus", "Versus", ["GoToVersusModeScreen"], {}),
        ("training", "Training", ["GoToTrainingModeScreen"], {}),
        ("story", "Story", ["GoToStoryModeScreen"], {}),
        ("challenge", "Challenge", ["GoToChallengeModeScreen"], {}),
        ("network", "Network", ["GoToNetworkPlayScreen"], {}),
        ("shop", "Shop", ["GoToShopScreen"], {}),
        ("options", "$options", ["GoToOptionsScreen"], {}),
        ("credits", "$credits", ["GoToCreditsScreen"], {}),
        ("quit", "$quit", ["Quit"], {}),
    ], top=-300, step=96)
    coins = {"name": "coins", "rect": rect((-240, -70), (360, 70), (1, 1)), "children": [
        text("coinsLabel", "Coins", (-60, 0), (200, 70), 36, DIM, "right"),
        text("cash", "0", (126, 0), (140, 70), 36, HIGHLIGHT, "left")]}
    return screen(dict({"class": "DefaultMainMenuScreen", "music": "music/crowd", "buttonNetwork": "network",
                        "cash": "cash"}, **SOUNDS),
                  [title("KORVO"), {"name": "menu", "rect": full(), "children": buttons}, coins], "menu/versus")


def versus():
    return screen(dict({"class": "DefaultVersusModeScreen"}, **SOUNDS), [
        title("Versus"),
        *column([
            ("playerVersusCpu", "Player vs Computer", ["SelectPlayerVersusCpu"], {}),
            ("playerVersusPlayer", "Player vs Player", ["SelectPlayerVersusPlayer"], {}),
            ("cpuVersusCpu", "Computer vs Computer", ["SelectCpuVersusCpu"], {}),
            ("back", "Back", ["GoToMainMenu"], {}),
        ], top=-150, step=110)], "playerVersusCpu")


def binding_row():
    return {"name": "bindingRow", "active": False, "rect": rect((0, 0), (820, 56), (0.5, 0)), "children": [
        text("label", "", (-250, 0), (300, 56), 32, DIM, "left"),
        button("key", "", ["BindKey"], 0, 60, 250, 52, 30),
        button("pad", "", ["BindPad"], 0, 300, 210, 52, 26)]}


def options():
    rows = ["music", "musicVolume", "sound", "soundVolume", "difficulty", "fullscreen", "vsync"]
    y = {name: -300 + 78 * i for i, name in enumerate(rows)}
    general = [
        toggle("music", "Music", "ToggleMusic", y["music"]),
        slider("musicVolume", "Music volume", "SetMusicVolume", y["musicVolume"]),
        toggle("sound", "Sound effects", "ToggleSoundFX", y["sound"]),
        slider("soundVolume", "Sound volume", "SetSoundFXVolume", y["soundVolume"]),
        slider("difficulty", "Difficulty", "SetAIDifficulty", y["difficulty"], maximum=5, whole=True, value=2),
        text("difficultyName", "Normal", (640, y["difficulty"]), (360, 70), 36, HIGHLIGHT, "left"),
        toggle("fullscreen", "Fullscreen", "ToggleFullscreen", y["fullscreen"]),
        toggle("vsync", "Vertical sync", "ToggleVsync", y["vsync"]),
        button("controls", "Controls", ["ShowControls"], 260, width=900, height=76),
        button("back", "Back", ["GoToMainMenuScreen"], 350, width=900, height=76),
    ]
    players = []
    for player, x in ((1, -480), (2, 480)):
        players.append({"name": "rows%d" % player, "rect": rect((x, 0), (900, 700)), "children": [
            text("heading", "Player %d" % player, (0, -320), (820, 60), 40, HIGHLIGHT),
            text("keyHeading", "Key", (60, -270), (250, 50), 28, DIM),
            text("padHeading", "Pad", (300, -270), (210, 50), 28, DIM)]})
    # The rows are copied under each player's list from the template, a row's height apart,
    # starting under the headings.
    row = binding_row()
    row["rect"]["anchorMin"] = row["rect"]["anchorMax"] = [0.5, 0.5]
    row["rect"]["position"] = [0, -210]
    players[0]["children"].append(row)
    controls = {"name": "controlsPanel", "active": False, "rect": full(), "children": [
        *players,
        text("bindingStatus", "", (0, 330), (1700, 60), 32, HIGHLIGHT),
        button("reset", "Reset to defaults", ["ResetBindings"], 410, -340, 560, 76),
        button("done", "Back", ["HideControls"], 410, 340, 560, 76)]}
    fields = dict({"class": "DefaultOptionsScreen", "musicToggle": "music", "musicSlider": "musicVolume",
                   "soundToggle": "sound", "soundSlider": "soundVolume", "difficultySlider": "difficulty",
                   "difficultyName": "difficultyName", "fullscreenToggle": "fullscreen", "vsyncToggle": "vsync",
                   "cancelButton": "generalPanel/back", "generalPanel": "generalPanel",
                   "controlsPanel": "controlsPanel", "bindingRow": "bindingRow", "bindingRows1": "rows1",
                   "bindingRows2": "rows2", "bindingStatus": "bindingStatus"}, **SOUNDS)
    return screen(fields, [title("$options"), {"name": "generalPanel", "rect": full(), "children": general},
                           controls], "generalPanel/music")


def credits():
    lines = "\n".join(["Korvo", "", "Design, code and boxers: the Korvo developers",
                       "Font: DejaVu Sans (see fonts/DejaVuSans-LICENSE.txt)",
                       "Announcer voice: made with eSpeak NG", "", "Thank you for playing."])
    return screen(dict({"class": "DefaultCreditsScreen"}, **SOUNDS), [
        title("$credits"), text("lines", lines, (0, -40), (1600, 560), 40),
        button("back", "Back", ["GoToMainMenuScreen"], 380)], "back")


def pause():
    main = {"name": "mainPage", "rect": full(), "group": {"alpha": 1, "interactable": True}, "children": [
        text("heading", "Paused", (0, -260), (1200, 120), 80, HIGHLIGHT),
        *column([("resume", "Resume", ["ResumeGame"], {}),
                 ("howTo", "Controls", ["GoToScreen1"], {}),
                 ("leave", "Main menu", ["ShowBackToMenuConfirmationDialog"], {})], top=-80, step=110)]}
    keys = "\n".join(["Move: A D (player 2: arrows)", "Guard and duck: S W (player 2: arrows)",
                      "Punches: J K U I (player 2: keypad 1 2 4 5)", "Pause: Return (player 2: Backspace)"])
    how = {"name": "controlsPage", "active": False, "rect": full(), "children": [
        text("heading", "Controls", (0, -300), (1200, 120), 72, HIGHLIGHT),
        text("keys", keys, (0, -40), (1500, 320), 38),
        button("back", "Back", ["GoToScreen0"], 260)]}
    dialog = {"name": "confirm", "active": False, "rect": rect((0, 40), (1000, 420)),
              "image": {"colour": [0.1, 0.11, 0.16, 0.97]}, "children": [
                  text("question", "Leave the match for the main menu?", (0, -110), (940, 100), 44),
                  button("yes", "Yes", ["GoToMainMenu"], 60, -220, 380, 84),
                  button("no", "No", ["HideBackToMenuConfirmationDialog"], 60, 220, 380, 84)]}
    fields = dict({"class": "DefaultPauseScreen", "screens": ["mainPage", "controlsPage"],
                   "backToMenuConfirmationDialog": "confirm", "hasFadeIn": False, "hasFadeOut": False}, **SOUNDS)
    return screen(fields, [main, how, dialog], "mainPage/resume", [0, 0, 0, 0.65])


def after_battle():
    return screen(dict({"class": "DefaultVersusModeAfterBattleScreen"}, **SOUNDS), [
        title("Match over"),
        *column([("rematch", "$rematch", ["RepeatBattle"], {}),
                 ("boxers", "Other boxers", ["GoToCharacterSelectionScreen"], {}),
                 ("stage", "Other stage", ["GoToStageSelectionScreen"], {}),
                 ("menu", "Main menu", ["GoToMainMenu"], {})], top=-150, step=110)],
        background=[0.03, 0.04, 0.06, 0.85])


def loading():
    def side(player, x):
        return [{"name": "portrait%d" % player, "rect": rect((x, -80), (460, 460)), "image": {"colour": TEXT}},
                text("name%d" % player, "", (x, 210), (600, 90), 56)]
    return screen({"class": "DefaultLoadingBattleScreen", "onLoadSound": "sounds/bell", "presentationTime": 0.5,
                   "namePlayer1": "name1", "namePlayer2": "name2", "portraitPlayer1": "portrait1",
                   "portraitPlayer2": "portrait2", "screenshotStage": "stage"}, [
        *side(1, -560), *side(2, 560),
        text("versus", "VS", (0, -80), (300, 200), 140, HIGHLIGHT),
        {"name": "stage", "rect": rect((0, -170), (480, 270), (0.5, 1)), "image": {"colour": TEXT}},
        text("loading", "Loading...", (0, -40), (600, 60), 32, DIM, anchor=(0.5, 1))])


SCREEN_FILES = {
    "IntroScreen": intro, "MainMenuScreen": main_menu, "VersusModeScreen": versus, "OptionsScreen": options,
    "CreditsScreen": credits, "PauseScreen": pause, "VersusModeAfterBattleScreen": after_battle,
    "LoadingBattleScreen": loading,
}


def main():
    os.makedirs(ROOT, exist_ok=True)
    for name, build in SCREEN_FILES.items():
        with open(os.path.join(ROOT, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(build(), out, indent=2, ensure_ascii=False)
            out.write("\n")
    print("%d screen files written" % len(SCREEN_FILES))


if __name__ == "__main__":
    main()
