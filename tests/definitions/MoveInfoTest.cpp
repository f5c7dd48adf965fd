/*
 * Checks how a move answers questions about its hits and how frame windows decide whether they are
 * open. The throw cases build a move from a small table and compare IsThrow and GetTechMove with
 * the expected answers. The window tests sample a range of frames and compare the open ones as a
 * list, which makes the treatment of the end frame visible: a frame link includes it, an
 * invincibility window does not.
 */
#include "definitions/MoveInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace Korvo3D::move_info_test {

struct HitSetup {
    HitConfirmType type;
    bool techable;
    bool withTechMove;
};

// One move and its expected answers: throwTechable is the result of IsThrow(true),
// throwNotTechable that of IsThrow(false), and hasTechMove tells whether GetTechMove returns the
// tech move or null.
struct ThrowCase {
    const char* name;
    std::vector<HitSetup> hits;
    bool nullHitFirst;
    bool throwTechable;
    bool throwNotTechable;
    bool hasTechMove;
};

class MoveInfoThrow : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(MoveInfoThrow, IsThrowAndTechMove) {
    const ThrowCase& c = GetParam();
    MoveInfo tech;
    MoveInfo move;
    // The null entry goes in front of the real hits, so a search that dereferenced it or stopped
    // there would fail.
    if (c.nullHitFirst) {
        move.hits.push_back(nullptr);
    }
    for (const HitSetup& setup : c.hits) {
        auto hit = std::make_shared<Hit>();
        hit->hitConfirmType = setup.type;
        hit->techable = setup.techable;
        // A strike or an untechable throw can carry a tech move too; the cases use this to show
        // that GetTechMove ignores it there.
        hit->techMove = setup.withTechMove ? &tech : nullptr;
        move.hits.push_back(hit);
    }
    EXPECT_EQ(move.IsThrow(true), c.throwTechable);
    EXPECT_EQ(move.IsThrow(false), c.throwNotTechable);
    EXPECT_EQ(move.GetTechMove(), c.hasTechMove ? &tech : nullptr);
}

constexpr auto kHit = HitConfirmType::Hit;
constexpr auto kThrow = HitConfirmType::Throw;

// IsThrow looks for a throw whose techable flag equals its argument, so a move with both sorts
// answers true twice. GetTechMove stops at the first techable throw: with {throw, techable, no
// move} before {throw, techable, move} it returns null and does not go on to the second. The names
// become part of the test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveInfoThrow,
    ::testing::Values(ThrowCase{"NoHits", {}, false, false, false, false},
                      ThrowCase{"StrikeOnly", {{kHit, true, true}}, false, false, false, false},
                      ThrowCase{"UntechableThrow", {{kThrow, false, true}}, false, false, true, false},
                      ThrowCase{"TechableThrow", {{kThrow, true, true}}, false, true, false, true},
                      ThrowCase{"TechMoveOfTheFirstTechableThrow",
                                {{kThrow, false, true}, {kHit, true, true}, {kThrow, true, true}},
                                false,
                                true,
                                true,
                                true},
                      ThrowCase{"FirstTechableThrowHasNoTechMove",
                                {{kThrow, true, false}, {kThrow, true, true}},
                                false,
                                true,
                                false,
                                false},
                      ThrowCase{"EmptyHitEntryIsSkipped", {{kThrow, true, true}}, true, true, false, true}),
    [](const ::testing::TestParamInfo<ThrowCase>& test) { return test.param.name; });

// Samples frames -1 to 8, so a window tested with it should end before 8 for its closing edge to
// be seen.
std::vector<int> FramesWhere(auto predicate) {
    std::vector<int> frames;
    for (int frame = -1; frame <= 8; ++frame) {
        if (predicate(frame)) {
            frames.push_back(frame);
        }
    }
    return frames;
}

TEST(FrameLinkWindow, BothEndsAreIncluded) {
    FrameLink link;
    const FrameLink::Confirmed none;
    EXPECT_EQ(FramesWhere([&](int f) { return link.OpensAt(f, none); }), std::vector<int>{0})
        << "a default link is open in frame 0 only";
    link.activeFramesBegins = 3;
    link.activeFramesEnds = 5;
    EXPECT_EQ(FramesWhere([&](int f) { return link.OpensAt(f, none); }), (std::vector<int>{3, 4, 5}));
}

// The first three flags say what the playing move did, the next three what the link accepts, and
// open is the expected answer inside the window.
struct ConfirmCase {
    LinkType linkType;
    bool struck, blocked, parried; // outcomes of the playing move
    bool onStrike, onBlock, onParry;
    bool open;
};

// A hit-confirm link opens when at least one outcome both happened and is selected: struck with
// onStrike opens it, struck with only onBlock and onParry does not. NoConditions ignores the
// flags, and CounterMove stays closed here even with all of them set.
TEST(FrameLinkWindow, HitConfirmLinksOpenOnTheSelectedOutcomes) {
    const ConfirmCase cases[] = {
        {LinkType::HitConfirm, false, false, false, true, true, true, false},
        {LinkType::HitConfirm, true, false, false, true, true, true, true},
        {LinkType::HitConfirm, true, false, false, false, true, true, false},
        {LinkType::HitConfirm, false, true, false, true, false, true, false},
        {LinkType::HitConfirm, false, false, true, false, false, true, true},
        {LinkType::NoConditions, false, false, false, false, false, false, true},
        {LinkType::CounterMove, true, true, true, true, true, true, false},
    };
    for (const ConfirmCase& c : cases) {
        FrameLink link;
        link.linkType = c.linkType;
        // The window runs from the default start 0 to 10, so frame 4 lies inside and 11 is the
        // first frame after it.
        link.activeFramesEnds = 10;
        link.onStrike = c.onStrike;
        link.onBlock = c.onBlock;
        link.onParry = c.onParry;
        const FrameLink::Confirmed playing{c.struck, c.blocked, c.parried};
        EXPECT_EQ(link.OpensAt(4, playing), c.open) << static_cast<int>(c.linkType) << " struck " << c.struck
                                                    << " blocked " << c.blocked << " parried " << c.parried;
        EXPECT_FALSE(link.OpensAt(11, playing)) << "never outside the window";
    }
}

// The end frame is excluded: 3 to 5 covers frames 3 and 4. A default window therefore covers none
// of the sampled frames, unlike a default frame link, which is open in frame 0.
TEST(InvincibilityWindow, EndFrameShowsTheBoxesAgain) {
    InvincibleBodyParts window;
    window.activeFramesBegin = 3;
    window.activeFramesEnds = 5;
    EXPECT_EQ(FramesWhere([&](int f) { return window.IsActiveAt(f); }), (std::vector<int>{3, 4}));
    EXPECT_TRUE(FramesWhere([&](int f) { return InvincibleBodyParts{}.IsActiveAt(f); }).empty());
}

} // namespace Korvo3D::move_info_test
