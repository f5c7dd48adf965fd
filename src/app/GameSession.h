#pragma once

#include "app/GameHost.h"
#include "app/LanSession.h"
#include "app/MatchEventLog.h"
#include "host/SceneObject.h"
#include "host/TextMeasure.h"
#include "host/UiDrawList.h"
#include "host/headless/ScriptedInputDevice.h"
#include "ui/UiCanvas.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Korvo3D {

class KorvoScreen;
struct CharacterInfo;
struct StageOptions;

struct GameSessionOptions {
    std::filesystem::path contentDirectory;
    // Fixes the computer opponents' choices.
    std::int32_t seed = 1;
    // The player's settings (the window's settings file); none: the session's own, in memory.
    Preferences* preferences = nullptr;
    // Where music and sounds go; none: a recorder that plays nothing.
    Audio* audio = nullptr;
    // What the players press (the window's keyboard and gamepads); none: the session's own
    // scripted device, bound to the pack's inputs as a keyboard is (scriptedInput()).
    InputDevice* inputDevice = nullptr;
    // The rule-based opponents think on a worker thread (a person plays in real time) instead of
    // on the calling thread at fixed frames, which makes a session reproducible from its seed.
    bool opponentsThinkOnWorker = false;
    // How network play reaches the local network (the host's announcements, the search).
    LanSessionSettings lan;
};

// A whole game as a person plays it: the hub started through its first screen (the intro), then
// whatever the screens do, one fixed step at a time. A match the screens start is played by the
// rule-based opponents for the sides its mode gives the computer; when it ends the session goes
// on with the screens. One session per thread at a time (the hub's state is per thread).
//
//   auto made = GameSession::Create(options);
//   made.session->onScreenChanged = [](const std::string& name) { ... };
//   while (made.session->Step()) {}       // until the player quits
class GameSession {
public:
    struct CreateResult {
        std::unique_ptr<GameSession> session; // none when the game could not be built
        std::vector<std::string> errors;
    };
    static CreateResult Create(GameSessionOptions options);

    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    ~GameSession();

    // Told the name of each screen that becomes current (its role in the pack, "MainMenuScreen",
    // or the battle HUD's, "BattleGUI"), once it is shown. The first call of Step first tells the
    // screen the hub started on.
    std::function<void(const std::string& screen)> onScreenChanged;
    // Told once a match the screens started has ended: its winner, rounds, frames and digest.
    std::function<void(const MatchSummary& result)> onMatchEnded;
    // Called after every step, once what the step changed has been told.
    std::function<void()> onStep;

    // One fixed step; false once the player has asked to quit (nothing is stepped then).
    bool Step();
    std::int64_t steps() const { return _steps; }
    bool quitRequested() const;

    // The name of the current screen (as onScreenChanged tells it); empty with none.
    std::string currentScreen() const;
    // A match is built and not yet over.
    bool matchRunning() const;
    // The matches that have ended so far.
    int matchesEnded() const { return _matchesEnded; }

    // What the screens show over the scene this frame, for the renderer, laid out for a canvas
    // of that size with the measure of the font the renderer draws.
    void BuildScreensDrawList(UiDrawList& list, float width, float height, const TextMeasure& measure);
    // The canvas the hub's screens are shown on (the session's, current on its thread).
    UiCanvas& canvas() { return _canvas; }
    const std::filesystem::path& contentDirectory() const { return _contentDirectory; }

    // The session's own device when none was given (null otherwise): presses go through the
    // pack's bindings, as a keyboard's do.
    ScriptedInputDevice* scriptedInput() const { return _ownInput.get(); }
    const ContentPack& pack() const { return _host.pack(); }
    GlobalInfo& config() const { return _host.config(); }
    // The local-network service the network screens host and join through.
    LanSessionService& lan() const { return *_lan; }

private:
    GameSession() = default;
    std::vector<std::string> Build(GameSessionOptions& options);
    void ReportScreens();
    void LayOutScreens();
    void Report(KorvoScreen* screen, SceneObjectHandle& told);
    void OnScreenChanged(KorvoScreen* previous, KorvoScreen* next);
    void OnGameBegin(CharacterInfo* player1, CharacterInfo* player2, StageOptions* stage);
    void OnGameEnds(CharacterInfo* winner, CharacterInfo* loser);
    void FinishMatch();

    std::unique_ptr<ScriptedInputDevice> _ownInput;
    LanSessionService* _lan = nullptr;
    // Outlives the hub, whose screens' trees leave it as they go.
    UiCanvas _canvas;
    std::filesystem::path _contentDirectory;
    GameHost _host;
    std::int64_t _steps = 0;
    // What was last told, and whether the hub has shown a screen since.
    SceneObjectHandle _toldScreen;
    SceneObjectHandle _toldHud;
    bool _screenChanged = false;
    // The root of the current or last match.
    SceneObjectHandle _matchRoot;
    // The steps of the current or last match.
    std::int64_t _matchFrames = 0;
    bool _matchEnded = false;
    // The match ended in this step: told once the step is over.
    bool _endPending = false;
    int _matchesEnded = 0;
    CharacterInfo* _winner = nullptr;
};

} // namespace Korvo3D
