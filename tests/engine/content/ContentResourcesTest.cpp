/*
 * Checks that registering a content pack's resources makes clips, skeletons, fighter models,
 * screens and stages available, and that faults are reported without stopping the rest. The
 * fixture makes its own scene and registry current, loads a pack, registers it from its directory
 * and then instantiates objects by path. One test runs over the real content directory. The other
 * writes a small pack for each case, breaks one thing in it and looks for the matching error and
 * for resources that must still be registered.
 */
#include "engine/content/ContentResources.h"

#include "animation/AnimationFixtures.h"
#include "animation/ClipListAnimation.h"
#include "animation/ModelSkeleton.h"
#include "definitions/CharacterInfo.h"
#include "definitions/ContentPack.h"
#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "definitions/MoveInfo.h"
#include "definitions/SampleContent.h"
#include "engine/core/KorvoScreen.h"
#include "fighter/HitBoxesScript.h"
#include "host/ResourceRegistry.h"
#include "host/Scene.h"
#include "support/TempDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace Korvo3D {
namespace {

namespace fs = std::filesystem;
using test_support::TempDirectory;
using ::testing::HasSubstr;

// Joins the errors one to a line, so that a failed check shows the whole report.
std::string Messages(const ContentReport& report) {
    std::string all;
    for (const ContentMessage& message : report.errors) {
        all += message.ToString() + "\n";
    }
    return all;
}

class ContentResourcesTest : public ::testing::Test {
protected:
    ContentResourcesTest() {
        // The members are already constructed when this body runs, so their addresses can be
        // handed out here.
        Scene::SetCurrent(&scene);
        ResourceRegistry::SetCurrent(&registry);
    }

    // Loads the pack and then registers its resources. The two steps are separate because the
    // faults tested here must not stop ContentPack::Load; they belong in the report of
    // ContentResources::Register.
    ContentResourcesResult Register(const fs::path& directory) {
        auto loaded = ContentPack::Load(directory);
        EXPECT_TRUE(loaded.pack) << "the pack itself loads";
        // Keeps the pack in the fixture so that it lives on after this call. Assigning it destroys
        // the pack of an earlier call, which is why the looping test clears the registry first.
        pack = std::move(loaded.pack);
        return ContentResources::Register(*pack, directory, registry);
    }

    SceneObject& Instantiate(const std::string& path) {
        const auto made = scene.Instantiate(ResourceRef{path});
        EXPECT_TRUE(made) << made.error;
        return *made.value;
    }

    // Members are destroyed in reverse order: the pack goes first, then the scene, and the
    // registry last.
    ResourceRegistry registry;
    Scene scene;
    std::unique_ptr<ContentPack> pack;
};

TEST_F(ContentResourcesTest, TheDefaultPackNamesNothingMissing) {
    const auto result = Register(KORVO_SOURCE_DIR "/content");
    ASSERT_TRUE(result.report.Ok()) << Messages(result.report);

    for (const MoveInfo* move : pack->All<MoveInfo>()) {
        // A move may have no clip; only a named clip has to load.
        if (!move->animationClip.empty()) {
            EXPECT_TRUE(registry.Load<AnimationClip>(move->animationClip)) << move->animationClip.path;
        }
    }
    EXPECT_TRUE(registry.Load<AnimationClip>(ResourceRef{"animation/basic/idle.json"}));
    const auto skeleton = registry.Load<Skeleton>(ResourceRef{"skeletons/boxer.json"});
    ASSERT_TRUE(skeleton);

    // Each fighter of one model gets hit boxes of its own: they carry per-fighter state.
    SceneObject& first = Instantiate("fighters/ada");
    SceneObject& second = Instantiate("fighters/ada");
    for (SceneObject* model : {&first, &second}) {
        EXPECT_NE(model->GetComponent<ClipListAnimation>(), nullptr);
        ASSERT_NE(model->GetComponent<ModelSkeleton>(), nullptr);
        // Compares pointers: both fighters share the one loaded skeleton, while the loop further
        // down requires their hit boxes to be different objects.
        EXPECT_EQ(model->GetComponent<ModelSkeleton>()->skeleton, skeleton.value);
        ASSERT_NE(model->GetComponent<HitBoxesScript>(), nullptr);
    }
    const auto& boxes = first.GetComponent<HitBoxesScript>()->hitBoxes;
    const auto& others = second.GetComponent<HitBoxesScript>()->hitBoxes;
    ASSERT_EQ(boxes.size(), skeleton.value->regions.size());
    ASSERT_EQ(others.size(), boxes.size());
    // Box n belongs to region n of the skeleton, so the order matters. The region holds a bone
    // index, and the box's position path must be the name of that bone.
    for (std::size_t n = 0; n < boxes.size(); ++n) {
        EXPECT_EQ(boxes[n]->position.path,
                  skeleton.value->bones[static_cast<std::size_t>(skeleton.value->regions[n].bone)].name);
        EXPECT_NE(boxes[n], others[n]);
    }

    for (const char* screen : {"screens/BattleGUI", "screens/MainMenuScreen"}) {
        EXPECT_NE(Instantiate(screen).GetComponent<KorvoScreen>(), nullptr) << screen;
    }
    for (const char* stage : {"stages/ring", "stages/gym"}) {
        // A stage object is named after the last part of its path, so "stages/ring" gives "ring".
        EXPECT_EQ(Instantiate(stage).name(), fs::path(stage).filename().string());
    }
}

// The sample pack's boxers on the tiny skeleton, playing the swing clip everywhere, each with a
// model template; a case then damages it.
struct BrokenPackCase {
    const char* name;
    // Changes the pack in memory before it is written, for faults in the definitions. Empty when
    // the case needs none.
    std::function<void(ContentPack&)> edit;
    // Changes the files on disk after the pack is written, for missing or unreadable files. Empty
    // when the case needs none.
    std::function<void(const fs::path&)> damage;
    std::string file; // of the expected error, inside the pack
    // Where in the file the error lies, such as "/avatar". When this or the file is left empty,
    // that part of the error is not checked.
    std::string path;
    std::string what;
    // Resources the fault must not take down, such as the model of boxer_2 when only boxer_1 is
    // broken.
    std::vector<std::string> stillRegistered;
};

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TEST_F(ContentResourcesTest, BrokenOrMissingFilesAreNamedAndTheRestIsRegistered) {
    // The edits capture this lambda by reference, so it has to live as long as the list of cases.
    auto boxer = [](ContentPack& edited) -> CharacterInfo& { return *edited.Find<CharacterInfo>("boxer_1"); };
    const std::vector<BrokenPackCase> cases = {
        {"missing clip",
         {},
         [](const fs::path& dir) { fs::remove(dir / "animation/swing.json"); },
         "",
         "",
         "the clip \"animation/swing.json\" cannot be read",
         {"skeletons/tiny.json", "fighters/boxer_1"}},
        {"clip that is not JSON",
         {},
         [](const fs::path& dir) { Write(dir / "animation/swing.json", "{"); },
         "animation/swing.json",
         "",
         "",
         {"fighters/boxer_1"}},
        {"skeleton that is not one",
         {},
         [](const fs::path& dir) { Write(dir / "skeletons/tiny.json", "[]"); },
         "skeletons/tiny.json",
         "",
         "",
         {"animation/swing.json"}},
        {"skeleton outside the pack",
         [&](ContentPack& edited) { boxer(edited).avatar.path = "../tiny.json"; },
         {},
         "characters/boxer_1.json",
         "/avatar",
         "not a skeleton file inside the pack",
         {"fighters/boxer_2"}},
        {"no skeleton",
         [&](ContentPack& edited) { boxer(edited).avatar.path.clear(); },
         {},
         "characters/boxer_1.json",
         "/avatar",
         "missing",
         {"fighters/boxer_2"}},
        {"no model template",
         [&](ContentPack& edited) { boxer(edited).characterTemplate.path.clear(); },
         {},
         "characters/boxer_1.json",
         "/characterTemplate",
         "missing",
         {"fighters/boxer_2"}},
        {"no battle HUD",
         [](ContentPack& edited) { edited.Global()->gameGUI->battleGUI.path.clear(); },
         {},
         "global.json",
         "/gameGUI/battleGUI",
         "missing",
         {"stages/stage_1"}},
    };
    for (const BrokenPackCase& broken : cases) {
        SCOPED_TRACE(broken.name);
        // Each case gets a new directory, removed at the end of its turn, so damage done to files
        // cannot reach the next case.
        TempDirectory temp;
        const fs::path dir = temp.Path() / "pack";
        auto sample = SampleContent::Build({});
        for (CharacterInfo* character : sample->All<CharacterInfo>()) {
            character->avatar.path = "skeletons/tiny.json";
            // The path is built from the character's id, so boxer_1 gets "fighters/boxer_1", the
            // name that the cases look up in the registry.
            character->characterTemplate.path = "fighters/" + sample->EntryOf(character)->id;
            character->moves[0]->basicMoves->idle->clip1.path = "animation/swing.json";
        }
        // All moves and the idle animation use one clip file, so damaging that file affects every
        // fighter, and yet their models must still be registered.
        for (MoveInfo* move : sample->All<MoveInfo>()) {
            move->animationClip.path = "animation/swing.json";
        }
        sample->Global()->gameGUI->battleGUI.path = "screens/BattleGUI";
        if (broken.edit) {
            broken.edit(*sample);
        }
        // The edited pack must still write without errors: an empty or outside path is a fault for
        // registration to find, not for writing.
        ASSERT_TRUE(sample->Write(dir).Ok());
        Write(dir / "skeletons/tiny.json", AnimationFixtures::kSkeleton);
        Write(dir / "animation/swing.json", AnimationFixtures::kSwing);
        // Must come after the two files above are written, or they would replace the damaged or
        // removed ones.
        if (broken.damage) {
            broken.damage(dir);
        }
        // Without this, resources registered by the previous case would still be found, and the
        // checks of what is still registered could pass wrongly.
        registry.Clear();

        const auto result = Register(dir);
        ASSERT_FALSE(result.report.Ok());
        // Searches all the errors, since one fault may be reported along with others. The file in
        // a message begins with the pack's directory name, so "global.json" is looked for as
        // "pack/global.json"; the text needs only to contain the expected words.
        bool found = false;
        for (const ContentMessage& message : result.report.errors) {
            found = found || ((broken.file.empty() || message.file == "pack/" + broken.file) &&
                              (broken.path.empty() || message.path == broken.path) &&
                              message.what.find(broken.what) != std::string::npos);
        }
        EXPECT_TRUE(found) << Messages(result.report);
        for (const std::string& path : broken.stillRegistered) {
            EXPECT_TRUE(registry.Contains(path)) << path;
        }
    }
}

} // namespace
} // namespace Korvo3D
