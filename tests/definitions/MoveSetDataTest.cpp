/*
 * Checks that a move set survives conversion to a stance and back, and that the enumeration of
 * basic moves matches the fields of BasicMoves one to one. The conversion passes on pointers, so
 * the tests compare addresses and not contents. The second test gathers the entries by walking the
 * record's fields, then looks each one up again through its reference.
 */
#include "definitions/MoveSetData.h"
#include "definitions/BasicMoves.h"
#include "definitions/MoveInfo.h"
#include "definitions/StanceInfo.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace Korvo3D::move_set_data_test {

TEST(MoveSetConversion, RoundTripSharesTheMoveSet) {
    MoveInfo introMove, outroMove, punchMove;
    MoveInfo* intro = &introMove;
    MoveInfo* outro = &outroMove;
    MoveInfo* punch = &punchMove;
    MoveSetData source;
    source.combatStance = CombatStances::Stance3;
    source.cinematicIntro = intro;
    source.cinematicOutro = outro;
    source.attackMoves = {punch};
    // Set to a value other than the default, so that the check at the end can tell a dropped flag
    // from a carried one.
    source.basicMovesToggle = true;

    const std::shared_ptr<StanceInfo> stance = source.ConvertData();
    ASSERT_TRUE(stance);
    EXPECT_EQ(stance->combatStance, CombatStances::Stance3);
    EXPECT_EQ(stance->basicMoves, source.basicMoves);

    const std::shared_ptr<MoveSetData> back = stance->ConvertData();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->combatStance, CombatStances::Stance3);
    EXPECT_EQ(back->cinematicIntro, intro);
    EXPECT_EQ(back->cinematicOutro, outro);
    EXPECT_EQ(back->attackMoves, std::vector<MoveInfo*>{punch});
    EXPECT_EQ(back->basicMoves, source.basicMoves) << "the basic moves are shared, not copied";
    EXPECT_FALSE(back->basicMovesToggle) << "editor state is not part of the move set";
}

// Each reference names the entry of the same name, registered under that name, except the one
// entry whose animation name differs.
TEST(BasicMoveReferences, NameEveryEntryOnce) {
    BasicMoves moves;
    std::map<const BasicMoveInfo*, std::string> keyOf;
    // Maps the address of each entry to its field name. The type test skips fields that are not
    // basic moves, such as the block switch.
    auto collect = [&](std::string_view key, auto& field, auto) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::shared_ptr<BasicMoveInfo>>) {
            keyOf[field.get()] = std::string(key);
        }
    };
    VisitFields(moves, collect);
    // Counting addresses also proves the entries distinct: two fields sharing one object would
    // overwrite each other's name and leave 49.
    ASSERT_EQ(keyOf.size(), 50u);

    std::set<const BasicMoveInfo*> named;
    for (const auto& [reference, label] : EnumNames(BasicMoveReference{})) {
        const BasicMoveInfo* entry = moves.Get(reference).get();
        // Asserted before the lookups below, because operator[] would add an empty name for an
        // unknown address and hide the mistake.
        ASSERT_TRUE(keyOf.contains(entry)) << label;
        named.insert(entry);
        const std::string animation(BasicMoveAnimationName(reference));
        if (keyOf[entry] == "fallingFromGroundBounce") {
            EXPECT_EQ(animation, "fallingFromBounce");
        } else {
            EXPECT_EQ(animation, keyOf[entry]) << label;
        }
    }
    // The set drops repeats, so 50 here means that no two references lead to the same entry and no
    // entry is left out.
    EXPECT_EQ(named.size(), 50u);
    // Where the reference's name and the entry's differ.
    EXPECT_EQ(moves.Get(BasicMoveReference::HitStandingCrouching), moves.getHitCrouching);
    EXPECT_EQ(moves.Get(BasicMoveReference::HitAirJuggle), moves.getHitAir);
    EXPECT_EQ(moves.Get(BasicMoveReference::StageGroundBounce), moves.groundBounce);
    EXPECT_EQ(moves.Get(BasicMoveReference::FallDownFromAirJuggle), moves.fallingFromAirHit);
    EXPECT_EQ(moves.Get(BasicMoveReference::StandUpDefault), moves.standUp);
    // Values outside the enumeration, here 50 and -1, give a null entry and an empty name, so
    // callers have to check the result.
    EXPECT_EQ(moves.Get(static_cast<BasicMoveReference>(50)), nullptr);
    EXPECT_TRUE(BasicMoveAnimationName(static_cast<BasicMoveReference>(-1)).empty());
}

} // namespace Korvo3D::move_set_data_test
