#include "app/GameSession.h"

#include "app/HeadlessMatch.h"
#include "definitions/AIOptions.h"
#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "engine/core/KorvoScreen.h"
#include "host/Log.h"
#include "input/AuthoredBindings.h"
#include "screens/ScreenTemplates.h"

namespace Korvo3D {

namespace {

using ScreenChangedHandler = Delegate<void(KorvoScreen*, KorvoScreen*)>;
using GameBeginHandler = Delegate<void(CharacterInfo*, CharacterInfo*, StageOptions*)>;
using GameEndsHandler = Delegate<void(CharacterInfo*, CharacterInfo*)>;

// Both players' authored inputs bound to their default keys and sticks, as a keyboard is bound
// before the player rebinds anything.
InputMap PackBindings(const GlobalInfo& config) {
    InputMap map;
    for (const auto* inputs : {&config.player1_Inputs, &config.player2_Inputs}) {
        for (InputBinding& binding : AuthoredBindings(*inputs)) {
            std::string ignored;
            map.TryBind(std::move(binding), ignored);
        }
    }
    return map;
}

// A screen by the name of its object: the role's template name.
std::string NameOf(const KorvoScreen& screen) {
    return screen.sceneObject().name();
}

} // namespace

GameSession::CreateResult GameSession::Create(GameSessionOptions options) {
    std::unique_ptr<GameSession> session(new GameSession());
    std::vector<std::string> errors = session->Build(options);
    if (!errors.empty()) {
        return {nullptr, std::move(errors)};
    }
    return {std::move(session), {}};
}

std::vector<std::string> GameSession::Build(GameSessionOptions& options) {
    if (std::vector<std::string> errors = _host.LoadPack(options.contentDirectory); !_host.hasPack()) {
        return errors;
    }
    _contentDirectory = options.contentDirectory;
    GlobalInfo& config = _host.config();
    // The pack's screen files take the place of the plain screens the loader made; a role whose
    // file is missing or bad keeps its plain screen, and the game goes on.
    for (const ContentMessage& fault :
         RegisterScreenTemplates(config, options.contentDirectory, _host.registry()).report.errors) {
        Log::Warning(fault.ToString());
    }
    // The screens the hub shows from its start go on this canvas.
    UiCanvas::SetCurrent(&_canvas);
    _canvas.scaler = UiScaler::FromGameGUI(*config.gameGUI);
    // The computer boxes as the rule-based opponent, as in the window.
    config.aiOptions->engine = AIEngine::FuzzyAI;
    GameHostServices services;
    services.seed = options.seed;
    services.opponentsThinkOnWorker = options.opponentsThinkOnWorker;
    services.preferences = options.preferences;
    services.audio = options.audio;
    services.inputDevice = options.inputDevice;
    if (services.inputDevice == nullptr) {
        // The hub takes its device as it is made.
        _ownInput = std::make_unique<ScriptedInputDevice>(PackBindings(config));
        services.inputDevice = _ownInput.get();
    }
    if (std::vector<std::string> errors = _host.CreateHub(services); !errors.empty()) {
        return errors;
    }
    // Network play: the local-network service on the hub's object, polled before every step.
    options.lan.packIdentity = _host.identity();
    _lan = &_host.hub().sceneObject().AddComponent<LanSessionService>(std::move(options.lan));
    Korvo::lanMultiplayerAPI = _lan;
    Korvo::isNetworkAddonInstalled = true;
    Korvo::OnScreenChanged.Add(ScreenChangedHandler::Of<&GameSession::OnScreenChanged>(this));
    // The battle HUD listens too; the game must begin even before it does.
    Korvo::OnGameBegin.Add(GameBeginHandler::Of<&GameSession::OnGameBegin>(this));
    Korvo::OnGameEnds.Add(GameEndsHandler::Of<&GameSession::OnGameEnds>(this));
    return {};
}

GameSession::~GameSession() {
    if (_host.hasHub()) {
        Korvo::OnScreenChanged.Remove(ScreenChangedHandler::Of<&GameSession::OnScreenChanged>(this));
        Korvo::OnGameBegin.Remove(GameBeginHandler::Of<&GameSession::OnGameBegin>(this));
        Korvo::OnGameEnds.Remove(GameEndsHandler::Of<&GameSession::OnGameEnds>(this));
    }
    // The hub goes before the device it reads.
    _host.Close();
}

bool GameSession::quitRequested() const {
    return Korvo::quitRequested;
}

bool GameSession::Step() {
    if (quitRequested()) {
        return false;
    }
    if (_steps == 0) {
        ReportScreens();
    }
    _lan->Poll();
    LayOutScreens();
    _host.Step();
    ++_steps;
    if (Korvo::gameEngine != nullptr && Korvo::gameEngine != _matchRoot.Get()) {
        // A new match: the screens built it (since the last step), with its HUD.
        _matchRoot = Korvo::gameEngine->handle();
        _matchFrames = 0;
        _matchEnded = false;
    } else if (matchRunning()) {
        ++_matchFrames;
    }
    ReportScreens();
    if (_endPending) {
        _endPending = false;
        FinishMatch();
    }
    if (onStep) {
        onStep();
    }
    if (quitRequested()) {
        // The host's quit: the hub leaves any network session before the program ends.
        _host.hub().OnQuit();
        return false;
    }
    return true;
}

bool GameSession::matchRunning() const {
    return Korvo::gameEngine != nullptr && !_matchEnded;
}

void GameSession::ReportScreens() {
    Report(Korvo::currentScreen, _toldScreen);
    Report(Korvo::battleGUI, _toldHud);
    _screenChanged = false;
}

// A screen is told when it is another object than the one told last (that one may be gone, and
// a new one lie where it was), or when the hub has shown a screen since.
void GameSession::Report(KorvoScreen* screen, SceneObjectHandle& told) {
    SceneObject* object = screen != nullptr ? &screen->sceneObject() : nullptr;
    const bool changed = object != told.Get() || (_screenChanged && screen == Korvo::currentScreen);
    told = object != nullptr ? object->handle() : SceneObjectHandle();
    if (object != nullptr && changed && onScreenChanged) {
        onScreenChanged(NameOf(*screen));
    }
}

std::string GameSession::currentScreen() const {
    if (Korvo::currentScreen != nullptr) {
        return NameOf(*Korvo::currentScreen);
    }
    return Korvo::battleGUI != nullptr ? NameOf(*Korvo::battleGUI) : std::string();
}

// The screens' cursor moves by where their widgets lie: they are laid out for the size the
// window last drew them at, or, before any drawing (headless), for the reference resolution.
void GameSession::LayOutScreens() {
    float width = _canvas.width();
    float height = _canvas.height();
    if (!(width > 0 && height > 0)) {
        const GameGUI& gui = *_host.config().gameGUI;
        const Vector2 reference =
            gui.canvasScaler != nullptr ? gui.canvasScaler->referenceResolution : Vector2{1920, 1080};
        width = reference.x;
        height = reference.y;
    }
    _canvas.Layout(width, height);
}

void GameSession::BuildScreensDrawList(UiDrawList& list, float width, float height, const TextMeasure& measure) {
    _canvas.Render(width, height, measure, list);
}

void GameSession::OnScreenChanged(KorvoScreen*, KorvoScreen*) {
    _screenChanged = true;
}

void GameSession::OnGameBegin(CharacterInfo*, CharacterInfo*, StageOptions*) {}

void GameSession::OnGameEnds(CharacterInfo* winner, CharacterInfo*) {
    _winner = winner;
    _matchEnded = true;
    _endPending = true;
}

void GameSession::FinishMatch() {
    ++_matchesEnded;
    const MatchSummary result{_winner, Korvo::simulated.currentRound, _matchFrames, HeadlessMatch::StateDigest(),
                              HeadlessMatchEnd::Decided};
    _winner = nullptr;
    if (onMatchEnded) {
        onMatchEnded(result);
    }
}

} // namespace Korvo3D
