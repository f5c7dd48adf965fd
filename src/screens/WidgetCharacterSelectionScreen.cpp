/*
 * Runs the character screen by copying the state the base screen keeps into the nodes the screen
 * file names. OnShow puts up the tree, binds the button operations, lets the base class open and
 * then dresses the tiles, in that order. From then on the base class handles each step's input,
 * and UpdateHud copies names, portraits and markers once the base has brought them up to date.
 * Nodes are looked up by reference at each use, so no node pointer is held between calls.
 */
#include "screens/WidgetCharacterSelectionScreen.h"

#include "definitions/CharacterInfo.h"
#include "engine/core/Korvo.h"
#include "screens/MenuInput.h"
#include "screens/ScreenTemplates.h"
#include "screens/WidgetCopy.h"
#include "ui/UiTree.h"

namespace Korvo3D {

namespace {

// Bounds the cursor indices and the row length read from the file; the number of tiles in
// characterWidgets is not checked against it.
constexpr int MostTiles = 1000;

void ShowMarker(UiNode* marker, const DefaultCharacterSelectionScreen::Marker& state) {
    if (marker != nullptr) {
        marker->SetAnimatorBool("IsHidden", state.isHidden);
        marker->SetAnimatorBool("IsSelected", state.isSelected);
    }
}

} // namespace

void WidgetCharacterSelectionScreen::ReadFields(ScreenFields& fields) {
    fields.Sound("selectSound", selectSound);
    fields.Sound("cancelSound", cancelSound);
    fields.Sound("moveCursorSound", moveCursorSound);
    fields.Node("namePlayer1", namePlayer1Widget, ScreenWidget::Text);
    fields.Node("namePlayer2", namePlayer2Widget, ScreenWidget::Text);
    fields.Node("portraitPlayer1", portraitPlayer1Widget, ScreenWidget::Image);
    fields.Node("portraitPlayer2", portraitPlayer2Widget, ScreenWidget::Image);
    fields.Nodes("characters", characterWidgets, ScreenWidget::Image);
    fields.Node("hudPlayer1", hudPlayer1Widget);
    fields.Node("hudPlayer2", hudPlayer2Widget);
    fields.Node("hudBothPlayers", hudBothPlayersWidget);
    fields.Node("nextButton", nextButtonWidget, ScreenWidget::Button);
    fields.Picture("noCharacterSprite", noCharacterSprite);
    fields.Integer("defaultCharacterPlayer1", defaultCharacterPlayer1, 0, MostTiles);
    fields.Integer("defaultCharacterPlayer2", defaultCharacterPlayer2, 0, MostTiles);
    fields.Integer("tilesPerRow", tilesPerRow, 1, MostTiles);
    fields.Bool("showModels", showModels);
    // Point works on a Vector2, so each position passes through a temporary that starts with the
    // current x and y. On the way back z becomes 0, whatever it held before.
    Vector2 place{positionPlayer1.x, positionPlayer1.y};
    fields.Point("positionPlayer1", place);
    positionPlayer1 = {place.x, place.y, 0};
    place = {positionPlayer2.x, positionPlayer2.y};
    fields.Point("positionPlayer2", place);
    positionPlayer2 = {place.x, place.y, 0};
}

// A player value other than 2 counts as player 1. Null means an index outside the roster, but a
// roster entry can itself be null, so callers have to test the result either way.
const CharacterInfo* WidgetCharacterSelectionScreen::HoveredCharacter(int player) const {
    const int index = GetHoverIndex(player == 2 ? 2 : 1);
    return index >= 0 && index <= GetMaxCharacterIndex() ? selectableCharacters[static_cast<std::size_t>(index)]
                                                         : nullptr;
}

// ScreenNode takes a screen it may change; the cast lets const methods such as Tile use it for a
// lookup.
UiNode* WidgetCharacterSelectionScreen::Node(const std::string& reference) const {
    return ScreenNode(const_cast<WidgetCharacterSelectionScreen&>(*this), reference);
}

// Checked against the tiles, not the roster: with 8 tiles and 5 fighters, index 6 still gives a
// node, which SetUpTiles relies on to dress the spare ones.
UiNode* WidgetCharacterSelectionScreen::Tile(int index) const {
    if (index < 0 || index >= static_cast<int>(characterWidgets.size())) {
        return nullptr;
    }
    return Node(characterWidgets[static_cast<std::size_t>(index)]);
}

void WidgetCharacterSelectionScreen::OnShow() {
    tileCount = static_cast<int>(characterWidgets.size());
    // The tree comes before BindOperations, which looks for the UiTree component and binds nothing
    // when it finds none.
    ShowScreenTree(*this);
    BindOperations();
    // The rules' opening fills the roster the tiles show and places both cursors.
    DefaultCharacterSelectionScreen::OnShow();
    // Reads the roster, so it has to follow the opening.
    SetUpTiles();
}

// The handlers capture this screen, so they must not be called once it is gone. The names are the
// link to the layout's buttons, and "TrySelectCharacter" is also the one SetUpTiles writes into
// the buttons it makes.
void WidgetCharacterSelectionScreen::BindOperations() {
    UiTree* tree = sceneObject().GetComponent<UiTree>();
    if (tree == nullptr) {
        return;
    }
    tree->Bind("GoToNextScreen", [this](UiNode&) { GoToNextScreen(); });
    tree->Bind("GoToPreviousScreen", [this](UiNode&) { GoToPreviousScreen(); });
    tree->Bind("TryDeselectCharacter", [this](UiNode&) { TryDeselectCharacter(); });
    // A tile's click picks the fighter it shows.
    tree->Bind("TrySelectCharacter", [this](UiNode& caller) {
        // The caller is matched by address; if two references lead to the same node, the lower
        // index wins.
        for (int i = 0; i < tileCount; ++i) {
            if (Tile(i) == &caller) {
                TrySelectCharacter(i);
                return;
            }
        }
        // Reached when the caller is no tile, for example a separate button with the same
        // operation: no index is passed.
        TrySelectCharacter();
    });
}

void WidgetCharacterSelectionScreen::SetUpTiles() {
    // A count made from the highest index: 4 gives 5 filled tiles, and -1 gives 0, which sends
    // every tile to the branch for spare ones.
    const int shown = GetMaxCharacterIndex() + 1;
    for (int i = 0; i < tileCount; ++i) {
        UiNode* tile = Tile(i);
        if (tile == nullptr) {
            continue;
        }
        if (i < shown) {
            const CharacterInfo* character = selectableCharacters[static_cast<std::size_t>(i)];
            tile->SetActive(true);
            // A null roster entry keeps its tile active but clears the picture.
            ShowPicture(tile, character != nullptr ? character->profilePictureSmall : ResourceRef());
            // A button from the layout keeps its own handlers; only a tile without one is given a
            // button that selects.
            if (!tile->button) {
                tile->button.emplace();
                tile->button->onClick.push_back("TrySelectCharacter");
            }
        } else {
            tile->SetActive(!noCharacterSprite.empty());
            ShowPicture(tile, noCharacterSprite);
            // Without a button a spare tile cannot pick an index beyond the roster.
            tile->button.reset();
        }
    }
}

void WidgetCharacterSelectionScreen::DoFixedUpdate(const InputEventsMap& player1PreviousInputs,
                                                   const InputEventsMap& player1CurrentInputs,
                                                   const InputEventsMap& player2PreviousInputs,
                                                   const InputEventsMap& player2CurrentInputs) {
    // Chosen before this step's input: the confirm that picks the second fighter does not also
    // lead on.
    const bool bothChosen = HasFighter(1) && HasFighter(2);
    DefaultCharacterSelectionScreen::DoFixedUpdate(player1PreviousInputs, player1CurrentInputs, player2PreviousInputs,
                                                   player2CurrentInputs);
    const bool confirmed = MenuInput::Read(player1PreviousInputs, player1CurrentInputs).confirmButtonDown ||
                           MenuInput::Read(player2PreviousInputs, player2CurrentInputs).confirmButtonDown;
    // The choice is tested again after the step, since the base class may have dropped a fighter
    // or begun closing during it.
    if (bothChosen && confirmed && !closing && HasFighter(1) && HasFighter(2)) {
        UiNode* next = Node(nextButtonWidget);
        // Clicking the button runs whatever the layout attached to it; the direct call steps in
        // when there is no such node or Click returns false.
        if (next == nullptr || !next->Click()) {
            GoToNextScreen();
        }
    }
}

void WidgetCharacterSelectionScreen::UpdateHud() {
    DefaultCharacterSelectionScreen::UpdateHud();
    ShowText(Node(namePlayer1Widget), namePlayer1);
    ShowText(Node(namePlayer2Widget), namePlayer2);
    const auto bigPortrait = [this](int player) {
        const CharacterInfo* character = HoveredCharacter(player);
        // Returned by value because the empty ResourceRef is a temporary.
        return character != nullptr ? character->profilePictureBig : ResourceRef();
    };
    ShowPicture(Node(portraitPlayer1Widget), bigPortrait(1));
    UiNode* portrait2 = Node(portraitPlayer2Widget);
    ShowNode(portrait2, portraitPlayer2Shown);
    ShowPicture(portrait2, bigPortrait(2));
    // An index without a tile gives null, and PlaceOver then leaves the marker where it last lay.
    PlaceOver(Node(hudPlayer1Widget), Tile(p1HoverIndex));
    PlaceOver(Node(hudPlayer2Widget), Tile(p2HoverIndex));
    // Player 2's index serves for both: when the cursors share a tile, either index gives the same
    // place.
    PlaceOver(Node(hudBothPlayersWidget), Tile(p2HoverIndex));
    ShowMarker(Node(hudPlayer1Widget), hudPlayer1);
    ShowMarker(Node(hudPlayer2Widget), hudPlayer2);
    ShowMarker(Node(hudBothPlayersWidget), hudBothPlayers);
}

} // namespace Korvo3D
