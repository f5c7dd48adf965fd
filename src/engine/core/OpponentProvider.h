#pragma once

namespace Korvo3D {

class AbstractInputController;
class SceneObject;
struct AIInfo;
struct SimpleAIBehaviour;

// Creates and configures the computer opponents of the players. The opponents' module gives
// the hub one at start-up; without one the players have no opponents and every hand-over to
// them does nothing.
class OpponentProvider {
public:
    virtual ~OpponentProvider() = default;

    // The scripted and the random opponent of a player, added to the hub's object.
    virtual AbstractInputController* AddSimpleAI(SceneObject& hubObject, int player) = 0;
    virtual AbstractInputController* AddRandomAI(SceneObject& hubObject, int player) = 0;
    // The rule-based opponent, when this build has one (null otherwise).
    virtual AbstractInputController* AddRuleBasedAI(SceneObject& /*hubObject*/, int /*player*/) { return nullptr; }
    virtual bool HasRuleBasedAI() const { return false; }

    // Gives a scripted opponent made by AddSimpleAI its script.
    virtual void SetBehaviour(AbstractInputController& simpleAI, SimpleAIBehaviour* behaviour) = 0;
    // Gives an opponent a personality; opponents that take none ignore it.
    virtual void SetAIInformation(AbstractInputController& /*opponent*/, AIInfo* /*info*/) {}
};

} // namespace Korvo3D
