/*
 * Exercises the scene tree: lookup by name and path, activity inherited from ancestors, two-step
 * destruction, component lookup and building objects from templates. The fixture makes its own
 * scene the current one for each test. Destroy marks a subtree at once, but memory and components
 * stay until CollectDestroyed, and several tests check the state between those two calls. Template
 * tests also install a ResourceRegistry, because Instantiate finds templates by path through the
 * current one.
 */
#include "host/Scene.h"
#include "host/LogCapture.h"
#include "host/ResourceRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvo3D {

namespace {

struct Health : Component {
    explicit Health(int startingPoints = 0) : points(startingPoints) {}
    int points;
};

// Exists so that lookups by base type have a derived component to find.
struct Shield : Health {
    using Health::Health;
};

// Records its destruction and what it could still see of its object at that moment.
struct Witness : Component {
    // Keeps a pointer to the caller's vector, which must outlive the component. The test using it
    // collects its witnesses before its local vector goes away; the scene itself lives longer than
    // the test body.
    explicit Witness(std::vector<std::string>& destructions) : log(&destructions) {}
    ~Witness() override {
        const SceneObject& object = sceneObject();
        log->push_back(object.name() + (object.parent() != nullptr ? " under " + object.parent()->name() : ""));
    }
    std::vector<std::string>* log;
};

class SceneTest : public ::testing::Test {
protected:
    // The scene must be declared before _previous: members are initialised in declaration order,
    // so the scene is fully built before it becomes current.
    SceneTest() : _previous(Scene::SetCurrent(&scene)) {}
    // Runs before the scene member is destroyed, so the current pointer does not outlast it.
    ~SceneTest() override { Scene::SetCurrent(_previous); }

    Scene scene;

private:
    Scene* _previous;
};

} // namespace

TEST_F(SceneTest, FindsByNameAndPath) {
    SceneObject& game = scene.Create("Game");
    SceneObject& player1 = scene.Create("Player1", &game);
    SceneObject& head = scene.Create("Head", &player1);
    SceneObject& otherPlayer = scene.Create("Player1"); // a top-level namesake, created later
    player1.SetActive(false);

    EXPECT_EQ(Scene::Current(), &scene);
    EXPECT_EQ(scene.Find("Player1"), &player1) << "the first in creation order, inactive included";
    EXPECT_EQ(scene.Find("Game/Player1"), &player1);
    EXPECT_EQ(scene.Find("Game/Player1/Head"), &head);
    // A path may start at a nested object; it need not begin at the top level.
    EXPECT_EQ(scene.Find("Player1/Head"), &head);
    EXPECT_EQ(game.FindChild("Player1/Head"), &head);
    // These cover an unknown name, a path that skips a level (Head is under Player1, not directly
    // under Game), a trailing slash, a leading slash and an empty string.
    for (const char* missing : {"Nobody", "Game/Head", "Game/", "/Game", ""}) {
        EXPECT_EQ(scene.Find(missing), nullptr) << missing;
    }
    EXPECT_EQ(head.scene().Find("Player1"), &player1);
    EXPECT_NE(&otherPlayer, &player1);
}

TEST_F(SceneTest, ActiveInHierarchyFollowsEveryAncestor) {
    SceneObject& root = scene.Create("Root");
    SceneObject& middle = scene.Create("Middle", &root);
    SceneObject& leaf = scene.Create("Leaf", &middle);
    EXPECT_TRUE(leaf.activeInHierarchy());

    root.SetActive(false);
    EXPECT_TRUE(leaf.activeSelf());
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_FALSE(middle.activeInHierarchy());

    // Without a parent only the object's own flag counts, and that one was never cleared.
    leaf.SetParent(nullptr);
    EXPECT_TRUE(leaf.activeInHierarchy());
    EXPECT_TRUE(root.children() == std::vector<SceneObject*>{&middle});
    EXPECT_TRUE(middle.children().empty());
}

TEST_F(SceneTest, DestroyTakesTheSubtreeAtOnceAndFreesItAtCollection) {
    std::vector<std::string> destroyed;
    SceneObject& game = scene.Create("Game");
    SceneObject& stage = scene.Create("Stage", &game);
    SceneObject& fighter = scene.Create("Fighter", &game);
    SceneObject& effect = scene.Create("Effect", &fighter);
    SceneObject& camera = scene.Create("Camera");
    fighter.AddComponent<Witness>(destroyed);
    effect.AddComponent<Witness>(destroyed);
    const SceneObjectHandle effectHandle = effect.handle();

    // Destroying while walking a child list is safe: the list changes only at collection.
    for (SceneObject* child : game.children()) {
        scene.Destroy(child);
    }
    // Destroying null is allowed and does nothing.
    scene.Destroy(nullptr);
    EXPECT_TRUE(stage.destroyed() && fighter.destroyed() && effect.destroyed());
    EXPECT_FALSE(effect.activeInHierarchy());
    EXPECT_EQ(effectHandle.Get(), nullptr) << "a handle lets go at once";
    EXPECT_EQ(scene.Find("Game/Fighter"), nullptr);
    EXPECT_EQ(scene.Find("Effect"), nullptr);
    EXPECT_TRUE(destroyed.empty()) << "components live until the safe point";

    scene.CollectDestroyed();
    // Every component went while the whole tree was still there to look at.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"Effect under Fighter", "Fighter under Game"}));
    EXPECT_TRUE(game.children().empty());
    // Five objects were created and three destroyed, which leaves Game and Camera.
    EXPECT_EQ(scene.objectCount(), 2u);
    EXPECT_EQ(scene.Find("Camera"), &camera);
    EXPECT_FALSE(effectHandle);
}

TEST_F(SceneTest, ObjectsJoiningADestroyedParentAreDestroyedWithIt) {
    SceneObject& root = scene.Create("Root");
    scene.Destroy(&root);
    // The root is only marked, not yet collected, so it can still take children; they inherit the
    // mark on joining.
    SceneObject& late = scene.Create("Late", &root);
    SceneObject& moved = scene.Create("Moved");
    moved.SetParent(&root);
    EXPECT_TRUE(late.destroyed());
    EXPECT_TRUE(moved.destroyed());
    scene.CollectDestroyed();
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(SceneTest, ComponentsAreFoundByTypeOrBase) {
    SceneObject& fighter = scene.Create("Fighter");
    fighter.AddComponent<Shield>(3);
    Health& health = fighter.AddComponent<Health>(10);
    EXPECT_EQ(&health.sceneObject(), &fighter);
    ASSERT_NE(fighter.GetComponent<Shield>(), nullptr);
    EXPECT_EQ(fighter.GetComponent<Shield>()->points, 3);
    // Shield was added first and derives from Health, so it wins over the exact match that holds
    // 10.
    EXPECT_EQ(fighter.GetComponent<Health>()->points, 3) << "the first component that is a Health";
    EXPECT_EQ(fighter.GetComponent<Witness>(), nullptr);
    EXPECT_EQ(scene.FindComponent<Shield>(), fighter.GetComponent<Shield>());
    scene.Destroy(&fighter);
    // The fighter has not been collected yet, but scene-wide searches already skip it.
    EXPECT_EQ(scene.FindComponent<Health>(), nullptr);
}

TEST_F(SceneTest, TemplatesInstantiateByPathAsIndependentCopies) {
    ResourceRegistry registry;
    ResourceRegistry* previous = ResourceRegistry::SetCurrent(&registry);
    auto stage = std::make_shared<SceneTemplate>();
    stage->name = "Ring";
    stage->position = {1, 2, 3};
    // The template keeps this as a prototype and each instance gets its own copy.
    stage->AddComponent(Health(7));
    SceneTemplate& corner = stage->children.emplace_back();
    corner.name = "Corner";
    corner.active = false;
    corner.AddComponent(Shield(2));
    registry.Register<SceneTemplate>("stages/Ring", stage);

    SceneObject& game = scene.Create("Game");
    const auto first = scene.Instantiate(ResourceRef{"stages/Ring"}, &game);
    const auto second = scene.Instantiate(ResourceRef{"stages/Ring"});
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first.value->parent(), &game);
    EXPECT_EQ(first.value->position, (Vector3{1, 2, 3}));
    // The path uses the template's own name, Ring, and not the resource path it was registered
    // under.
    SceneObject* firstCorner = scene.Find("Game/Ring/Corner");
    ASSERT_NE(firstCorner, nullptr);
    EXPECT_FALSE(firstCorner->activeSelf());
    EXPECT_EQ(firstCorner->GetComponent<Shield>()->points, 2);

    first.value->GetComponent<Health>()->points = 1;
    EXPECT_EQ(second.value->GetComponent<Health>()->points, 7);
    // A copied component must point at its new owner, not at the prototype's.
    EXPECT_EQ(&first.value->GetComponent<Health>()->sceneObject(), first.value);
    // The registry is a local, so it must stop being current before it goes out of scope.
    ResourceRegistry::SetCurrent(previous);
}

TEST_F(SceneTest, MissingTemplatesAreReportedNotInstantiated) {
    ResourceRegistry registry;
    // A resource of another type at a valid path, needed for the wrong-kind case below.
    registry.Register<Health>("numbers/Health", std::make_shared<const Health>(5));
    struct Case {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"stages/Nowhere", "Resource \"stages/Nowhere\" not found."},
        {"numbers/Health", "Resource \"numbers/Health\" is not of the requested kind."},
        {"", "No resource path given."},
    };
    ResourceRegistry* previous = ResourceRegistry::SetCurrent(&registry);
    for (const Case& c : cases) {
        LogCapture capture;
        const auto result = scene.Instantiate(ResourceRef{c.path});
        EXPECT_FALSE(result);
        EXPECT_EQ(result.value, nullptr);
        EXPECT_EQ(result.error, c.error);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, c.error));
    }
    // A failed Instantiate leaves no half-built object in the scene.
    EXPECT_EQ(scene.objectCount(), 0u);
    // With no registry at all the warning differs from the one for a path that is not found.
    ResourceRegistry::SetCurrent(nullptr);
    LogCapture capture;
    EXPECT_FALSE(scene.Instantiate(ResourceRef{"stages/Ring"}));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "No resources loaded"));
    ResourceRegistry::SetCurrent(previous);
}

} // namespace Korvo3D
