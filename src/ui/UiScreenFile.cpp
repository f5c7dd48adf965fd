/*
 * Turns the JSON text of a screen into a template node tree, collecting faults in a ContentReport
 * instead of stopping at the first one. LoadScreenFile reads the bytes and passes them to
 * ReadScreenFile, which parses them and has Reader build the nodes recursively, then makes a
 * second pass to check references between nodes once the whole tree exists. Reader carries the
 * JSON path of the value at hand through its calls, so a message can point at its place. The tree
 * is handed over only when no error was added; MakeTree then copies it for each use.
 */
#include "ui/UiScreenFile.h"

#include "definitions/ContentText.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace Korvo3D {

namespace {

using nlohmann::json;

// Reads one file, collecting its faults; the path of the value being read is kept as text.
class Reader {
public:
    // Both arguments are kept by reference and must outlive the reader.
    Reader(const std::string& file, ContentReport& report) : _file(file), _report(report) {}

    void Error(const std::string& path, const std::string& what) { _report.Error(_file, Path(path), what); }
    static std::string Path(const std::string& path) { return path.empty() ? ContentText::kRoot : path; }

    // Reports keys the reader does not know.
    void Keys(const json& object, const std::string& path, std::initializer_list<std::string_view> known) {
        // A misspelt field would otherwise be dropped without a word and leave its default in
        // place. A new field therefore has to be added to the list passed here as well as read.
        for (const auto& [key, value] : object.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                Error(path + ContentText::PointerStep(key), "unknown field \"" + key + "\"");
            }
        }
    }

    bool Object(const json& value, const std::string& path) {
        if (!value.is_object()) {
            Error(path, "expected an object");
            return false;
        }
        return true;
    }

    // Fields are optional: a missing key is no fault and read is not called. The path handed to
    // read already includes the key, so errors inside it point at the value itself.
    template <class F> void Field(const json& object, std::string_view key, const std::string& path, F&& read) {
        if (const auto found = object.find(key); found != object.end()) {
            read(*found, path + ContentText::PointerStep(key));
        }
    }

    // An object-valued field with its known keys.
    template <class F>
    void Section(const json& object, std::string_view key, const std::string& path,
                 std::initializer_list<std::string_view> known, F&& read) {
        Field(object, key, path, [&](const json& value, const std::string& at) {
            if (Object(value, at)) {
                Keys(value, at, known);
                read(value, at);
            }
        });
    }

    // As in Float, String, Pair, Colour and Enum, into keeps its value when the key is missing or
    // the value is wrong, so whatever the caller put there is the default.
    void Bool(const json& object, std::string_view key, const std::string& path, bool& into) {
        Field(object, key, path, [&](const json& value, const std::string& at) {
            if (value.is_boolean()) {
                into = value.get<bool>();
            } else {
                Error(at, "expected true or false");
            }
        });
    }

    void Float(const json& object, std::string_view key, const std::string& path, float& into, float min = -1e9f,
               float max = 1e9f) {
        Field(object, key, path, [&](const json& value, const std::string& at) {
            if (!value.is_number()) {
                Error(at, "expected a number");
                return;
            }
            const double number = value.get<double>();
            // Compared as double before narrowing, so 1e300 is reported and not squeezed into a
            // float. The negated form also turns away a value for which the comparisons fail.
            if (!(number >= static_cast<double>(min) && number <= static_cast<double>(max))) {
                Error(at, "expected a number from " + ContentText::ShortestFloat(min) + " to " +
                              ContentText::ShortestFloat(max) + ", not " + ContentText::ShortestDouble(number));
                return;
            }
            into = static_cast<float>(number);
        });
    }

    void String(const json& object, std::string_view key, const std::string& path, std::string& into) {
        Field(object, key, path, [&](const json& value, const std::string& at) {
            if (value.is_string()) {
                into = value.get<std::string>();
            } else {
                Error(at, "expected a string");
            }
        });
    }

    // Bad entries are reported one by one and the good ones still go in, so one pass shows the
    // faults of the whole list. Whether an operation is bound to a name is not checked here.
    void Names(const json& object, std::string_view key, const std::string& path, std::vector<std::string>& into) {
        Field(object, key, path, [&](const json& value, const std::string& at) {
            if (!value.is_array()) {
                Error(at, "expected a list of operation names");
                return;
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (value[i].is_string()) {
                    into.push_back(value[i].get<std::string>());
                } else {
                    Error(at + "/" + std::to_string(i), "expected a string");
                }
            }
        });
    }

    // [x, y] numbers.
    void Pair(const json& object, std::string_view key, const std::string& path, Vector2& into) {
        Field(object, key, path, [&](const json& value, const std::string& at) {
            if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
                Error(at, "expected [x, y]");
                return;
            }
            into = {value[0].get<float>(), value[1].get<float>()};
        });
    }

    // [r, g, b] or [r, g, b, a], each 0..1.
    void Colour(const json& object, std::string_view key, const std::string& path, Color& into) {
        Field(object, key, path, [&](const json& value, const std::string& at) {
            if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
                Error(at, "expected [r, g, b] or [r, g, b, a] from 0 to 1");
                return;
            }
            // Alpha starts at 1, so a three-part colour is opaque. The parts are gathered here
            // first and into is written only after each has passed: [1, 0, 2] reports element 2
            // and changes nothing.
            float parts[4] = {0, 0, 0, 1};
            for (std::size_t i = 0; i < value.size(); ++i) {
                const bool ok = value[i].is_number() && value[i].get<double>() >= 0 && value[i].get<double>() <= 1;
                if (!ok) {
                    Error(at + "/" + std::to_string(i), "expected a number from 0 to 1");
                    return;
                }
                parts[i] = value[i].get<float>();
            }
            into = {parts[0], parts[1], parts[2], parts[3]};
        });
    }

    // The names map spellings to values, in the order the error message lists them. A value that
    // is not a string falls through to the same message as an unknown spelling.
    template <class E>
    void Enum(const json& object, std::string_view key, const std::string& path, E& into,
              std::initializer_list<std::pair<std::string_view, E>> names) {
        Field(object, key, path, [&](const json& value, const std::string& at) {
            if (value.is_string()) {
                for (const auto& [name, e] : names) {
                    if (value.get<std::string>() == name) {
                        into = e;
                        return;
                    }
                }
            }
            std::string list;
            for (const auto& [name, e] : names) {
                list += (list.empty() ? "" : ", ") + std::string(name);
            }
            Error(at, "expected one of " + list);
        });
    }

    std::unique_ptr<UiNode> Node(const json& value, const std::string& path, std::size_t depth);
    void Widgets(const json& value, const std::string& path, UiNode& node);
    void CheckNeighbours(UiNode& root, UiNode& node, const json& value, const std::string& path);

private:
    const std::string& _file;
    ContentReport& _report;
    std::size_t _nodes = 0;
};

// The root is depth 0, so 65 levels are accepted. The limit bounds the recursion of Node, and with
// it that of CheckNeighbours, ForEach and the copy constructor on the trees built here.
constexpr std::size_t kMaxDepth = 64;
constexpr std::size_t kMaxNodes = 10'000;
// 16 * 1,048,576 = 16,777,216 bytes; a file of exactly that size is still accepted.
constexpr std::size_t kMaxFileBytes = 16 << 20;

// Fills in the parts of a node other than its name, activation and children. A widget is created
// with its member defaults and then overwritten with what the file gives. The order of sections
// matters in one place: node.selectable is created before its section is read.
void Reader::Widgets(const json& value, const std::string& path, UiNode& node) {
    Section(value, "rect", path, {"anchorMin", "anchorMax", "pivot", "position", "size"},
            [&](const json& rect, const std::string& at) {
                RectTransform& r = node.rectTransform;
                Pair(rect, "anchorMin", at, r.anchorMin);
                Pair(rect, "anchorMax", at, r.anchorMax);
                Pair(rect, "pivot", at, r.pivot);
                Pair(rect, "position", at, r.anchoredPosition);
                Pair(rect, "size", at, r.sizeDelta);
            });
    Section(value, "text", path, {"text", "size", "colour", "align"}, [&](const json& text, const std::string& at) {
        auto& widget = node.text.emplace();
        String(text, "text", at, widget.text);
        if (!ContentText::IsValidUtf8(widget.text)) {
            Error(at + "/text", "the text is not valid UTF-8");
        }
        Float(text, "size", at, widget.size, 1, 1000);
        Colour(text, "colour", at, widget.colour);
        Enum(text, "align", at, widget.align,
             {{"left", UiTextAlign::Left}, {"centre", UiTextAlign::Centre}, {"right", UiTextAlign::Right}});
    });
    Section(value, "image", path, {"colour", "picture", "filled", "fillFromRight", "fillAmount"},
            [&](const json& image, const std::string& at) {
                auto& widget = node.image.emplace();
                Colour(image, "colour", at, widget.colour);
                String(image, "picture", at, widget.picture);
                Bool(image, "filled", at, widget.filled);
                Bool(image, "fillFromRight", at, widget.fillFromRight);
                float fill = 1;
                Float(image, "fillAmount", at, fill, 0, 1);
                widget.SetFillAmount(fill);
            });
    Section(value, "group", path, {"alpha", "interactable", "blocksRaycasts"},
            [&](const json& group, const std::string& at) {
                auto& widget = node.group.emplace();
                Float(group, "alpha", at, widget.alpha, 0, 1);
                Bool(group, "interactable", at, widget.interactable);
                Bool(group, "blocksRaycasts", at, widget.blocksRaycasts);
            });
    // Each kind of selectable makes the node selectable; "selectable" sets how.
    const bool selectableKind =
        value.contains("button") || value.contains("toggle") || value.contains("slider") || value.contains("textField");
    // A button, toggle, slider or text field can take the cursor without a "selectable" section of
    // its own. The test for that key also guarantees that the section below finds node.selectable
    // set when it dereferences it.
    if (selectableKind || value.contains("selectable")) {
        node.selectable.emplace();
    }
    Section(value, "selectable", path, {"interactable", "navigation", "up", "down", "left", "right"},
            [&](const json& selectable, const std::string& at) {
                auto& widget = *node.selectable;
                Bool(selectable, "interactable", at, widget.interactable);
                Enum(selectable, "navigation", at, widget.navigation.mode,
                     {{"none", UiNavigationMode::None},
                      {"horizontal", UiNavigationMode::Horizontal},
                      {"vertical", UiNavigationMode::Vertical},
                      {"automatic", UiNavigationMode::Automatic},
                      {"explicit", UiNavigationMode::Explicit}});
                String(selectable, "up", at, widget.navigation.up);
                String(selectable, "down", at, widget.navigation.down);
                String(selectable, "left", at, widget.navigation.left);
                String(selectable, "right", at, widget.navigation.right);
            });
    Section(value, "button", path, {"onClick"}, [&](const json& button, const std::string& at) {
        Names(button, "onClick", at, node.button.emplace().onClick);
    });
    Section(value, "toggle", path, {"isOn", "onValueChanged"}, [&](const json& toggle, const std::string& at) {
        auto& widget = node.toggle.emplace();
        Bool(toggle, "isOn", at, widget.isOn);
        Names(toggle, "onValueChanged", at, widget.onValueChanged);
    });
    Section(value, "slider", path, {"min", "max", "value", "wholeNumbers", "direction", "onValueChanged"},
            [&](const json& slider, const std::string& at) {
                auto& widget = node.slider.emplace();
                float min = 0, max = 1, start = 0;
                Float(slider, "min", at, min);
                Float(slider, "max", at, max);
                Float(slider, "value", at, start);
                Bool(slider, "wholeNumbers", at, widget.wholeNumbers);
                Enum(slider, "direction", at, widget.direction,
                     {{"leftToRight", UiSliderDirection::LeftToRight},
                      {"rightToLeft", UiSliderDirection::RightToLeft},
                      {"bottomToTop", UiSliderDirection::BottomToTop},
                      {"topToBottom", UiSliderDirection::TopToBottom}});
                Names(slider, "onValueChanged", at, widget.onValueChanged);
                if (min > max) {
                    Error(at + "/max", "the maximum is below the minimum");
                } else if (start < min || start > max) {
                    Error(at + "/value", "the value is outside min..max");
                }
                // The order matters: wholeNumbers is already set, so rounding applies, and the
                // range comes before the value. With min 0, max 10 and value 7, setting the value
                // first would clamp it to 1 against the default range and leave it there.
                widget.SetRange(min, max);
                widget.SetValue(start);
            });
    Section(value, "textField", path, {"text", "onEndEdit"}, [&](const json& field, const std::string& at) {
        auto& widget = node.textField.emplace();
        String(field, "text", at, widget.text);
        widget.caret = widget.text.size();
        Names(field, "onEndEdit", at, widget.onEndEdit);
    });
    Section(value, "animator", path, {"parameters", "states"}, [&](const json& animator, const std::string& at) {
        auto& widget = node.animator.emplace();
        Field(animator, "parameters", at, [&](const json& parameters, const std::string& p) {
            if (!Object(parameters, p)) {
                return;
            }
            for (const auto& [name, flag] : parameters.items()) {
                if (flag.is_boolean()) {
                    widget.parameters.emplace_back(name, flag.get<bool>());
                } else {
                    Error(p + ContentText::PointerStep(name), "expected true or false");
                }
            }
        });
        Field(animator, "states", at, [&](const json& states, const std::string& p) {
            if (!states.is_array()) {
                Error(p, "expected a list of states");
                return;
            }
            for (std::size_t i = 0; i < states.size(); ++i) {
                // States are kept in file order, which matters because a later matching state
                // overrides an earlier one. An entry that is not an object is reported and the
                // rest are still read.
                const std::string s = p + "/" + std::to_string(i);
                if (!Object(states[i], s)) {
                    continue;
                }
                Keys(states[i], s, {"when", "is", "active", "colour", "alpha"});
                UiAnimatorState state;
                String(states[i], "when", s, state.parameter);
                if (state.parameter.empty()) {
                    Error(s + "/when", "a state needs the name of its parameter");
                }
                Bool(states[i], "is", s, state.value);
                // The outer Field call tells whether the key is there at all, so a missing key
                // leaves the optional empty and the state does not touch activation. The inner
                // Bool call repeats the lookup to check the type. Colour and alpha below work
                // alike.
                Field(states[i], "active", s, [&](const json&, const std::string&) {
                    bool active = true;
                    Bool(states[i], "active", s, active);
                    state.active = active;
                });
                Field(states[i], "colour", s, [&](const json&, const std::string&) {
                    Color colour;
                    Colour(states[i], "colour", s, colour);
                    state.colour = colour;
                });
                Field(states[i], "alpha", s, [&](const json&, const std::string&) {
                    float alpha = 1;
                    Float(states[i], "alpha", s, alpha, 0, 1);
                    state.alpha = alpha;
                });
                widget.states.push_back(std::move(state));
            }
        });
    });
}

// Reads a node and, through its children, the subtree below it. Null means the node was dropped:
// not an object, too deep or past the node limit. Faults in its fields do not drop it; reading
// goes on so that one pass collects as many errors as it can.
std::unique_ptr<UiNode> Reader::Node(const json& value, const std::string& path, std::size_t depth) {
    if (!Object(value, path)) {
        return nullptr;
    }
    if (depth > kMaxDepth) {
        Error(path, "nodes nest deeper than " + std::to_string(kMaxDepth));
        return nullptr;
    }
    if (++_nodes > kMaxNodes) {
        // Reported just for node 10,001. The ones after it are dropped quietly, or a huge file
        // would fill the report with copies of one message.
        if (_nodes == kMaxNodes + 1) {
            Error(path, "a screen has more than " + std::to_string(kMaxNodes) + " nodes");
        }
        return nullptr;
    }
    Keys(value, path,
         {"name", "active", "rect", "text", "image", "group", "selectable", "button", "toggle", "slider", "textField",
          "animator", "children"});
    auto node = std::make_unique<UiNode>();
    std::string name;
    String(value, "name", path, name);
    // FindPath cuts references at '/', so a node with a slash in its name could not be reached by
    // a path.
    if (name.empty() || name.find('/') != std::string::npos) {
        Error(path + "/name", "a node needs a name without '/'");
    }
    node->SetName(name);
    bool active = true;
    Bool(value, "active", path, active);
    node->SetActive(active);
    Widgets(value, path, *node);
    Field(value, "children", path, [&](const json& children, const std::string& at) {
        if (!children.is_array()) {
            Error(at, "expected a list of nodes");
            return;
        }
        std::set<std::string> names;
        for (std::size_t i = 0; i < children.size(); ++i) {
            const std::string childPath = at + "/" + std::to_string(i);
            if (auto child = Node(children[i], childPath, depth + 1)) {
                // FindPath takes the first child with a matching name, so a second one could not
                // be reached by path. The child is still added, which keeps the child counts equal
                // for CheckNeighbours.
                if (!names.insert(child->name()).second) {
                    Error(childPath + "/name", "two children are named \"" + child->name() + "\"");
                }
                node->AddChild(std::move(child));
            }
        }
    });
    return node;
}

// Explicit neighbours must name nodes of the tree; walks the file and the tree together.
void Reader::CheckNeighbours(UiNode& root, UiNode& node, const json& value, const std::string& path) {
    // References are resolved from the root, just as Explicit in the navigation code does, so a
    // name is looked up here the same way as when the cursor moves. An empty name means no
    // neighbour and is no fault. The sides are checked whatever the navigation mode.
    if (node.selectable) {
        const auto& navigation = node.selectable->navigation;
        const std::pair<const char*, const std::string*> sides[] = {{"up", &navigation.up},
                                                                    {"down", &navigation.down},
                                                                    {"left", &navigation.left},
                                                                    {"right", &navigation.right}};
        for (const auto& [side, name] : sides) {
            if (!name->empty() && root.Resolve(*name) == nullptr) {
                Error(path + "/selectable/" + side, "no node \"" + *name + "\" in the screen");
            }
        }
    }
    const auto children = value.find("children");
    if (children == value.end() || !children->is_array()) {
        return;
    }
    // Children the reader dropped for errors are missing from the tree: match by position only
    // while the counts agree.
    if (children->size() != node.children().size()) {
        // Skipping the check here does not let a bad tree through: a dropped child means an error
        // is already reported, and the tree will not be returned.
        return;
    }
    for (std::size_t i = 0; i < children->size(); ++i) {
        CheckNeighbours(root, *node.children()[i], (*children)[i], path + "/children/" + std::to_string(i));
    }
}

} // namespace

// Gives the tree its own deep copy, so root stays an untouched template and can be copied again.
// firstSelected travels as a name, not as a pointer, so it can be resolved against the copy.
UiTree UiScreenFile::MakeTree() const {
    UiTree tree(root ? std::make_unique<UiNode>(*root) : nullptr);
    tree.firstSelected = firstSelected;
    return tree;
}

UiScreenFile ReadScreenFile(std::string_view text, const std::string& file, ContentReport& report) {
    UiScreenFile result;
    Reader reader(file, report);
    // The report may already hold errors from other files; only the growth from here on decides
    // whether this screen gets its tree.
    const std::size_t errorsBefore = report.errors.size();
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& error) {
        // The parser gives a byte offset, which takes the place of a path, since there is no
        // document to point into yet.
        report.Error(file, "byte " + std::to_string(error.byte), std::string("not valid JSON: ") + error.what());
        return result;
    }
    if (!reader.Object(document, "")) {
        return result;
    }
    reader.Keys(document, "", {"screen", "firstSelected", "root"});
    reader.Field(document, "screen", "", [&](const json& screen, const std::string& at) {
        if (reader.Object(screen, at)) {
            result.screen = screen;
        }
    });
    reader.String(document, "firstSelected", "", result.firstSelected);
    const auto root = document.find("root");
    if (root == document.end()) {
        reader.Error("", "a screen needs a \"root\" node");
        return result;
    }
    auto node = reader.Node(*root, "/root", 0);
    if (node) {
        // References can point forward to nodes read later, so they are checked only after the
        // whole tree is built.
        reader.CheckNeighbours(*node, *node, *root, "/root");
        if (!result.firstSelected.empty() && node->Resolve(result.firstSelected) == nullptr) {
            reader.Error("/firstSelected", "no node \"" + result.firstSelected + "\" in the screen");
        }
    }
    // One error anywhere withholds the tree and leaves root null. screen and firstSelected may be
    // filled in even so, which means that they do not show whether reading succeeded.
    if (report.errors.size() == errorsBefore) {
        result.root = std::move(node);
    }
    return result;
}

// path is what gets opened; file is the name used in the report.
UiScreenFile LoadScreenFile(const std::string& path, const std::string& file, ContentReport& report) {
    // Binary mode keeps the bytes as they are, so the size test and the parser's byte offsets
    // match the file on disk.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report.Error(file, ContentText::kRoot, "cannot read the screen file");
        return {};
    }
    // The size is measured by seeking to the end, so an oversized file is turned away before its
    // contents are read into memory.
    in.seekg(0, std::ios::end);
    if (in.tellg() > static_cast<std::streamoff>(kMaxFileBytes)) {
        report.Error(file, ContentText::kRoot,
                     "the screen file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
        return {};
    }
    in.seekg(0);
    std::ostringstream text;
    text << in.rdbuf();
    return ReadScreenFile(text.str(), file, report);
}

} // namespace Korvo3D
