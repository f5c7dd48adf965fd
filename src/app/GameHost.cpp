/*
 * Loads a content pack, builds a scene with one Korvo hub from it, and drives that hub step by
 * step. LoadPack must succeed first, since it sets the config that CreateHub passes on, and Step
 * needs the hub that CreateHub makes. While the hub is created, an ErrorCollector diverts logged
 * errors into the returned list.
 */
#include "app/GameHost.h"

#include "ai/HubFightersView.h"
#include "definitions/GlobalInfo.h"
#include "engine/content/PlayablePack.h"
#include "engine/core/Korvo.h"

#include <cstdio>

namespace Korvo3D {

ErrorCollector::ErrorCollector(std::vector<std::string>& errors) {
    // The sink holds this and a reference to errors, so both must stay in place until the
    // destructor restores the previous sink. Errors are only collected; other levels go on to the
    // previous sink, or to stderr if there was none.
    _previous = Log::SetSink([this, &errors](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) {
            errors.emplace_back(message);
        } else if (_previous) {
            _previous(level, message);
        } else {
            // A string_view need not end in a null, so the lengths are passed as precisions.
            const std::string_view name = Log::LevelName(level);
            std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
                         static_cast<int>(message.size()), message.data());
        }
    });
}

ErrorCollector::~ErrorCollector() {
    Log::SetSink(std::move(_previous));
}

GameHost::~GameHost() {
    Close();
}

std::vector<std::string> GameHost::LoadPack(const std::filesystem::path& directory) {
    std::vector<std::string> errors;
    PlayablePack loaded = PlayablePack::Load(directory, _registry);
    for (const ContentMessage& message : loaded.report.errors) {
        errors.push_back(message.ToString());
    }
    if (!loaded.Ok()) {
        return errors;
    }
    _pack = std::move(loaded.pack);
    _identity = loaded.identity;
    GlobalInfo* global = _pack->Global();
    // Aliasing constructor: the pointer leads to global but shares ownership of the entry's
    // object, which stays alive as long as _config does.
    _config = std::shared_ptr<GlobalInfo>(_pack->EntryOf(global)->object, global);
    return errors;
}

std::vector<std::string> GameHost::CreateHub(const GameHostServices& services) {
    _scene = std::make_unique<Scene>();
    Scene::SetCurrent(_scene.get());
    ResourceRegistry::SetCurrent(&_registry);
    _opponents = std::make_unique<StandardOpponentProvider>(_clock, services.seed, &HubFightersView::Of);
    if (services.opponentsThinkOnWorker) {
        _opponents->SetInferenceMode(InferenceMode::Worker);
    }
    std::vector<std::string> errors;
    ErrorCollector collector(errors);
    KorvoServices made(services.preferences != nullptr ? *services.preferences : _preferences);
    made.audio = services.audio != nullptr ? services.audio : &_audio;
    made.inputDevice = services.inputDevice;
    made.opponents = _opponents.get();
    _hub = &_scene->Create("Korvo").AddComponent<Korvo>(_config, std::move(made));
    _hub->OnCreated();
    return errors;
}

// Destroyed objects are collected last, after both hub updates have run.
void GameHost::Step() {
    _clock.Advance(1.0 / Korvo::fps);
    _hub->OnRenderedFrame();
    _hub->OnFixedStep();
    _scene->CollectDestroyed();
}

void GameHost::Close() {
    // The scene owns the hub's component, so _hub dangles from here until it is cleared.
    _scene.reset();
    _hub = nullptr;
    // Another host may have installed its own registry since, and that one must stay current.
    if (ResourceRegistry::Current() == &_registry) {
        ResourceRegistry::SetCurrent(nullptr);
    }
}

} // namespace Korvo3D
