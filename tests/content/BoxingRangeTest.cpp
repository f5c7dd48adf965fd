// The default pack's punches at the distances boxers really fight at, thrown by the real
// fighters through the hub: point-blank, where the bodies stop each other; the range the
// computer opponents trade at; and the long range only the out-boxer's straight punches reach.
// A guard held back blocks them wherever they land.

#include "fighter/FightWorld.h"

namespace Korvo3D::testing {
namespace {

enum class Outcome : int { Lands = 0, Blocked = 1, Misses = 2 };

struct Punch {
    std::string name;
    const char* attacker; // pack id; the defender is another boxer of the same skeleton
    const char* button;
    double distance; // between the roots; 0 for point-blank
    bool defenderHoldsBack;
    Outcome outcome;
};

void PrintTo(const Punch& punch, std::ostream* out) {
    *out << punch.name;
}

std::vector<Punch> Punches() {
    std::vector<Punch> punches;
    const auto add = [&](const char* boxer, const char* button, const char* what, double distance, bool back,
                         Outcome outcome) {
        const char* ranges[] = {"PointBlank", "Trading", "Long"};
        const char* range = distance == 0 ? ranges[0] : distance < 4.2 ? ranges[1] : ranges[2];
        const char* verb[] = {"Lands", "IsBlocked", "Misses"};
        punches.push_back({std::string(boxer) + what + range + verb[static_cast<int>(outcome)], boxer, button, distance,
                           back, outcome});
    };
    for (const char* boxer : {"ada", "bruno", "mika"}) {
        for (double distance : {0.0, 3.6}) {
            add(boxer, "Button1", "Jab", distance, false, Outcome::Lands);
            add(boxer, "Button2", "Cross", distance, false, Outcome::Lands);
            add(boxer, "Button1", "Jab", distance, true, Outcome::Blocked);
        }
        add(boxer, "Button3", "LeadHook", 0.0, false, Outcome::Lands);
    }
    // The out-boxer's reach: a jab from where the others' fall short.
    add("ada", "Button1", "Jab", 4.5, false, Outcome::Lands);
    add("bruno", "Button1", "Jab", 4.5, false, Outcome::Misses);
    add("mika", "Button1", "Jab", 4.5, false, Outcome::Misses);
    return punches;
}

class BoxingRange : public FightWorld, public ::testing::WithParamInterface<Punch> {};

TEST_P(BoxingRange, PunchesLandOrAreBlockedWhereBoxersStand) {
    const Punch& punch = GetParam();
    StartFight(punch.attacker, std::string(punch.attacker) == "bruno" ? "mika" : "bruno");
    if (punch.distance == 0) {
        // Pushed together, the bodies part to where they touch.
        PlaceAt(-Fix64::Half, Fix64::Half);
        Step(2);
        ASSERT_LE((X(2) - X(1)).AsDouble(), 2.3) << "point-blank";
    } else {
        const Fix64 half = Fix64::FromDouble(punch.distance / 2);
        PlaceAt(-half, half);
    }
    if (punch.defenderHoldsBack) {
        Axis(2, "Horizontal", 1.0f); // player 2 faces left: right is back
    }
    const Fix64 before = Life(2);
    Tap(1, punch.button);
    bool blocked = false;
    for (int frame = 0; frame < 45; ++frame) {
        Step();
        blocked = blocked || P(2).blockStunned;
    }
    const Fix64 taken = before - Life(2);
    switch (punch.outcome) {
    case Outcome::Lands:
        EXPECT_FALSE(blocked);
        EXPECT_GT(taken, Fix64::Zero) << "the punch lands";
        break;
    case Outcome::Blocked:
        EXPECT_TRUE(blocked) << "holding back raises the guard in time";
        EXPECT_LT(taken, Fix64::One) << "at most the chip damage";
        break;
    case Outcome::Misses:
        EXPECT_FALSE(blocked);
        EXPECT_EQ(taken, Fix64::Zero) << "the punch falls short";
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(DefaultPack, BoxingRange, ::testing::ValuesIn(Punches()),
                         [](const auto& test) { return test.param.name; });

} // namespace
} // namespace Korvo3D::testing
