#include "ai/StandardOpponentProvider.h"

#include "ai/SimpleAI.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "host/SceneObject.h"

#include <cstdint>

namespace Korvo3D {

StandardOpponentProvider::StandardOpponentProvider(const RealTimeClock& clock, int seed, FightersViewSource fighters,
                                                   RandomAI::OptionsSource options)
    : _clock(clock), _seed(seed), _fighters(std::move(fighters)), _options(std::move(options)) {}

// Each opponent knows its player from the start, before any controller adopts it: it asks the
// view about that player.
AbstractInputController* StandardOpponentProvider::AddSimpleAI(SceneObject& hubObject, int player) {
    auto& simpleAI = hubObject.AddComponent<SimpleAI>(_fighters);
    simpleAI.SetPlayer(player);
    return &simpleAI;
}

namespace {

// Wrapping addition: any seed and player number are valid.
int SeedOf(int seed, int player) {
    return static_cast<int>(static_cast<uint32_t>(seed) + static_cast<uint32_t>(player));
}

} // namespace

AbstractInputController* StandardOpponentProvider::AddRandomAI(SceneObject& hubObject, int player) {
    auto& randomAI = hubObject.AddComponent<RandomAI>(_clock, SeedOf(_seed, player), _options, _fighters);
    randomAI.SetPlayer(player);
    return &randomAI;
}

AbstractInputController* StandardOpponentProvider::AddRuleBasedAI(SceneObject& hubObject, int player) {
    auto& ruleBased = hubObject.AddComponent<RuleBasedAI>(_clock, SeedOf(_seed, player), _mode, _options);
    // Until it has a personality it plays as the random opponent, which sees the fighters so.
    ruleBased.SetFighters(_fighters);
    ruleBased.SetPlayer(player);
    return &ruleBased;
}

void StandardOpponentProvider::SetAIInformation(AbstractInputController& opponent, AIInfo* info) {
    if (auto* ruleBased = dynamic_cast<RuleBasedAI*>(&opponent)) {
        ruleBased->SetAIInformation(info);
    }
}

void StandardOpponentProvider::SetBehaviour(AbstractInputController& simpleAI, SimpleAIBehaviour* behaviour) {
    if (auto* scripted = dynamic_cast<SimpleAI*>(&simpleAI)) {
        scripted->behaviour = behaviour;
    }
}

RandomAI::OptionsSource StandardOpponentProvider::HubOptions() {
    return []() -> const AIOptions* { return Korvo::config != nullptr ? Korvo::config->aiOptions.get() : nullptr; };
}

} // namespace Korvo3D
