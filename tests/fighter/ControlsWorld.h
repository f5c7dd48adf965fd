#pragma once

// Boxers of the default pack fighting through the hub as FightWorld has them, driven by a script
// of input changes, with what each player started recorded; and boxers of the pack with changes
// of their own, for behaviour the pack has no content for (a charge move, a launcher, jumps).

#include "FightWorld.h"
#include "definitions/BasicMoves.h"
#include "definitions/FrameLink.h"
#include "definitions/Hit.h"
#include "definitions/MoveInputs.h"
#include "definitions/PhysicsData.h"
#include "definitions/PlayerConditions.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Korvo3D::testing {

// A copy of a boxer of the pack, whose physics and basic moves the test may change, with copies
// of the moves it changes standing in the copy's move list in place of the pack's. Nothing of the
// pack itself changes.
class CustomBoxer {
public:
    explicit CustomBoxer(const CharacterInfo& packed) : info(CloneObject(packed)) {
        // The copier shares the records it cannot copy: those the test may change become its own.
        info.physics = std::make_shared<PhysicsData>(*info.physics);
    }
    CustomBoxer(const CustomBoxer&) = delete;
    CustomBoxer& operator=(const CustomBoxer&) = delete;

    CharacterInfo info;

    PhysicsData& Physics() { return *info.physics; }
    BasicMoves& Basics() { return *Stance().basicMoves; }

    // The move of that name in the list.
    const MoveInfo& Find(std::string_view name) { return *Entry(name); }
    // The move of that name, copied into the list in place of the pack's.
    MoveInfo& Change(std::string_view name) {
        MoveInfo*& entry = Entry(name);
        entry = Own(*entry);
        return *entry;
    }
    // A new move copied from the one of that name, added to the list.
    MoveInfo& Add(std::string_view from, std::string name) {
        MoveInfo* copy = Own(Find(from));
        copy->moveName = std::move(name);
        Stance().attackMoves.push_back(copy);
        return *copy;
    }

private:
    MoveSetData& Stance() { return *info.moves.front(); }
    MoveInfo*& Entry(std::string_view name) {
        for (MoveInfo*& move : Stance().attackMoves) {
            if (move->moveName == name) {
                return move;
            }
        }
        ADD_FAILURE() << "no move " << name;
        _moves.push_back(std::make_unique<MoveInfo>());
        Stance().attackMoves.push_back(_moves.back().get());
        return Stance().attackMoves.back();
    }
    MoveInfo* Own(const MoveInfo& move) {
        auto copy = std::make_unique<MoveInfo>(CloneObject(move));
        copy->defaultInputs = std::make_shared<MoveInputs>(*move.defaultInputs);
        copy->altInputs = std::make_shared<MoveInputs>(*move.altInputs);
        copy->selfConditions = std::make_shared<PlayerConditions>(CloneObject(*move.selfConditions));
        copy->opponentConditions = std::make_shared<PlayerConditions>(CloneObject(*move.opponentConditions));
        _moves.push_back(std::move(copy));
        return _moves.back().get();
    }

    std::vector<std::unique_ptr<MoveInfo>> _moves;
};

// A record of the match's configuration made the test's own before it changes it: the copy of
// the configuration shares its records with the pack.
template <class Record> Record& Own(std::shared_ptr<Record>& shared) {
    shared = std::make_shared<Record>(CloneObject(*shared));
    return *shared;
}

// The inputs a move is performed with.
inline void Perform(MoveInfo& move, std::initializer_list<ButtonPress> execution,
                    std::initializer_list<ButtonPress> sequence = {}) {
    move.defaultInputs->buttonExecution = execution;
    move.defaultInputs->buttonSequence = sequence;
}

// A cancel window of `from` into `to`.
inline FrameLink& Link(MoveInfo& from, MoveInfo& to, LinkType type, int begins, int ends) {
    auto link = std::make_shared<FrameLink>();
    link->linkType = type;
    link->activeFramesBegins = begins;
    link->activeFramesEnds = ends;
    link->linkableMoves = {&to};
    from.frameLinks.push_back(link);
    return *link;
}

// Which fighter states a move may start from: any of these.
inline void StartsFrom(MoveInfo& move, std::initializer_list<PossibleStates> states) {
    move.selfConditions->possibleMoveStates.clear();
    for (const PossibleStates state : states) {
        auto entry = std::make_shared<PossibleMoveStates>();
        entry->possibleState = state;
        move.selfConditions->possibleMoveStates.push_back(entry);
    }
}

// How far apart two boxers stand when a jab reaches the head.
inline const Fix64 kJabRange = Fix64::FromDouble(3.2);

// One change of a player's input at a step of a script: a button ("Button1") pressed (1) or
// released (0), or an axis ("Horizontal", "Vertical") set to a value.
struct Input {
    int step;
    int player;
    const char* name;
    float value = 1;
};

class ControlsWorld : public FightWorld {
protected:
    ~ControlsWorld() override { Korvo::OnMove.Remove(Delegate<void(MoveInfo*, CharacterInfo*)>::Of(_recordMove)); }

    // Starts the fight and records from then on the moves each player starts.
    void StartRecordedFight(CharacterInfo* player1, CharacterInfo* player2) {
        StartFight(player1, player2);
        Korvo::OnMove.Add(Delegate<void(MoveInfo*, CharacterInfo*)>::Of(_recordMove));
    }

    // Plays the script for `steps` steps; `each` runs after every step with its number.
    void Play(std::span<const Input> script, int steps, const std::function<void(int)>& each = {}) {
        for (int step = 0; step < steps; ++step) {
            for (const Input& input : script) {
                if (input.step == step) {
                    Set(input);
                }
            }
            Step();
            if (each) {
                each(step);
            }
        }
    }
    void Set(const Input& input) {
        const std::string name = input.name;
        if (name == "Horizontal" || name == "Vertical") {
            Axis(input.player, name, input.value);
        } else if (input.value != 0) {
            Press(input.player, name);
        } else {
            Release(input.player, name);
        }
    }

    // A button binding more for both players ("Button5"), before the fight is built.
    void Bind(ButtonPress button, const std::string& name) {
        for (auto [inputs, prefix] :
             {std::pair{&world.config->player1_Inputs, "P1 "}, std::pair{&world.config->player2_Inputs, "P2 "}}) {
            auto binding = std::make_shared<InputReferences>();
            binding->inputType = InputType::Button;
            binding->inputButtonName = prefix + name;
            binding->engineRelatedButton = button;
            inputs->push_back(binding);
        }
    }

    // The moves each player started since the fight began, in order.
    std::vector<std::string> started[3];

private:
    std::function<void(MoveInfo*, CharacterInfo*)> _recordMove = [this](MoveInfo* move, CharacterInfo* player) {
        for (int p = 1; p <= 2; ++p) {
            if (move != nullptr && player == P(p).myInfo) {
                started[p].push_back(move->moveName);
            }
        }
    };
};

// Tables of cases: a row type with a `name`, which names the case.
namespace {

template <class Row> class Table : public ControlsWorld, public ::testing::WithParamInterface<Row> {
protected:
    // A row with a `skip` names the fault that keeps it from passing for now.
    void SetUp() override {
        if constexpr (requires(const Row& row) { row.skip; }) {
            if (this->GetParam().skip != nullptr) {
                GTEST_SKIP() << this->GetParam().skip;
            }
        }
    }
};

template <class Row> std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

template <class Row>
requires std::is_convertible_v<decltype(Row::name), const char*>
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

} // namespace

} // namespace Korvo3D::testing
