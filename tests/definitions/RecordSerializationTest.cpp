/*
 * Checks CloneObject and DumpRecord on records that hold shared steps, stages and references to
 * assets. CloneObject is called with its second argument false or true, and pointers in the copy
 * are compared with the source's to tell shared records from new ones. DumpRecord gives a text by
 * which whole records can be compared, and takes a content pack when assets are to be named by id.
 */
#include "definitions/RecordSerialization.h"
#include "definitions/ContentPack.h"
#include "definitions/GlobalInfo.h"
#include "definitions/MoveInfo.h"
#include "util/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;

// Makes a fresh step on each call, so a test may edit its step without changing another's. The
// null second entry is there to show that a gap keeps its place in a copied list.
ChallengeModeOptions Challenge() {
    ChallengeModeOptions challenge;
    challenge.challengeName = "Jab, then cross";
    challenge.repeats = 3;
    auto step = std::make_shared<ActionSequence>();
    step->button = ButtonPress::Button2;
    challenge.actionSequence = {step, nullptr};
    return challenge;
}

TEST(RecordSerialization, TheSerialisingCopyMakesEveryReachableRecordNew) {
    const ChallengeModeOptions source = Challenge();

    const ChallengeModeOptions fieldByField = CloneObject(source, false);
    EXPECT_EQ(fieldByField.actionSequence[0], source.actionSequence[0]) << "a step offers no Clone(): shared";

    const ChallengeModeOptions serialised = CloneObject(source, true);
    EXPECT_EQ(serialised.challengeName, "Jab, then cross");
    EXPECT_EQ(serialised.repeats, 3);
    ASSERT_EQ(serialised.actionSequence.size(), 2u);
    ASSERT_NE(serialised.actionSequence[0], nullptr);
    EXPECT_NE(serialised.actionSequence[0], source.actionSequence[0]) << "serialised: a new step";
    EXPECT_EQ(serialised.actionSequence[0]->button, ButtonPress::Button2);
    EXPECT_EQ(serialised.actionSequence[1], nullptr);
    EXPECT_EQ(DumpRecord(serialised), DumpRecord(source));
}

TEST(RecordSerialization, TheSerialisingCopyKeepsExactValuesAndCopiesStagesInline) {
    GlobalInfo source;
    // The sum carries a float rounding error and raw -1 is one raw unit below zero, so a copy that
    // rounded either value would fail the exact comparisons below.
    source.gravity = 0.1f + 0.2f;
    source._gravity = Fix64::FromRaw(-1);
    source.stages.push_back(std::make_shared<StageOptions>());
    source.stages[0]->stageName = "Ring";
    const GlobalInfo copy = CloneObject(source, true);
    EXPECT_EQ(copy.gravity, source.gravity);
    EXPECT_EQ(copy._gravity, source._gravity);
    ASSERT_EQ(copy.stages.size(), 1u);
    EXPECT_NE(copy.stages[0], source.stages[0]);
    EXPECT_EQ(copy.stages[0]->stageName, "Ring");
}

TEST(RecordSerialization, WhatCannotBeSerialisedIsAnError) {
    ChallengeModeOptions withAsset = Challenge();
    MoveInfo move;
    // The error path below follows the way to this field: the list's name, the index 0 of the
    // step, then the field's name.
    withAsset.actionSequence[0]->specialMove = &move;
    try {
        (void)CloneObject(withAsset, true);
        FAIL() << "an asset reference cannot be serialised";
    } catch (const SerializationException& e) {
        EXPECT_STREQ(e.what(),
                     "/actionSequence/0/specialMove: a reference to an authored asset (MoveInfo) cannot be serialised");
    }

    GlobalInfo notFinite;
    notFinite.musicVolume = std::nanf("");
    EXPECT_THROW((void)CloneObject(notFinite, true), SerializationException);
}

TEST(RecordSerialization, TheDumpListsEveryFieldAndNamesAssetsByIdWhenItCan) {
    ContentPack pack;
    MoveInfo& jab = pack.Add<MoveInfo>("boxer/jab");
    MoveInfo stray;
    ChallengeModeOptions challenge = Challenge();
    challenge.actionSequence[0]->specialMove = &jab;
    // Challenge() already put a null at index 1, so this step lands at index 2. Its move is not in
    // the pack and has no id there, so the dump falls back to the type name, where a serialising
    // copy would throw.
    challenge.actionSequence.push_back(std::make_shared<ActionSequence>());
    challenge.actionSequence[2]->specialMove = &stray;

    const std::string dump = DumpRecord(challenge, &pack);
    EXPECT_NE(dump.find("\"specialMove\": \"boxer/jab\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"specialMove\": \"<MoveInfo>\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"isCombo\": false"), std::string::npos) << "defaults included";
}

} // namespace
} // namespace Korvo3D
