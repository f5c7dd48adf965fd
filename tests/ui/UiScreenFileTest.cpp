/*
 * Checks that a screen's JSON becomes a widget tree and that faults in it are reported with file,
 * path and reason. The first test loads a fixture from disk, builds a tree with MakeTree() and
 * inspects its nodes, animator and operation bindings. The others feed short inline texts to
 * ReadScreenFile() and read the ContentReport it fills. A null root goes with a reported fault in
 * the cases that check it, so callers look at the report before using the tree.
 */
#include "ui/UiScreenFile.h"

#include <gtest/gtest.h>

namespace Korvo3D::testing {
namespace {

// The path starts from the source directory given at build time, so the test finds the fixture
// whatever the working directory is.
const std::string kFixture = std::string(KORVO_SOURCE_DIR) + "/tests/ui/data/menu.json";

TEST(UiScreenFile, ReadsTheTreeAndKeepsTheScreenFields) {
    ContentReport report;
    const UiScreenFile file = LoadScreenFile(kFixture, "test/menu.json", report);
    // The streamed front() runs only when the assertion fails, so a clean report's empty error
    // list is never read.
    ASSERT_TRUE(report.Ok()) << report.errors.front().ToString();
    ASSERT_NE(file.root, nullptr);
    EXPECT_EQ(file.screen.at("selectSound"), "Sounds/select");
    EXPECT_EQ(file.screen.at("wrapInput"), false);

    UiTree tree = file.MakeTree();
    EXPECT_EQ(tree.firstSelected, "panel/start");
    UiNode& start = *tree.root().FindPath("panel/start");
    EXPECT_EQ(start.text->text, "Démarrer");
    EXPECT_EQ(start.text->align, UiTextAlign::Centre);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(start.rectTransform.anchoredPosition, (Vector2{0, -60}));
    EXPECT_EQ(start.button->onClick, std::vector<std::string>{"GoToVersusModeScreen"});
    EXPECT_EQ(start.selectable->navigation.mode, UiNavigationMode::Explicit);
    EXPECT_EQ(start.selectable->navigation.down, "volume");
    // The bool goes through the node's animator, and the text colour checked next is the visible
    // result: yellow while IsSelected is true.
    start.SetAnimatorBool("IsSelected", true);
    EXPECT_EQ(start.text->colour, (Color{1, 1, 0, 1}));
    const UiNode& volume = *tree.root().Find("volume");
    EXPECT_EQ(volume.slider->value(), 7);
    EXPECT_TRUE(volume.slider->wholeNumbers);
    EXPECT_TRUE(tree.root().Find("mute")->selectable.has_value()) << "a toggle is selectable by itself";
    EXPECT_TRUE(tree.root().Find("mute")->toggle->isOn);
    EXPECT_FALSE(tree.root().Find("bar")->selectable.has_value());
    // 0.25 has an exact binary form, so comparing floats for equality holds here.
    EXPECT_EQ(tree.root().Find("bar")->image->fillAmount(), 0.25f);
    EXPECT_FALSE(tree.root().Find("quit")->activeSelf());
    tree.Bind("SetVolume", [](UiNode&) {});
    // SetVolume was bound just above and so drops out of the list. The inactive quit button's
    // operation is still listed, so a hidden node needs its binding too.
    EXPECT_EQ(tree.UnboundOperations(), (std::vector<std::string>{"GoToVersusModeScreen", "Quit"}));
    // One loaded file can make several trees. Each has a root of its own, so changing one screen's
    // nodes leaves the other's alone.
    UiTree second = file.MakeTree();
    EXPECT_NE(&second.root(), &tree.root());
}

TEST(UiScreenFile, FaultsAreLocated) {
    // One bad text, the exact path its first error must carry, and a fragment that error's message
    // must contain.
    struct Case {
        const char* text;
        const char* path;
        const char* what;
    };
    // Paths name the offending value by key and by index from 0: in the colour [1, 2, 0] the 2 is
    // at fault, hence /colour/1. A text that is not JSON has no such path and gives a byte
    // position instead: "{" is one byte long and fails at byte 2, just past its end.
    const Case cases[] = {
        {"{", "byte 2", "not valid JSON"},
        {"[]", "(root)", "expected an object"},
        {R"({"screen": {}})", "(root)", "needs a \"root\""},
        {R"({"root": {"name": "a", "colour": 1}})", "/root/colour", "unknown field"},
        {R"({"root": {"name": "a/b"}})", "/root/name", "without '/'"},
        {R"({"root": {"name": "a", "children": [{"name": "b"}, {"name": "b"}]}})", "/root/children/1/name",
         "two children"},
        {R"({"root": {"name": "a", "children": [{"name": "b", "button": {},
            "selectable": {"navigation": "explicit", "left": "c"}}]}})",
         "/root/children/0/selectable/left", "no node \"c\""},
        {R"({"root": {"name": "a", "selectable": {"navigation": "diagonal"}}})", "/root/selectable/navigation",
         "expected one of none, horizontal"},
        {R"({"root": {"name": "a", "slider": {"min": 5, "max": 1}}})", "/root/slider/max", "below the minimum"},
        {R"({"root": {"name": "a", "slider": {"min": 0, "max": 1, "value": 2}}})", "/root/slider/value", "outside"},
        {R"({"root": {"name": "a", "image": {"colour": [1, 2, 0]}}})", "/root/image/colour/1", "from 0 to 1"},
        {R"({"root": {"name": "a", "image": {"fillAmount": 1.5}}})", "/root/image/fillAmount", "from 0 to 1"},
        {R"({"root": {"name": "a", "text": {"size": "big"}}})", "/root/text/size", "expected a number"},
        {R"({"root": {"name": "a", "button": {"onClick": [3]}}})", "/root/button/onClick/0", "expected a string"},
        {R"({"firstSelected": "x", "root": {"name": "a"}})", "/firstSelected", "no node \"x\""},
        {R"({"root": {"name": "a", "animator": {"states": [{"is": true}]}}})", "/root/animator/states/0/when",
         "needs the name"},
    };
    for (const auto& c : cases) {
        ContentReport report;
        const UiScreenFile file = ReadScreenFile(c.text, "test/bad.json", report);
        EXPECT_EQ(file.root, nullptr) << c.text;
        // An assertion rather than an expectation, because front() on an empty list would be
        // undefined behaviour.
        ASSERT_FALSE(report.errors.empty()) << c.text;
        const ContentMessage& first = report.errors.front();
        EXPECT_EQ(first.file, "test/bad.json");
        // Only the first error is compared, so a new case should hold a single fault or have the
        // expected one reported first.
        EXPECT_EQ(first.path, c.path) << c.text << ": " << first.ToString();
        EXPECT_NE(first.what.find(c.what), std::string::npos) << first.ToString();
    }
}

TEST(UiScreenFile, EveryFaultIsListedInOnePass) {
    ContentReport report;
    // Three unrelated faults: an unknown top-level field, an empty name, and a number where active
    // takes a bool. Reading goes on past each, and the errors come out from the outer level
    // inwards.
    ReadScreenFile(R"({"extra": 1, "root": {"name": "", "children": [{"name": "b", "active": 0}]}})", "f", report);
    ASSERT_EQ(report.errors.size(), 3u);
    EXPECT_EQ(report.errors[0].path, "/extra");
    EXPECT_EQ(report.errors[1].path, "/root/name");
    EXPECT_EQ(report.errors[2].path, "/root/children/0/active");
    std::string deep = R"({"name": "n"})";
    // Each turn wraps the text in one more parent, so the innermost node ends up under 100 others,
    // 101 levels in all.
    for (int i = 0; i < 100; ++i) {
        deep = R"({"name": "n", "children": [)" + deep + "]}";
    }
    deep = R"({"root": )" + deep + "}";
    ContentReport tooDeep;
    EXPECT_EQ(ReadScreenFile(deep, "f", tooDeep).root, nullptr);
    ASSERT_FALSE(tooDeep.errors.empty()) << deep.substr(0, 80);
    EXPECT_NE(tooDeep.errors.front().what.find("nest deeper"), std::string::npos) << tooDeep.errors.front().ToString();
    ContentReport missing;
    // The file cannot be opened at the first path, yet the error carries the second argument, the
    // name used for reports.
    LoadScreenFile("/nonexistent/screen.json", "pack/screen.json", missing);
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0].file, "pack/screen.json");
}

} // namespace
} // namespace Korvo3D::testing
