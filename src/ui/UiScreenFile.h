#pragma once

// Screen files: a screen of the pack is a JSON file (content/screens/NAME.json, the format is in
// docs/screens.md) holding the node tree and the screen class's own fields. The loader builds the
// tree and keeps the "screen" object as it is, for the screens layer to read; every fault is
// reported with the file, the JSON path and what is wrong, and loading goes on to list them all.

#include "definitions/ContentMessage.h"
#include "ui/UiTree.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace Korvo3D {

struct UiScreenFile {
    std::unique_ptr<UiNode> root; // null when the file has errors
    std::string firstSelected;
    nlohmann::json screen = nlohmann::json::object(); // the screen class's fields, unread

    // A tree holder for the loaded nodes (a copy: the file can make any number).
    UiTree MakeTree() const;
};

// Reads a screen file's text; `file` names it in messages. Errors go to the report and leave the
// root null; warnings do not.
UiScreenFile ReadScreenFile(std::string_view text, const std::string& file, ContentReport& report);
// Reads the file from disk (a missing or unreadable file is an error at its root).
UiScreenFile LoadScreenFile(const std::string& path, const std::string& file, ContentReport& report);

} // namespace Korvo3D
