#pragma once

#include "ai/StandardOpponentProvider.h"
#include "definitions/ContentPack.h"
#include "host/Log.h"
#include "host/RealTimeClock.h"
#include "host/ResourceRegistry.h"
#include "host/Scene.h"
#include "host/headless/HeadlessAudio.h"
#include "host/headless/MemoryPreferences.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvo3D {

class Audio;
class InputDevice;
class Korvo;
class Preferences;
struct GlobalInfo;

// Error messages logged while it lives are kept (the caller reports them); the others go where
// they went before.
class ErrorCollector {
public:
    explicit ErrorCollector(std::vector<std::string>& errors);
    ~ErrorCollector();
    ErrorCollector(const ErrorCollector&) = delete;
    ErrorCollector& operator=(const ErrorCollector&) = delete;

private:
    LogSink _previous;
};

// What the hub is made with besides the pack.
struct GameHostServices {
    // Fixes the computer opponents' choices.
    std::int32_t seed = 1;
    // The rule-based opponents think on a worker thread (a person plays in real time) instead of
    // on the calling thread at fixed frames.
    bool opponentsThinkOnWorker = false;
    // The player's settings; none: the host's own, in memory.
    Preferences* preferences = nullptr;
    // Where music and sounds go (a real device's output, which must outlive the host); none: the
    // host's own recorder, which plays nothing.
    Audio* audio = nullptr;
    // What the human controllers read; none leaves them reading nothing.
    InputDevice* inputDevice = nullptr;
};

// What every game of the program is built of, made in one place: the content pack loaded into
// its resource registry, the scene, the computer opponents driven by a manual clock that moves
// exactly one step per fixed step, and the hub, which starts its first screen as it is made.
// The match runner and the game session each own one.
//
//   GameHost host;
//   errors = host.LoadPack(directory);            // then adjust host.config() as wanted
//   errors = host.CreateHub(services);
//   while (...) host.Step();
class GameHost {
public:
    GameHost() = default;
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;
    ~GameHost();

    // The pack's errors, located; none when it loaded and can be played.
    std::vector<std::string> LoadPack(const std::filesystem::path& directory);
    // The scene (made current on this thread), the opponents and the hub; the errors logged
    // while the hub was made.
    std::vector<std::string> CreateHub(const GameHostServices& services);
    // One fixed step: host time moves exactly one step, the controllers sample their devices,
    // the frame loop steps, the objects destroyed in it go.
    void Step();
    // The hub and everything in the scene go, before what they use; nothing to step after it.
    void Close();

    bool hasPack() const { return _pack != nullptr; }
    bool hasHub() const { return _hub != nullptr; }
    const ContentPack& pack() const { return *_pack; }
    ResourceRegistry& registry() { return _registry; }
    GlobalInfo& config() const { return *_config; }
    // The pack's identity, as replays record it.
    std::uint64_t identity() const { return _identity.value_or(0); }
    Korvo& hub() const { return *_hub; }
    ManualRealTimeClock& clock() { return _clock; }

private:
    // Declared in the order they are needed, so they are destroyed after everything that uses
    // them: the scene (and the hub in it) goes first.
    ManualRealTimeClock _clock;
    MemoryPreferences _preferences;
    HeadlessAudio _audio;
    std::unique_ptr<ContentPack> _pack;
    std::optional<std::uint64_t> _identity;
    std::shared_ptr<GlobalInfo> _config;
    ResourceRegistry _registry;
    std::unique_ptr<StandardOpponentProvider> _opponents;
    std::unique_ptr<Scene> _scene;
    Korvo* _hub = nullptr;
};

} // namespace Korvo3D
