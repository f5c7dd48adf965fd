#pragma once

// The screens of the pack: for every screen path of the GUI record, the screen file
// (content/PATH.json) gives the node tree, and its "screen" object names the screen class and
// holds that class's own fields (sounds, flags, delays, widget references by node name). Each
// becomes a scene template (the screen and its tree on one object) registered over the plain
// one the content loader made, so the hub's starters show the authored screens.
//
//   "screen": { "class": "DefaultMainMenuScreen", "selectSound": "sounds/punch", "cash": "cash" }

#include "definitions/ContentMessage.h"
#include "fixedmath/Vector2.h"
#include "host/ResourceRef.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

class KorvoScreen;
class ResourceRegistry;
class UiNode;
class UiTree;
struct GlobalInfo;
struct SceneTemplate;

// What a widget reference must point at.
enum class ScreenWidget : int { Any = 0, Text = 1, Image = 2, Button = 3, Toggle = 4, Slider = 5 };

// Reads one screen class's fields from its file's "screen" object: every value is checked and
// every fault reported at its JSON path; a field that is absent keeps the class's default, and
// a key no reader asked for is an unknown field.
class ScreenFields {
public:
    ScreenFields(const nlohmann::json& fields, const UiNode& root, std::string file,
                 std::filesystem::path contentDirectory, ContentReport& report);

    void Bool(std::string_view key, bool& into);
    // A delay in seconds: a finite number, 0 or more.
    void Seconds(std::string_view key, float& into);
    // An audio clip of the pack ("sounds/select": content/sounds/select.wav).
    void Sound(std::string_view key, ResourceRef& into);
    // A node of the screen's tree (a path or a name) carrying the widget.
    void Node(std::string_view key, std::string& into, ScreenWidget widget = ScreenWidget::Any);
    void Nodes(std::string_view key, std::vector<std::string>& into, ScreenWidget widget = ScreenWidget::Any);
    // A number from min to max.
    void Number(std::string_view key, float& into, float min, float max);
    // A whole number from min to max.
    void Integer(std::string_view key, int& into, int min, int max);
    // A picture of the pack ("pictures/NAME": content/pictures/NAME.png).
    void Picture(std::string_view key, ResourceRef& into);
    // A point of the canvas, [x, y] in pixels.
    void Point(std::string_view key, Vector2& into);

    // Reports the keys nothing read; called once the class has read its fields.
    void Finish();

    const std::string& file() const { return _file; }

private:
    const nlohmann::json* Find(std::string_view key);
    std::string Path(std::string_view key) const;
    void Error(const std::string& path, const std::string& what) { _report.Error(_file, path, what); }
    bool CheckNode(const std::string& reference, const std::string& path, ScreenWidget widget);

    const nlohmann::json& _fields;
    const UiNode& _root;
    std::string _file;
    std::filesystem::path _contentDirectory;
    ContentReport& _report;
    std::set<std::string, std::less<>> _read;
};

// The fields every screen has (hasFadeIn, hasFadeOut, wrapInput, canvasPreview).
void ReadScreenBaseFields(ScreenFields& fields, KorvoScreen& screen);

// The screen classes a screen file may name.
std::vector<std::string_view> ScreenClassNames();

// Builds the template of one screen file's text; false (with the faults in the report) when the
// file, its class or its fields have errors. `name` is the object name of the screen.
bool BuildScreenTemplate(std::string_view text, const std::string& file, const std::string& name,
                         const std::filesystem::path& contentDirectory, SceneTemplate& into, ContentReport& report);

struct ScreenTemplatesResult {
    int registered = 0;
    ContentReport report;
};

// Reads the file of every screen path of the configuration's GUI record and registers each good
// one over the plain template; a missing or bad file is reported and its plain template stays.
ScreenTemplatesResult RegisterScreenTemplates(const GlobalInfo& config, const std::filesystem::path& contentDirectory,
                                              ResourceRegistry& registry);

// The screen's tree put on the current canvas (once), or null when the screen has no tree.
UiTree* ShowScreenTree(KorvoScreen& screen);
// The node a screen's field refers to in its own tree, or null.
UiNode* ScreenNode(KorvoScreen& screen, std::string_view reference);

} // namespace Korvo3D
