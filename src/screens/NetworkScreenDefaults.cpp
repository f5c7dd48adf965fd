/*
 * Links the network screens to their widget trees: it binds named operations and reads or writes
 * text by node reference. The tree is looked up anew on each call, and a missing tree or node
 * makes a write do nothing and a read return empty text.
 */
#include "screens/NetworkScreenDefaults.h"

#include "engine/core/Korvo.h"
#include "engine/core/KorvoScreen.h"
#include "screens/KorvoScreenExtensions.h"
#include "ui/UiNode.h"
#include "ui/UiTree.h"

namespace Korvo3D {

void BindNetworkScreenOperations(KorvoScreen& screen,
                                 std::initializer_list<std::pair<const char*, NetworkScreenOperation>> operations) {
    if (UiTree* tree = KorvoScreenExtensions::GetTree(screen)) {
        BindMenuOperations(*tree, operations);
    }
}

namespace {

// An empty reference gives null without reaching Resolve, and so does a screen without a tree.
UiNode* Find(KorvoScreen& screen, std::string_view node) {
    UiTree* tree = KorvoScreenExtensions::GetTree(screen);
    return tree == nullptr || node.empty() ? nullptr : tree->root().Resolve(node);
}

} // namespace

void SetNetworkScreenText(KorvoScreen& screen, std::string_view node, const std::string& text) {
    if (UiNode* found = Find(screen, node); found != nullptr && found->text) {
        found->text->text = text;
    }
}

std::string NetworkScreenText(KorvoScreen& screen, std::string_view node) {
    UiNode* found = Find(screen, node);
    if (found == nullptr) {
        return {};
    }
    // The field comes first: a node with both a text field and a text gives the field's content.
    if (found->textField) {
        return found->textField->text;
    }
    return found->text ? found->text->text : std::string();
}

} // namespace Korvo3D
