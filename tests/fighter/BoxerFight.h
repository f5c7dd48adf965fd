#pragma once

// Fights of boxers of the default pack with content the pack lacks: a TestBoxer is a copy of a
// pack boxer whose stances and moves the test changes, never the pack's. The copy owns every move
// it copies; the moves it leaves alone stay the pack's.

#include "FightWorld.h"
#include "engine/history/FluxSyncTest.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Korvo3D::testing {

class TestBoxer {
public:
    explicit TestBoxer(const CharacterInfo& packCharacter) : info(CloneObject(packCharacter)) {}

    // The boxer's stance in the pack (Stance1).
    MoveSetData& FirstStance() { return *info.moves.front(); }

    // A copy of a stance's attack move, in its place in that stance.
    MoveInfo& Replace(std::string_view moveName, MoveSetData* stance = nullptr) {
        MoveSetData& in = stance != nullptr ? *stance : FirstStance();
        const auto found = std::find_if(in.attackMoves.begin(), in.attackMoves.end(),
                                        [&](const MoveInfo* move) { return move->moveName == moveName; });
        EXPECT_NE(found, in.attackMoves.end()) << moveName;
        MoveInfo& copy = Copy(**found);
        *found = &copy;
        return copy;
    }

    // A copy of any move, in no stance yet.
    MoveInfo& Copy(const MoveInfo& move) { return *_moves.emplace_back(std::make_unique<MoveInfo>(CloneObject(move))); }

    // A second stance that starts as a copy of the first, with basic moves of its own.
    MoveSetData& AddStance(CombatStances combatStance) {
        auto stance = std::make_shared<MoveSetData>(FirstStance().Clone());
        stance->combatStance = combatStance;
        stance->basicMoves = std::make_shared<BasicMoves>(FirstStance().basicMoves->Clone());
        info.moves.push_back(stance);
        return *stance;
    }

    CharacterInfo info;

private:
    std::deque<std::unique_ptr<MoveInfo>> _moves;
};

// Listens to one of the hub's events for as long as it lives.
template <class... Args> class Listening {
public:
    Listening(Event<Args...>& event, std::function<void(Args...)> call) : _event(event), _call(std::move(call)) {
        _event.Add(Delegate<void(Args...)>::Of(_call));
    }
    ~Listening() { _event.Remove(Delegate<void(Args...)>::Of(_call)); }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

private:
    Event<Args...>& _event;
    std::function<void(Args...)> _call;
};

// A fight whose every frame may also be checked to simulate the same again from frames back.
class BoxerFight : public FightWorld {
protected:
    // Before the match is built: room in the history for going `depth` frames back.
    void PrepareRollBacks(int depth) {
        FluxSyncTest::Prepare(*world.config, depth);
        _depth = depth;
    }
    // From now on each step is simulated again from the prepared depth back and must repeat field
    // for field. The first checks wait until that reaches no further back than now, since the
    // test may just have placed the fighters by hand.
    void RollBackEveryStep() {
        afterStep = [this, wait = _depth]() mutable {
            if (wait > 0) {
                --wait;
                return;
            }
            if (!_sync) {
                _sync = std::make_unique<FluxSyncTest>(_depth);
            }
            ASSERT_TRUE(_sync->Check()) << _sync->failure();
        };
    }
    std::int64_t CheckedRollBacks() const { return _sync ? _sync->checkedFrames() : 0; }

private:
    int _depth = 1;
    std::unique_ptr<FluxSyncTest> _sync;
};

} // namespace Korvo3D::testing
