/*
 * Turns the pack's JSON screen files into scene templates and connects shown screens to the
 * canvas. RegisterScreenTemplates reads each file, BuildScreenTemplate picks the screen class from
 * a table, and ScreenFields checks and copies the fields into a prototype that joins the widget
 * tree in the template. Errors are gathered in a shared report, and a file with an error registers
 * no template. When a screen is shown, its language placeholders are replaced and its tree is put
 * on the current canvas.
 */
#include "screens/ScreenTemplates.h"

#include "definitions/ContentText.h"
#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "definitions/LanguageOptions.h"
#include "engine/content/ContentResources.h"
#include "engine/core/Korvo.h"
#include "engine/core/KorvoScreen.h"
#include "host/ResourceRegistry.h"
#include "host/SceneObject.h"
#include "host/SceneTemplate.h"
#include "screens/ConnectionLostScreen.h"
#include "screens/DefaultCreditsScreen.h"
#include "screens/DefaultLoadingBattleScreen.h"
#include "screens/DefaultMainMenuScreen.h"
#include "screens/DefaultOptionsScreen.h"
#include "screens/DefaultPauseScreen.h"
#include "screens/DefaultVersusModeAfterBattleScreen.h"
#include "screens/DefaultVersusModeScreen.h"
#include "screens/HostGameScreen.h"
#include "screens/JoinGameScreen.h"
#include "screens/NetworkGameScreen.h"
#include "screens/TextureIntroScreen.h"
#include "screens/WidgetBattleGUI.h"
#include "screens/WidgetCharacterSelectionScreen.h"
#include "screens/WidgetStageSelectionScreen.h"
#include "ui/UiCanvas.h"
#include "ui/UiScreenFile.h"
#include "ui/UiTree.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace Korvo3D {

using nlohmann::json;

ScreenFields::ScreenFields(const json& fields, const UiNode& root, std::string file,
                           std::filesystem::path contentDirectory, ContentReport& report)
    : _fields(fields), _root(root), _file(std::move(file)), _contentDirectory(std::move(contentDirectory)),
      _report(report) {}

// The reader is given only the contents of "screen", so that step is put back in front to make the
// reported place match the file.
std::string ScreenFields::Path(std::string_view key) const {
    return "/screen" + ContentText::PointerStep(std::string(key));
}

// The key is noted even when the file lacks it, since Finish compares the file's keys with this
// set. Null means absent, and the readers then leave their target at the prototype's default; a
// bad value is reported and leaves the default too.
const json* ScreenFields::Find(std::string_view key) {
    _read.insert(std::string(key));
    const auto found = _fields.find(key);
    return found != _fields.end() ? &*found : nullptr;
}

void ScreenFields::Bool(std::string_view key, bool& into) {
    if (const json* value = Find(key)) {
        if (value->is_boolean()) {
            into = value->get<bool>();
        } else {
            Error(Path(key), "expected true or false");
        }
    }
}

void ScreenFields::Seconds(std::string_view key, float& into) {
    if (const json* value = Find(key)) {
        // A value that is not a number becomes -1, which the range check refuses, so one message
        // covers both mistakes. Exactly 0 and exactly 3600 pass.
        const double seconds = value->is_number() ? value->get<double>() : -1;
        if (!std::isfinite(seconds) || seconds < 0 || seconds > 3600) {
            Error(Path(key), "expected a number of seconds from 0 to 3600");
        } else {
            into = static_cast<float>(seconds);
        }
    }
}

void ScreenFields::Sound(std::string_view key, ResourceRef& into) {
    if (const json* value = Find(key)) {
        if (!value->is_string() || value->get<std::string>().empty()) {
            Error(Path(key), "expected the path of a sound of the pack (\"sounds/NAME\")");
            return;
        }
        const std::string path = value->get<std::string>();
        std::error_code ignored;
        // The file names a sound without its extension: "sounds/NAME" is looked up as
        // "sounds/NAME.wav" but stored as written. The error_code overload turns a file system
        // failure into "not found" instead of an exception.
        if (!std::filesystem::is_regular_file(_contentDirectory / (path + ".wav"), ignored)) {
            Error(Path(key), "no sound \"" + path + "\" in the pack (" + path + ".wav)");
            return;
        }
        into.path = path;
    }
}

bool ScreenFields::CheckNode(const std::string& reference, const std::string& path, ScreenWidget widget) {
    // The cast is there only to call Resolve; the node is inspected here and not changed.
    UiNode* node = const_cast<UiNode&>(_root).Resolve(reference);
    if (node == nullptr) {
        Error(path, "no node \"" + reference + "\" in the screen");
        return false;
    }
    // Indexed by the ScreenWidget value, so the order must follow that enum. The empty first entry
    // belongs to Any, which fits every node and so never reaches the message.
    static constexpr std::array<const char*, 6> Kinds{"", "a text", "an image", "a button", "a toggle", "a slider"};
    const bool fits =
        widget == ScreenWidget::Any || (widget == ScreenWidget::Text && node->text) ||
        (widget == ScreenWidget::Image && node->image) || (widget == ScreenWidget::Button && node->button) ||
        (widget == ScreenWidget::Toggle && node->toggle) || (widget == ScreenWidget::Slider && node->slider);
    if (!fits) {
        Error(path, "the node \"" + reference + "\" is not " + Kinds[static_cast<std::size_t>(widget)]);
    }
    return fits;
}

void ScreenFields::Node(std::string_view key, std::string& into, ScreenWidget widget) {
    if (const json* value = Find(key)) {
        // Existence and widget kind are checked while the file is read, so a wrong reference is
        // reported with its place and is not stored.
        if (!value->is_string() || value->get<std::string>().empty()) {
            Error(Path(key), "expected the path or name of a node of the screen");
        } else if (CheckNode(value->get<std::string>(), Path(key), widget)) {
            into = value->get<std::string>();
        }
    }
}

void ScreenFields::Nodes(std::string_view key, std::vector<std::string>& into, ScreenWidget widget) {
    if (const json* value = Find(key)) {
        if (!value->is_array()) {
            Error(Path(key), "expected a list of nodes of the screen");
            return;
        }
        // The list is all or nothing: a bad entry does not stop the loop, so each one is reported
        // with its index, but a single one keeps the target's old list. If the third of four
        // entries is wrong, the error ends in "/2" and none of the four is stored.
        std::vector<std::string> nodes;
        bool good = true;
        for (std::size_t i = 0; i < value->size(); ++i) {
            const json& item = (*value)[i];
            const std::string at = Path(key) + "/" + std::to_string(i);
            if (!item.is_string() || item.get<std::string>().empty()) {
                Error(at, "expected the path or name of a node of the screen");
                good = false;
            } else if (CheckNode(item.get<std::string>(), at, widget)) {
                nodes.push_back(item.get<std::string>());
            } else {
                good = false;
            }
        }
        if (good) {
            into = std::move(nodes);
        }
    }
}

void ScreenFields::Number(std::string_view key, float& into, float min, float max) {
    if (const json* value = Find(key)) {
        const double number = value->is_number() ? value->get<double>() : std::nan("");
        // The NaN used for a non-number is caught by isfinite. The limits are compared as doubles
        // before narrowing: with a maximum of 1, 1.00000001 is refused, though as a float it would
        // round to exactly 1.
        if (!std::isfinite(number) || number < static_cast<double>(min) || number > static_cast<double>(max)) {
            std::ostringstream range;
            range << "expected a number from " << min << " to " << max;
            Error(Path(key), range.str());
        } else {
            into = static_cast<float>(number);
        }
    }
}

void ScreenFields::Integer(std::string_view key, int& into, int min, int max) {
    if (const json* value = Find(key)) {
        // The range is checked in 64 bits before the value becomes an int, so 3000000000 is
        // refused instead of wrapping. A value written as 5.0 is refused too, because the parser
        // keeps it as floating point.
        if (!value->is_number_integer() || value->get<std::int64_t>() < min || value->get<std::int64_t>() > max) {
            Error(Path(key), "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        } else {
            into = value->get<int>();
        }
    }
}

void ScreenFields::Picture(std::string_view key, ResourceRef& into) {
    if (const json* value = Find(key)) {
        if (!value->is_string() || value->get<std::string>().empty()) {
            Error(Path(key), "expected the path of a picture of the pack (\"pictures/NAME\")");
            return;
        }
        const std::string path = value->get<std::string>();
        std::error_code ignored;
        // As with sounds, the reference is kept without the extension and only the check adds
        // ".png".
        if (!std::filesystem::is_regular_file(_contentDirectory / (path + ".png"), ignored)) {
            Error(Path(key), "no picture \"" + path + "\" in the pack (" + path + ".png)");
            return;
        }
        into.path = path;
    }
}

void ScreenFields::Point(std::string_view key, Vector2& into) {
    if (const json* value = Find(key)) {
        const auto finite = [](const json& item) { return item.is_number() && std::isfinite(item.get<double>()); };
        // The order of the tests matters: the elements may be indexed only once the value is known
        // to be an array of exactly two.
        if (!value->is_array() || value->size() != 2 || !finite((*value)[0]) || !finite((*value)[1])) {
            Error(Path(key), "expected a point [x, y] in pixels");
        } else {
            into = {(*value)[0].get<float>(), (*value)[1].get<float>()};
        }
    }
}

// Must run after all the fields have been read, because a key not asked for by then counts as
// unknown. This is how a misspelt field name is reported instead of being silently ignored.
void ScreenFields::Finish() {
    for (const auto& [key, value] : _fields.items()) {
        if (_read.find(key) == _read.end()) {
            Error(Path(key), "unknown field \"" + key + "\"");
        }
    }
}

void ReadScreenBaseFields(ScreenFields& fields, KorvoScreen& screen) {
    fields.Bool("canvasPreview", screen.canvasPreview);
    fields.Bool("hasFadeIn", screen.hasFadeIn);
    fields.Bool("hasFadeOut", screen.hasFadeOut);
    fields.Bool("wrapInput", screen.wrapInput);
}

namespace {

// A class of the table: reads its fields into a prototype and adds it to the template.
template <class Screen> void AddScreen(ScreenFields& fields, SceneTemplate& into) {
    Screen screen;
    ReadScreenBaseFields(fields, screen);
    screen.ReadFields(fields);
    into.AddComponent(std::move(screen));
}

// Pairs a name with an instance of AddScreen, which lets a string from a file choose a C++ type. A
// new screen class needs an entry in the table and a ReadFields method.
struct ScreenClass {
    std::string_view name;
    void (*add)(ScreenFields& fields, SceneTemplate& into);
};

// Every screen class a file may name, one entry each.
constexpr std::array<ScreenClass, 16> Classes{{
    // The menus.
    {"TextureIntroScreen", &AddScreen<TextureIntroScreen>},
    {"DefaultMainMenuScreen", &AddScreen<DefaultMainMenuScreen>},
    {"DefaultVersusModeScreen", &AddScreen<DefaultVersusModeScreen>},
    {"DefaultOptionsScreen", &AddScreen<DefaultOptionsScreen>},
    {"DefaultCreditsScreen", &AddScreen<DefaultCreditsScreen>},
    {"DefaultPauseScreen", &AddScreen<DefaultPauseScreen>},
    {"DefaultVersusModeAfterBattleScreen", &AddScreen<DefaultVersusModeAfterBattleScreen>},
    {"DefaultLoadingBattleScreen", &AddScreen<DefaultLoadingBattleScreen>},
    // The selection screens and the battle HUD.
    {"WidgetCharacterSelectionScreen", &AddScreen<WidgetCharacterSelectionScreen>},
    {"WidgetStageSelectionScreen", &AddScreen<WidgetStageSelectionScreen>},
    {"WidgetGridStageSelectionScreen", &AddScreen<WidgetGridStageSelectionScreen>},
    {"WidgetBattleGUI", &AddScreen<WidgetBattleGUI>},
    // The network screens.
    {"DefaultNetworkScreen", &AddScreen<DefaultNetworkScreen>},
    {"DefaultHostGameScreen", &AddScreen<DefaultHostGameScreen>},
    {"DefaultJoinGameScreen", &AddScreen<DefaultJoinGameScreen>},
    {"DefaultConnectionLostScreen", &AddScreen<DefaultConnectionLostScreen>},
}};

// The match is exact, including case; null means that no entry has the name.
const ScreenClass* FindClass(std::string_view name) {
    for (const ScreenClass& entry : Classes) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

std::string ClassList() {
    std::string names;
    for (const ScreenClass& entry : Classes) {
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    }
    return names;
}

} // namespace

namespace {

// What the registry keeps beside a screen made from a file: its class.
struct ScreenClassName {
    std::string name;
};

// The class name gets a key derived from the template's path, so "screens/menu" has its class
// under "screens/menu#class" and the two entries do not collide.
std::string ClassKey(const std::string& path) {
    return path + "#class";
}

} // namespace

std::string ScreenClassAt(const ResourceRef& screen) {
    const ResourceRegistry* registry = ResourceRegistry::Current();
    // The registry is tested before it is used, and a screen with no class entry gives an empty
    // name without a Load.
    if (screen.empty() || registry == nullptr || !registry->Contains(ClassKey(screen.path))) {
        return {};
    }
    const auto found = registry->Load<ScreenClassName>({ClassKey(screen.path)});
    return found.value != nullptr ? found.value->name : std::string();
}

// The views point into the constant table, so they stay valid for the whole run.
std::vector<std::string_view> ScreenClassNames() {
    std::vector<std::string_view> names;
    for (const ScreenClass& entry : Classes) {
        names.push_back(entry.name);
    }
    return names;
}

bool BuildScreenTemplate(std::string_view text, const std::string& file, const std::string& name,
                         const std::filesystem::path& contentDirectory, SceneTemplate& into, ContentReport& report) {
    // The report may already hold errors from earlier files, so success is judged by whether the
    // count grew. With 2 errors before, this file passes only if there are still 2 at the end.
    const std::size_t errorsBefore = report.errors.size();
    UiScreenFile screenFile = ReadScreenFile(text, file, report);
    if (!screenFile.root) {
        return false;
    }
    // A copy, because "class" is removed from it further down.
    json fields = screenFile.screen;
    const ScreenClass* screenClass = nullptr;
    if (const auto found = fields.find("class"); found == fields.end()) {
        report.Error(file, "/screen/class", "missing; the screen class is one of " + ClassList());
    } else if (!found->is_string() || (screenClass = FindClass(found->get<std::string>())) == nullptr) {
        report.Error(file, "/screen/class",
                     (found->is_string() ? "\"" + found->get<std::string>() + "\" is no screen class"
                                         : std::string("expected the name of a screen class")) +
                         "; the classes are " + ClassList());
    }
    if (screenClass == nullptr) {
        return false;
    }
    // The class has been dealt with here and no field reader asks for it, so Finish would report
    // it as unknown if it stayed.
    fields.erase("class");
    SceneTemplate made;
    made.name = name;
    made.AddComponent(screenFile.MakeTree());
    ScreenFields reader(fields, *screenFile.root, file, contentDirectory, report);
    screenClass->add(reader, made);
    reader.Finish();
    // Checked only after Finish, so one run reports all the field errors found in the file. The
    // caller's template is assigned below and keeps its old content on failure.
    if (report.errors.size() != errorsBefore) {
        return false;
    }
    into = std::move(made);
    return true;
}

ScreenTemplatesResult RegisterScreenTemplates(const GlobalInfo& config, const std::filesystem::path& contentDirectory,
                                              ResourceRegistry& registry) {
    ScreenTemplatesResult result;
    if (config.gameGUI == nullptr) {
        return result;
    }
    // Several GUI entries may name the same screen; a path is handled once, so its file is read,
    // reported and counted once.
    std::set<std::string, std::less<>> done;
    for (const ResourceRef* screen : ScreenPaths(*config.gameGUI)) {
        if (screen->empty() || !done.insert(screen->path).second) {
            continue;
        }
        const std::string file = screen->path + ".json";
        std::ifstream in(contentDirectory / file, std::ios::binary);
        // A missing file is a warning and not an error, and the loop goes on with the next screen.
        if (!in) {
            result.report.Warning(file, ContentText::kRoot, "missing; the screen keeps its plain stand-in");
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        const auto slash = screen->path.rfind('/');
        // The template is named after the last part of the path: "screens/menu" gives "menu", and
        // a path without a slash is used whole.
        const std::string name = slash == std::string::npos ? screen->path : screen->path.substr(slash + 1);
        SceneTemplate made;
        // A file that fails leaves its errors in the result and registers nothing, neither
        // template nor class name, and the remaining screens are still tried.
        if (BuildScreenTemplate(text.str(), file, name, contentDirectory, made, result.report)) {
            registry.Register<SceneTemplate>(screen->path, std::make_shared<const SceneTemplate>(std::move(made)));
            // A file that built has a class: the one it names.
            const json document = json::parse(text.str(), nullptr, false);
            registry.Register<ScreenClassName>(
                ClassKey(screen->path), std::make_shared<const ScreenClassName>(
                                            ScreenClassName{document.at("screen").at("class").get<std::string>()}));
            ++result.registered;
        }
    }
    return result;
}

namespace {

// The language's texts a screen's text may stand for: "$options" shows the current language's
// word for the options.
constexpr std::array<std::pair<std::string_view, std::string LanguageOptions::*>, 7> LanguageTexts{{
    {"$start", &LanguageOptions::start},
    {"$options", &LanguageOptions::options},
    {"$credits", &LanguageOptions::credits},
    {"$selectYourCharacter", &LanguageOptions::selectYourCharacter},
    {"$selectYourStage", &LanguageOptions::selectYourStage},
    {"$rematch", &LanguageOptions::rematch},
    {"$quit", &LanguageOptions::quit},
}};

// Only a text that equals a placeholder as a whole is replaced: "$quit" becomes the language's
// word, while "$quit now" or an unknown "$name" stays as written. Without a configuration the
// texts are left alone.
void ShowLanguageTexts(UiNode& root) {
    if (Korvo::config == nullptr) {
        return;
    }
    const LanguageOptions& language = Korvo::Language();
    root.ForEach([&](UiNode& node) {
        if (!node.text || node.text->text.empty() || node.text->text.front() != '$') {
            return;
        }
        for (const auto& [name, text] : LanguageTexts) {
            if (node.text->text == name) {
                node.text->text = language.*text;
            }
        }
    });
}

} // namespace

UiTree* ShowScreenTree(KorvoScreen& screen) {
    UiTree* tree = screen.sceneObject().GetComponent<UiTree>();
    if (tree == nullptr) {
        return nullptr;
    }
    // Once shown, a text stands for itself: showing the screen again changes nothing.
    ShowLanguageTexts(tree->root());
    // A tree that is already on a canvas is not added again, so this can be called each time the
    // screen is shown. With no current canvas the tree is still returned, just not added.
    if (tree->canvas() == nullptr && UiCanvas::Current() != nullptr) {
        UiCanvas::Current()->Add(*tree);
    }
    return tree;
}

// Gives null for an empty reference and for a screen without a tree, so callers must test the
// result before using the node.
UiNode* ScreenNode(KorvoScreen& screen, std::string_view reference) {
    if (reference.empty()) {
        return nullptr;
    }
    UiTree* tree = screen.sceneObject().GetComponent<UiTree>();
    return tree != nullptr ? tree->root().Resolve(reference) : nullptr;
}

} // namespace Korvo3D
