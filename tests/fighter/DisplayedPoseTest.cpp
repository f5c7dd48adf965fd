// What the host shows of the boxers of the default pack: the clip-list animation of each model
// must follow the simulated clip time step by step, cross-fades included, and a clip that plays
// once must end there when the simulation says it has.

#include "FightWorld.h"
#include "animation/ClipListAnimation.h"
#include "animation/ModelSkeleton.h"
#include "animation/SkeletonPose.h"
#include "engine/history/FluxStateTracker.h"
#include "engine/history/FluxStates.h"
#include "fighter/LegacyControl.h"

namespace Korvo3D::testing {
namespace {

class DisplayedPose : public FightWorld {
protected:
    static LegacyControl& Control(int player) { return *P(player).legacyControl; }
    static ClipListAnimation& Host(int player) { return *Control(player).animator; }
    static const LegacyAnimationData& Current(int player) { return *Control(player).currentAnimationData; }
    static const Skeleton& SkeletonOf(int player) {
        return *P(player).character->GetComponent<ModelSkeleton>()->skeleton;
    }

    // The pose of the current record's clip at the record's own (simulated) time.
    static std::vector<BoneTransform> SimulatedPose(int player) {
        const LegacyAnimationData& current = Current(player);
        const ClipSample sample{current.clip.get(), current.clip->WrapTime(current.secondsPlayed), Fix64::One, false};
        return SkeletonPose::Blend(SkeletonOf(player), std::span<const ClipSample>(&sample, 1));
    }

    // Each step: the clip the host plays is the current record's, at the record's time.
    void ExpectHostAtSimulatedTime(int player) {
        const LegacyAnimationData& current = Current(player);
        const ClipListState& state = *Host(player).State(current.clipName);
        EXPECT_EQ(state.sampledTime, current.secondsPlayed) << current.clipName << " at frame " << Korvo::currentFrame;
    }
};

TEST_F(DisplayedPose, CrossFadesStepByStepFromTheOldClipToTheNewOne) {
    StartFight();
    ASSERT_EQ(Current(1).clipName, "idle");
    Axis(1, "Horizontal", 1.0f);
    for (int i = 0; i < 5 && Current(1).clipName != "moveForward"; ++i) {
        Step();
    }
    ASSERT_EQ(Current(1).clipName, "moveForward");
    const ClipListState& idle = *Host(1).State("idle");
    const ClipListState& walk = *Host(1).State("moveForward");
    // The character cross-fades basic moves over its blending time, in simulation steps.
    const int fadeSteps = (P(1).myInfo->_blendingTime / Korvo::_fixedDeltaTime).AsInt() + 1;
    Fix64 walkWeight = walk.sampledWeight;
    FluxStates midFade;
    for (int step = 1; step <= fadeSteps; ++step) {
        Step();
        SCOPED_TRACE(step);
        ExpectHostAtSimulatedTime(1);
        EXPECT_EQ(idle.sampledWeight + walk.sampledWeight, Fix64::One) << "the two clips share the pose";
        if (walkWeight < Fix64::One) {
            EXPECT_GT(walk.sampledWeight, walkWeight) << "the walk fades in every step";
        }
        walkWeight = walk.sampledWeight;
        if (step == fadeSteps / 2) {
            FluxStateTracker::SaveGameState(midFade, Korvo::currentFrame);
        }
    }
    EXPECT_EQ(walk.sampledWeight, Fix64::One);
    EXPECT_FALSE(idle.enabled) << "the old clip has faded out";
    EXPECT_EQ(Host(1).Pose(SkeletonOf(1)), SimulatedPose(1)) << "what is shown is the walk at its simulated time";

    // A rollback into the fade shows the fade as it was then.
    const ClipListPlayback saved = midFade.player1.fighter.clips.legacy.hostPlayback;
    FluxStateTracker::LoadGameState(midFade);
    const ClipListPlayback restored = Host(1).playback();
    ASSERT_EQ(restored.count, saved.count);
    for (std::size_t i = 0; i < saved.count; ++i) {
        EXPECT_EQ(restored.clips[i].index, saved.clips[i].index);
        EXPECT_EQ(restored.clips[i].sampledWeight, saved.clips[i].sampledWeight);
        EXPECT_EQ(restored.clips[i].sampledTime, saved.clips[i].sampledTime);
    }
    EXPECT_GT(idle.sampledWeight, Fix64::Zero);
    EXPECT_GT(walk.sampledWeight, Fix64::Zero);
}

TEST_F(DisplayedPose, FollowsTheSimulatedClipsThroughAnExchange) {
    StartFight();
    PlaceAt(Fix64::FromDouble(-1.6), Fix64::FromDouble(1.6));
    const int fadeSteps = (P(1).myInfo->_blendingTime / Korvo::_fixedDeltaTime).AsInt() + 1;
    const LegacyAnimationData* shownSince[] = {nullptr, &Current(1), &Current(2)};
    int stepsShown[] = {0, 0, 0};
    int clipChanges = 0;
    for (int frame = 0; frame < 120; ++frame) {
        if (frame == 0 || frame == 30) {
            Press(1, "Button1");
        } else if (frame == 1 || frame == 31) {
            Release(1, "Button1");
        }
        Step();
        for (int player : {1, 2}) {
            SCOPED_TRACE(player);
            ExpectHostAtSimulatedTime(player);
            Fix64 shown;
            for (const auto& state : Host(player).states()) {
                shown += state->sampledWeight;
            }
            EXPECT_EQ(shown, Fix64::One) << "the weights of what is shown add up at frame " << Korvo::currentFrame;
            if (shownSince[player] != &Current(player)) {
                shownSince[player] = &Current(player);
                stepsShown[player] = 0;
                ++clipChanges;
            } else if (++stepsShown[player] >= fadeSteps) {
                EXPECT_EQ(Current(player).animState->sampledWeight, Fix64::One)
                    << Current(player).clipName << " has faded in by frame " << Korvo::currentFrame;
            }
        }
    }
    EXPECT_LT(Life(2), Fix64(P(2).myInfo->lifePoints)) << "the jabs landed: the defender's reactions were shown";
    EXPECT_GE(clipChanges, 6) << "two jabs and their reactions, each followed by the idle";
}

// A boxer with short idle variants that play once (after half a second of idling): each variant
// must end when its simulated time does, and the boxer goes back to the idle clip.
TEST_F(DisplayedPose, AnIdleVariantPlaysOnceAndTheBoxerGoesBackToIdle) {
    CharacterInfo fidgety = CloneObject(PackCharacter("ada"));
    BasicMoveInfo& idle = *fidgety.moves.front()->basicMoves->idle;
    for (ResourceRef* clip : {&idle.clip2, &idle.clip3, &idle.clip4, &idle.clip5, &idle.clip6}) {
        *clip = ResourceRef{"animation/basic/block_high_hit.json"};
    }
    idle._restingClipInterval = Fix64::Half;
    StartFight(&fidgety, &PackCharacter("bruno"));
    for (int i = 0; i < 120 && Current(1).clipName == "idle"; ++i) {
        Step();
    }
    const LegacyAnimationData& variant = Current(1);
    ASSERT_EQ(variant.clipName.rfind("idle_", 0), 0u) << "a variant starts after the interval";
    const ClipListState& state = *Host(1).State(variant.clipName);
    int stepsToEnd = 0;
    while (variant.secondsPlayed < variant.length && stepsToEnd < 120) {
        EXPECT_TRUE(state.enabled) << "still playing at " << variant.secondsPlayed.ToString();
        ExpectHostAtSimulatedTime(1);
        Step();
        ++stepsToEnd;
    }
    EXPECT_EQ(stepsToEnd, (variant.length / Korvo::_fixedDeltaTime).AsInt() + 1) << "the variant plays once";
    EXPECT_FALSE(state.enabled) << "the host has ended the variant";
    EXPECT_EQ(state.sampledTime, variant.secondsPlayed);
    Step(2);
    EXPECT_EQ(Current(1).clipName, "idle") << "the boxer idles again";
    EXPECT_TRUE(Host(1).IsPlaying("idle"));
}

} // namespace
} // namespace Korvo3D::testing
