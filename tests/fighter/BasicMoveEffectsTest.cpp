// What starting a basic move does besides its animation, on the boxers of the default pack: its
// sounds, its particle effect, the body parts it shows and whether its root motion moves the
// fighter. The pack's basic moves have no sounds or effects, so the tests give a copy of a
// boxer some.

#include "FightWorld.h"
#include "MoveSetWorld.h"
#include "definitions/ParticleInfo.h"
#include "engine/history/FluxSyncTest.h"
#include "host/SceneTemplate.h"

namespace Korvo3D::testing {
namespace {

class BasicMoveEffects : public FightWorld {
protected:
    static constexpr const char* kDust = "effects/dust";

    BasicMoveEffects() {
        auto dust = std::make_shared<SceneTemplate>();
        dust->name = "dust";
        world.registry.Register<SceneTemplate>(kDust, dust);
    }

    // Ada, whose walk forward is given to the test to dress.
    CharacterInfo& Walker() {
        _walker = CloneObject(PackCharacter("ada"));
        return _walker;
    }
    BasicMoveInfo& WalkOf(CharacterInfo& character) { return *character.moves.front()->basicMoves->moveForward; }

    // Walks the player forward until the walk has started.
    void StartWalking(int player) {
        Axis(player, "Horizontal", player == 1 ? 1.0f : -1.0f);
        for (int i = 0; i < 5 && P(player).myMoveSetScript->GetCurrentClipName() != "moveForward"; ++i) {
            Step();
        }
        ASSERT_EQ(P(player).myMoveSetScript->GetCurrentClipName(), "moveForward");
    }

    std::vector<std::string> StepSounds() const {
        std::vector<std::string> played;
        for (const auto& play : world.audio.Plays(HeadlessAudio::Kind::Sound)) {
            if (play.clip.rfind("sounds/step", 0) == 0) {
                played.push_back(play.clip);
            }
        }
        return played;
    }

    // The spawned objects made from the dust template, in spawn order.
    static std::vector<const InstantiatedSceneObject*> Dust() {
        std::vector<const InstantiatedSceneObject*> dust;
        for (const auto& spawned : Korvo::instantiatedObjects) {
            if (spawned.sceneObject.Get() != nullptr && spawned.sceneObject.Get()->name() == "dust") {
                dust.push_back(&spawned);
            }
        }
        return dust;
    }

private:
    CharacterInfo _walker;
};

TEST_F(BasicMoveEffects, OneOfItsSoundsPlaysOnceAndNotAgainWhenItsFrameIsSimulatedAgain) {
    CharacterInfo& ada = Walker();
    WalkOf(ada).soundEffects = {ResourceRef{"sounds/step_a"}, ResourceRef{"sounds/step_b"}};
    FluxSyncTest::Prepare(*world.config, 4);
    StartFight(&ada, &PackCharacter("bruno"));
    FluxSyncTest sync(4);
    afterStep = [&] { ASSERT_TRUE(sync.Check()) << sync.failure(); };
    StartWalking(1);
    Step(10);
    ASSERT_GT(sync.checkedFrames(), 0) << "every frame was simulated again";
    const std::vector<std::string> played = StepSounds();
    ASSERT_EQ(played.size(), 1u) << "the walk started once";
    EXPECT_TRUE(played[0] == "sounds/step_a" || played[0] == "sounds/step_b") << played[0];
}

TEST_F(BasicMoveEffects, ItsParticleEffectAppearsAtItsBodyPartForItsDuration) {
    CharacterInfo& ada = Walker();
    ParticleInfo& dust = *WalkOf(ada).particleEffect;
    dust.template_ = ResourceRef{kDust};
    dust.bodyPart = BodyPart::head;
    dust._positionOffSet = {Fix64::One, Fix64::Zero, Fix64::Zero};
    dust._duration = Fix64::Half;
    dust.mirrorOn2PSide = true;
    StartFight(&ada, &ada);

    ASSERT_TRUE(Dust().empty());
    StartWalking(1);
    ASSERT_EQ(Dust().size(), 1u);
    const InstantiatedSceneObject& left = *Dust()[0];
    EXPECT_EQ(left.destructionFrame, left.creationFrame + 30) << "half a second of frames";
    // Spawned where the head was on the frame the walk started, offset towards the opponent.
    const FPLibrary::FPVector head = P(1).myHitBoxesScript->GetPosition(BodyPart::head);
    EXPECT_NEAR(left.sceneObject.Get()->position.x, (head.x + Fix64::One).AsFloat(), 0.2f);
    EXPECT_NEAR(left.sceneObject.Get()->position.y, head.y.AsFloat(), 0.2f);
    EXPECT_EQ(left.sceneObject.Get()->rotation, Quaternion{}) << "drawn as authored on the left";

    // On the right the offset points the other way and the effect is turned round; stuck, it
    // goes with the model.
    WalkOf(*P(2).myInfo).particleEffect->stick = true;
    StartWalking(2);
    ASSERT_EQ(Dust().size(), 2u);
    SceneObject& right = *Dust()[1]->sceneObject.Get();
    ASSERT_EQ(right.parent(), P(2).character);
    const FPLibrary::FPQuaternion model = P(2).localTransform.rotation();
    EXPECT_EQ(right.rotation, (FPLibrary::FPQuaternion::Inverse(model) *
                               FPLibrary::FPQuaternion::ToFPQuaternion(Quaternion{0, 1, 0, 0}))
                                  .ToQuaternion());
    // Placed on the model, it is where the head is, offset away from the opponent, however far
    // the boxer has walked since.
    const FPLibrary::FPVector placed = P(2).worldTransform.position() + P(2).localTransform.position() +
                                       model * FPLibrary::FPVector::ToFPVector(right.position);
    const FPLibrary::FPVector rightHead = P(2).myHitBoxesScript->GetPosition(BodyPart::head);
    EXPECT_NEAR(placed.x.AsFloat(), (rightHead.x - Fix64::One).AsFloat(), 0.05f);
    EXPECT_NEAR(placed.y.AsFloat(), rightHead.y.AsFloat(), 0.05f);
}

TEST_F(BasicMoveEffects, BodyPartsShowByTheirDefaultFromTheFirstIdleOn) {
    BuildMatch(&PackCharacter("ada"), &PackCharacter("bruno"));
    int parts = 0;
    for (const auto& region : P(1).myHitBoxesScript->hitBoxes) {
        if (region->bodyPart != BodyPart::none) {
            ++parts;
            EXPECT_EQ(region->visibility, region->defaultVisibility) << static_cast<int>(region->bodyPart);
        }
    }
    EXPECT_GT(parts, 0);
}

TEST_F(BasicMoveEffects, DecidesWhetherItsRootMotionMovesTheFighter) {
    CharacterInfo& ada = Walker();
    WalkOf(ada).applyRootMotion = true;
    StartFight(&ada, &PackCharacter("bruno"));
    EXPECT_FALSE(P(1).applyRootMotion);
    StartWalking(1);
    EXPECT_TRUE(P(1).applyRootMotion);
    Axis(1, "Horizontal", 0);
    for (int i = 0; i < 10 && P(1).myMoveSetScript->GetCurrentClipName() != "idle"; ++i) {
        Step();
    }
    EXPECT_FALSE(P(1).applyRootMotion) << "the idle has none";
}

// Head look is a presentation hook: each basic move asks for it, on or off.
class BasicMoveHeadLook : public MoveSetWorld {};

TEST_F(BasicMoveHeadLook, TurnsOffForAMoveThatDisablesItAndBackOnForTheNext) {
    stance->basicMoves->idle->clip1 = ResourceRef{"clips/idle"};
    stance->basicMoves->getHitHigh->disableHeadLook = true;
    Load();
    fighter.headLook.clear();
    moveSet.PlayBasicMove(*stance->basicMoves->getHitHigh);
    moveSet.PlayBasicMove(*stance->basicMoves->idle);
    EXPECT_EQ(fighter.headLook, (std::vector<bool>{false, true}));
}

} // namespace
} // namespace Korvo3D::testing
