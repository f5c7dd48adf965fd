// What a taken hit's own options do to the defender, on the boxers of the default pack: a
// reaction clip of its own, the cross-fade into the reaction, the battle camera's speed, and
// turning the defender to face the attacker. The pack's hits use none of these options, so the
// attacker is a copy of Ada whose jab has them.

#include "BoxerFight.h"
#include "animation/ClipListAnimation.h"
#include "fighter/CameraScript.h"
#include "fighter/LegacyControl.h"

#include <algorithm>
#include <functional>

namespace Korvo3D::testing {
namespace {

// How far apart two boxers stand when a jab reaches the head.
const Fix64 kJabRange = Fix64::FromDouble(3.2);

class HitReaction : public BoxerFight {
protected:
    // Ada against Bruno at jab range, Ada's jab changed as given.
    void StartWithJab(const std::function<void(Hit&)>& change) {
        _ada = CloneObject(PackCharacter("ada"));
        for (MoveInfo*& move : _ada.moves.front()->attackMoves) {
            if (move->moveName == "Jab") {
                _jab = CloneObject(*move);
                change(*_jab.hits.front());
                move = &_jab;
            }
        }
        StartFight(&_ada, &PackCharacter("bruno"));
        PlaceAt(-kJabRange / Fix64(2), kJabRange / Fix64(2));
    }

    // Jabs until Bruno is struck; true when he was.
    bool Jab() {
        const int hitsBefore = P(2).comboHits;
        Tap(1, "Button1");
        for (int i = 0; i < 20 && P(2).comboHits == hitsBefore; ++i) {
            Step();
        }
        return P(2).comboHits > hitsBefore;
    }

    static const ClipListState& Shown(int player, const std::string& clip) {
        return *P(player).legacyControl->animator->State(clip);
    }

private:
    CharacterInfo _ada;
    MoveInfo _jab;
};

struct OverrideCase {
    const char* name;
    BasicMoveReference newHitAnimation;
    const char* reaction; // what Bruno plays
    bool applied;
};

void PrintTo(const OverrideCase& c, std::ostream* out) {
    *out << c.name;
}

class HitReactionOverride : public HitReaction, public ::testing::WithParamInterface<OverrideCase> {};

TEST_P(HitReactionOverride, PlaysTheHitsOwnReactionWhenTheDefenderHasIt) {
    const OverrideCase& c = GetParam();
    StartWithJab([&](Hit& hit) {
        hit.overrideHitAnimation = true;
        hit.newHitAnimation = c.newHitAnimation;
    });
    ASSERT_TRUE(Jab());
    EXPECT_EQ(P(2).currentHitAnimation, c.reaction);
    EXPECT_EQ(P(2).myMoveSetScript->GetCurrentClipName(), c.reaction);
    const BasicMoveInfo* own = P(2).myMoveSetScript->GetBasicMoves().Get(c.newHitAnimation).get();
    EXPECT_EQ(P(2).myPhysicsScript->overrideStunAnimation, c.applied ? own : nullptr)
        << "the physics keeps the hit's own reaction";
    EXPECT_EQ(
        world.log.Contains(LogLevel::Warning, "(Bruno Kane) getHitHigh animation not found! Override not applied."),
        !c.applied);
}

INSTANTIATE_TEST_SUITE_P(HitReaction, HitReactionOverride,
                         ::testing::Values(OverrideCase{"Authored", BasicMoveReference::HitStandingLow, "getHitLow",
                                                        true},
                                           OverrideCase{"Missing", BasicMoveReference::HitSweep, "getHitHigh", false}),
                         [](const auto& test) { return std::string(test.param.name); });

struct BlendCase {
    const char* name;
    bool overrideBlend;
    float blendingIn; // seconds
    bool shownAtOnce;
    bool shownAfterTheUsualFade;
};

void PrintTo(const BlendCase& c, std::ostream* out) {
    *out << c.name;
}

class HitReactionBlend : public HitReaction, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(HitReactionBlend, FadesInOverTheHitsOwnTimeWhenItHasOne) {
    const BlendCase& c = GetParam();
    StartWithJab([&](Hit& hit) {
        hit.overrideHitAnimationBlend = c.overrideBlend;
        hit._newHitBlendingIn = Fix64::FromFloat(c.blendingIn);
    });
    ASSERT_TRUE(Jab());
    ASSERT_EQ(P(2).myMoveSetScript->GetCurrentClipName(), "getHitHigh");
    const ClipListState& reaction = Shown(2, "getHitHigh");
    EXPECT_EQ(reaction.sampledWeight == Fix64::One, c.shownAtOnce);
    // The character's own cross-fade takes this many steps.
    Step((P(2).myInfo->_blendingTime / Korvo::_fixedDeltaTime).AsInt() + 1);
    EXPECT_EQ(reaction.sampledWeight == Fix64::One, c.shownAfterTheUsualFade) << reaction.sampledWeight.ToString();
}

INSTANTIATE_TEST_SUITE_P(HitReaction, HitReactionBlend,
                         ::testing::Values(BlendCase{"CharactersOwn", false, 0.0f, false, true},
                                           BlendCase{"AtOnce", true, 0.0f, true, true},
                                           BlendCase{"Slow", true, 0.5f, false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(HitReaction, SlowsTheCameraForTheHitsDuration) {
    // Each step is also simulated again from frames back: across the hit the camera must replay
    // at the speeds each frame had.
    PrepareRollBacks(8);
    StartWithJab([](Hit& hit) {
        hit.overrideCameraSpeed = true;
        hit._newMovementSpeed = Fix64(3);
        hit._newRotationSpeed = Fix64(4);
        hit._cameraSpeedDuration = Fix64::Half;
    });
    RollBackEveryStep();
    const CameraScript& camera = *Korvo::cameraScript;
    const CameraOptions& options = *world.config->cameraOptions;
    EXPECT_EQ(camera.movementSpeed, options._movementSpeed);
    ASSERT_TRUE(Jab());
    EXPECT_EQ(camera.movementSpeed, Fix64(3));
    EXPECT_EQ(camera.rotationSpeed, Fix64(4));
    const auto& pending = Korvo::delayedSynchronizedActions;
    EXPECT_TRUE(std::any_of(pending.begin(), pending.end(), [](const DelayedAction& entry) {
        return entry.id.kind == DelayedActionKind::RestoreCameraSpeed;
    })) << "the restore is told apart from other actions by what it is";
    Step(Korvo::fps / 2);
    EXPECT_EQ(camera.movementSpeed, options._movementSpeed) << "back to its own speed after half a second";
    EXPECT_EQ(camera.rotationSpeed, options._rotationSpeed);
    EXPECT_GT(CheckedRollBacks(), 0);
}

TEST_F(HitReaction, TurnsTheDefenderToFaceTheAttacker) {
    StartWithJab([](Hit&) {});
    ASSERT_TRUE(Jab());
    ASSERT_EQ(P(2).currentSubState, SubStates::Stunned);
    // While Bruno reels, Ada steps round behind him and jabs again: stunned, he would not turn
    // by himself.
    PlaceAt(X(2) + kJabRange, X(2));
    ASSERT_EQ(P(2).mirror, 1) << "still facing left, away from Ada";
    ASSERT_TRUE(Jab());
    EXPECT_EQ(P(2).mirror, -1) << "turned round to face Ada on his right";
    EXPECT_EQ(P(2).currentSubState, SubStates::Stunned);
}

} // namespace
} // namespace Korvo3D::testing
