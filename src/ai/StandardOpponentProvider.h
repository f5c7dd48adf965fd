#pragma once

#include "ai/FightersView.h"
#include "ai/RandomAI.h"
#include "ai/RuleBasedAI.h"
#include "engine/core/OpponentProvider.h"

namespace Korvo3D {

class RealTimeClock;

// The hub's source of the scripted, the random and the rule-based opponent of each player.
//
// Player p's random and rule-based opponents are seeded with seed + p, so the two players draw apart while one
// seed still fixes a whole match; the random opponents time their decisions on the given clock.
// The fighters are seen through the view source, which the match fills once the fighters exist
// (until then the opponents stay neutral). The options default to the hub's configuration of
// the moment.
class StandardOpponentProvider : public OpponentProvider {
public:
    // The clock must outlive every opponent this provider makes.
    StandardOpponentProvider(const RealTimeClock& clock, int seed, FightersViewSource fighters,
                             RandomAI::OptionsSource options = HubOptions());

    AbstractInputController* AddSimpleAI(SceneObject& hubObject, int player) override;
    AbstractInputController* AddRandomAI(SceneObject& hubObject, int player) override;
    AbstractInputController* AddRuleBasedAI(SceneObject& hubObject, int player) override;
    bool HasRuleBasedAI() const override { return true; }
    // Gives a rule-based opponent its personality; other opponents ignore it.
    void SetAIInformation(AbstractInputController& opponent, AIInfo* info) override;
    // Where the rule-based opponents made from now on run their inferences: on the calling
    // thread by default (a match repeats from its seed), on a worker in the window.
    void SetInferenceMode(InferenceMode mode) { _mode = mode; }
    // Does nothing to an opponent that is not a scripted one.
    void SetBehaviour(AbstractInputController& simpleAI, SimpleAIBehaviour* behaviour) override;

    // The hub's computer-opponent settings, or none while it has no configuration.
    static RandomAI::OptionsSource HubOptions();

private:
    const RealTimeClock& _clock;
    int _seed;
    FightersViewSource _fighters;
    RandomAI::OptionsSource _options;
    InferenceMode _mode = InferenceMode::Synchronous;
};

} // namespace Korvo3D
