/*
 * Turns the current state of the game into one frame's draw list of boxes, capsules, shadows,
 * camera and fade. Build drives everything: it clears the list, then adds the camera, and with a
 * config the stage, both fighters and the effects; the selection's boxers come in when neither
 * fighter exists. A boxer's path is the same in both cases: a pose solved per bone, placed in the
 * world by PlaceBones, then given shapes and colours by AddBoxer. What lasts from one frame to the
 * next is the placed bones, the head turn of each fighter and the selection's frame count.
 */
#include "app/MatchDrawing.h"

#include "animation/Animator.h"
#include "animation/ClipListAnimation.h"
#include "animation/ModelSkeleton.h"
#include "animation/SkeletonPose.h"
#include "app/PresentationMath.h"
#include "definitions/BasicMoves.h"
#include "definitions/CameraOptions.h"
#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "definitions/HeadLook.h"
#include "definitions/MoveSetData.h"
#include "definitions/StageOptions.h"
#include "engine/core/Korvo.h"
#include "fighter/AnimatorControl.h"
#include "fighter/CameraFade.h"
#include "fighter/CameraScript.h"
#include "fighter/ControlsScript.h"
#include "fighter/HitBoxesScript.h"
#include "fighter/LegacyControl.h"
#include "fighter/ProjectileMoveScript.h"
#include "host/ResourceRegistry.h"
#include "host/SceneObject.h"
#include "screens/WidgetCharacterSelectionScreen.h"

#include <algorithm>
#include <string_view>

namespace Korvo3D {

using namespace presentation;

namespace {

// Trunks and gloves, far enough apart on the colour wheel to tell two boxers apart at a glance.
constexpr Color Palette[] = {
    {0.86f, 0.12f, 0.12f, 1}, // red
    {0.12f, 0.32f, 0.9f, 1},  // blue
    {0.1f, 0.72f, 0.22f, 1},  // green
    {0.95f, 0.72f, 0.08f, 1}, // gold
    {0.62f, 0.18f, 0.8f, 1},  // purple
    {0.05f, 0.75f, 0.8f, 1},  // teal
};
// Counted from the table, so a colour added there joins the rotation: ColoursOf takes its indices
// modulo this.
constexpr std::size_t PaletteSize = sizeof(Palette) / sizeof(Palette[0]);

// Darkens the colour but keeps its alpha, so a scaled vest stays as opaque as the trunks. Nothing
// is clamped: a factor above 1 could push a channel past 1.
Color Scaled(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a};
}

// A capsule's length lies along its own y axis, so a rope needs a quarter turn: about z to lie
// along x, about x to lie along z.
const Quaternion AlongX = AngleAxis(90, {0, 0, 1});
const Quaternion AlongZ = AngleAxis(90, {1, 0, 0});

// Sizes are half extents around the centre: a half height of 1 centred at ground - 1 has its top
// exactly at ground. The stage's parts are stacked by that sum.
void Box(DrawList& list, Vector3 centre, Vector3 halfExtents, Color colour, Quaternion rotation = {}) {
    list.Of(DrawMaterial::Lit, DrawShape::Box).push_back({centre, rotation, halfExtents, colour});
}

// The half length goes in the y slot and the radius in x and z, which matches the bones: AddBoxer
// finds a bone's middle along its own y.
void Capsule(DrawList& list, DrawMaterial material, Vector3 centre, Quaternion rotation, float radius, float halfLength,
             Color colour) {
    list.Of(material, DrawShape::Capsule).push_back({centre, rotation, {radius, halfLength, radius}, colour});
}

// Finds the character's place in the config by name, not by address, so another copy of the same
// record gets the same colour. An unlisted character gets 0 and shares the first one's colour. The
// config must exist; ColoursOf checks it before calling.
std::size_t CharacterIndex(const CharacterInfo& character) {
    const GlobalInfo& config = *Korvo::config;
    for (std::size_t i = 0; i < config.characters.size(); ++i) {
        if (config.characters[i] != nullptr && config.characters[i]->characterName == character.characterName) {
            return i;
        }
    }
    return 0;
}

// True when the part occurs anywhere in the name, with case counting: "leftHand" does not hold
// "hand", "left_hand" does.
bool Named(std::string_view name, std::string_view part) {
    return name.find(part) != std::string_view::npos;
}

// The object's placement in the world, through its parents.
Vector3 WorldPosition(const SceneObject& object) {
    // Works outwards: the offset so far is turned by each parent, then moved by it. A child at x 1
    // under a parent at x 5 that is turned 180 degrees about y ends at x 4. Scale plays no part.
    Vector3 position = object.position;
    for (const SceneObject* parent = object.parent(); parent != nullptr; parent = parent->parent()) {
        position = parent->position + Rotate(parent->rotation, position);
    }
    return position;
}

// The legacy animator wins when a fighter has both. Without an animator the result is empty, which
// AddFighter recognises by its size and leaves the fighter undrawn.
std::vector<BoneTransform> AnimatedPose(const ControlsScript& fighter, const Skeleton& skeleton) {
    if (fighter.legacyControl != nullptr && fighter.legacyControl->animator != nullptr) {
        return fighter.legacyControl->animator->Pose(skeleton);
    }
    if (fighter.animatorControl != nullptr && fighter.animatorControl->animator != nullptr) {
        return fighter.animatorControl->animator->Pose(skeleton);
    }
    return {};
}

// A solved pose in the world: each bone placed from the root, mirrored across the fight plane for
// a boxer facing left.
void PlaceBones(const std::vector<BoneTransform>& pose, Vector3 root, bool mirrored, std::vector<ShownBone>& shown) {
    // Bones are appended, so the room asked for counts those already in the list.
    shown.reserve(shown.size() + pose.size());
    for (const BoneTransform& bone : pose) {
        Vector3 at = bone.position.ToVector();
        Quaternion turn = bone.rotation.ToQuaternion();
        // The flip comes before the root is added, so a boxer turns about his own root and not
        // about the world's origin: with the root at x 3, a bone at x 0.5 lands at 2.5 instead of
        // 3.5. Reflecting x reverses turns about y and z but keeps those about x, hence the two
        // signs changed in the quaternion.
        if (mirrored) {
            at.x = -at.x;
            turn = {turn.x, -turn.y, -turn.z, turn.w};
        }
        shown.push_back({root + at, turn});
    }
}

} // namespace

// The opponent is 3 - player: 1 gives 2 and 2 gives 1. A missing fighter, or one without a
// character, gets the default colours through the other overload.
MatchDrawing::Colours MatchDrawing::ColoursOf(int player) {
    const ControlsScript* fighter = Korvo::GetControlsScript(player);
    const ControlsScript* other = Korvo::GetControlsScript(3 - player);
    if (fighter == nullptr || fighter->myInfo == nullptr) {
        return ColoursOf(nullptr, false);
    }
    // Player 2 alone changes colours in a mirror match; if both did, they would look alike again.
    // Characters are compared by name.
    const bool mirrorMatch = other != nullptr && other->myInfo != nullptr && player == 2 &&
                             other->myInfo->characterName == fighter->myInfo->characterName;
    return ColoursOf(fighter->myInfo, mirrorMatch);
}

MatchDrawing::Colours MatchDrawing::ColoursOf(const CharacterInfo* fighter, bool mirrorMatch) {
    // These defaults are the whole answer without a character or a config; past that point just
    // the main colour changes.
    Colours colours{Palette[0], {0.86f, 0.64f, 0.5f, 1}, {0.12f, 0.12f, 0.14f, 1}};
    if (fighter == nullptr || Korvo::config == nullptr) {
        return colours;
    }
    const CharacterInfo& character = *fighter;
    const std::size_t index = CharacterIndex(character);
    colours.main = Palette[index % PaletteSize];
    // The first alternative costume decides if it has its colour mask switched on. Otherwise the
    // colour half the palette away is taken: with six colours, index 1 (blue) becomes 4 (purple)
    // and index 4 wraps to 1. Alpha is set to 1 whatever the mask carries.
    if (mirrorMatch) {
        const auto& costumes = character.alternativeCostumes;
        const bool authored = !costumes.empty() && costumes.front() != nullptr && costumes.front()->enableColorMask;
        colours.main = authored ? costumes.front()->colorMask : Palette[(index + PaletteSize / 2) % PaletteSize];
        colours.main.a = 1;
    }
    return colours;
}

void MatchDrawing::Build(DrawList& list, float frameSeconds) {
    list.Clear();
    AddCamera(list);
    // Set ahead of the config check, so a fade covers the picture even when there is nothing else
    // to draw.
    if (const CameraFade* fade = CameraFade::instance()) {
        list.overlay = fade->currentColor();
    }
    // AddStage and AddFighter read the config without testing it, so they must stay behind this
    // return.
    if (Korvo::config == nullptr) {
        return;
    }
    AddStage(list);
    for (int player : {1, 2}) {
        AddFighter(list, player, frameSeconds);
    }
    AddEffects(list);
    // One fighter is enough to keep the selection's boxers out, since they would stand in the same
    // scene.
    if (Korvo::GetControlsScript(1) == nullptr && Korvo::GetControlsScript(2) == nullptr) {
        AddSelectionBoxers(list);
    }
}

void MatchDrawing::AddSelectionBoxers(DrawList& list) {
    // The cast of a null screen is null too, so no screen and a different screen end in the same
    // return.
    const auto* screen = dynamic_cast<const WidgetCharacterSelectionScreen*>(Korvo::currentScreen);
    const ResourceRegistry* registry = ResourceRegistry::Current();
    if (screen == nullptr || !screen->showModels || registry == nullptr) {
        // Starting over here makes the idle clips begin at time 0 when the selection next shows
        // its models.
        _selectionFrames = 0;
        return;
    }
    // Frames drawn divided by the frame rate give the clip time in seconds: at an fps of 60, a
    // count of 90 is 1.5 s. The remainder keeps the count under 216000, an hour at that rate,
    // however long the screen stays open. Both boxers share this time, and the count goes up once
    // per frame, not once per boxer.
    const FPLibrary::Fix64 time =
        FPLibrary::Fix64(static_cast<int>(_selectionFrames++ % (60 * 60 * 60))) / FPLibrary::Fix64(Korvo::fps);
    for (int player : {1, 2}) {
        const CharacterInfo* character = screen->HoveredCharacter(player);
        // Player 2 also needs his portrait shown; hovering over a character is not enough.
        if (character == nullptr || (player == 2 && !screen->portraitPlayer2Shown)) {
            continue;
        }
        // The selection's own clip, else the first move set's idle.
        ResourceRef clipRef = character->selectionAnimation;
        if (clipRef.empty() && !character->moves.empty() && character->moves.front() != nullptr &&
            character->moves.front()->basicMoves != nullptr && character->moves.front()->basicMoves->idle != nullptr) {
            clipRef = character->moves.front()->basicMoves->idle->clip1;
        }
        // Both resources are looked up before either is loaded. A boxer missing one is skipped and
        // the other player's is still drawn.
        if (!registry->Contains(character->avatar.path) || !registry->Contains(clipRef.path)) {
            continue;
        }
        const auto skeleton = registry->Load<Skeleton>(character->avatar).value;
        const auto clip = registry->Load<AnimationClip>(clipRef).value;
        if (skeleton == nullptr || clip == nullptr) {
            continue;
        }
        // WrapTime brings the running time into the clip, so the idle goes on for as long as the
        // screen is shown.
        const std::vector<BoneTransform> pose = SkeletonPose::Solve(*skeleton, *clip, clip->WrapTime(time));
        // Player 1 faces right, player 2 left, mirrored as in a match.
        const bool mirrored = player == 2;
        const Vector3 root = player == 1 ? screen->positionPlayer1 : screen->positionPlayer2;
        std::vector<ShownBone> shown;
        PlaceBones(pose, root, mirrored, shown);
        // The colours change for player 2 when both hover over the same record, compared by
        // address here and by name in ColoursOf(int).
        const CharacterInfo* other = screen->HoveredCharacter(3 - player);
        AddBoxer(list, *skeleton, shown, ColoursOf(character, player == 2 && other == character));
        // The shadow lies at the root's own height, with the same 0.6 that AddFighter gives a
        // fighter standing on the ground.
        list.shadows.push_back({{root.x, root.y, root.z}, 2.4f, 0.6f});
    }
}

// Takes the match camera once it is set up, else the opening view of the camera options. With
// neither, position and rotation stay as the list had them, and the field of view still gets its
// lower bound.
void MatchDrawing::AddCamera(DrawList& list) {
    const CameraScript* camera = Korvo::cameraScript;
    if (camera != nullptr && camera->setUp) {
        list.camera.position = camera->position.ToVector();
        list.camera.rotation = camera->rotation.ToQuaternion();
        list.camera.fieldOfView = camera->fieldOfView.AsFloat();
    } else if (Korvo::config != nullptr && Korvo::config->cameraOptions != nullptr) {
        const CameraOptions& options = *Korvo::config->cameraOptions;
        list.camera.position = options.initialDistance;
        // The options hold Euler angles; they go through the fixed-point conversion to become a
        // quaternion like the match camera's.
        list.camera.rotation =
            FPLibrary::FPQuaternion::Euler(FPLibrary::FPVector::ToFPVector(options.initialRotation)).ToQuaternion();
        list.camera.fieldOfView = options.initialFieldOfView;
    }
    // Also catches a field of view left at 0, which would give no picture: anything under 1
    // becomes 40.
    if (list.camera.fieldOfView < 1) {
        list.camera.fieldOfView = 40;
    }
    // A hit that shakes the camera jolts the picture (never the simulated camera), by up to a
    // tenth of the shake's strength on x and y; the jolt of a frame is the same each time it is
    // drawn.
    for (int player : {1, 2}) {
        const ControlsScript* fighter = Korvo::GetControlsScript(player);
        if (fighter == nullptr || !fighter->shakeCamera || fighter->shakeCameraDensity <= FPLibrary::Fix64::Zero) {
            continue;
        }
        const float strength = 0.1f * fighter->shakeCameraDensity.AsFloat();
        // Hashes the frame number with a salt, so no random state is kept and the simulation's is
        // not touched. The remainder runs from 0 to 2000 and maps to -1..1: 1500 gives 0.5, and at
        // a density of 2 (strength 0.2) a jolt of 0.1.
        auto jolt = [&](std::uint32_t salt) {
            std::uint32_t h = static_cast<std::uint32_t>(Korvo::currentFrame) * 2654435761u ^ salt;
            h ^= h >> 15;
            h *= 2246822519u;
            h ^= h >> 13;
            return (static_cast<float>(h % 2001) / 1000.0f - 1) * strength;
        };
        // The salts differ by axis and by player, so x and y do not move in step. When both
        // fighters shake, their jolts add up.
        list.camera.position.x += jolt(0x9e37u * static_cast<std::uint32_t>(player));
        list.camera.position.y += jolt(0x7f4au * static_cast<std::uint32_t>(player));
    }
}

void MatchDrawing::AddStage(DrawList& list) const {
    // Build has already tested the config. Without a selected stage the boundaries are -12 and 12
    // with the ground at 0.
    const StageOptions* stage = Korvo::config->selectedStage.get();
    const float left = stage != nullptr ? stage->_leftBoundary.AsFloat() : -12;
    const float right = stage != nullptr ? stage->_rightBoundary.AsFloat() : 12;
    const float ground = stage != nullptr ? stage->_groundHeight.AsFloat() : 0;
    const float centre = (left + right) / 2;
    // The ring is square, its ropes just beyond the boundaries the fighters cannot pass.
    const float halfWidth = (right - left) / 2 + 1;
    // The depth follows the width up to 9: the default boundaries give a half width of 13 and a
    // half depth of 9.
    const float halfDepth = std::min(halfWidth, 9.0f);

    // A stage whose scene is a ring gets one; any other is a room with padded walls at its ends.
    const bool ring = stage == nullptr || stage->template_.path.find("ring") != std::string::npos;
    // The test looks for the lower-case letters anywhere in the scene's path. Without a stage the
    // ring is drawn, between the default boundaries.
    if (!ring) {
        Box(list, {centre, ground - 1.0f, 10}, {90, 1.0f, 60}, {0.52f, 0.36f, 0.22f, 1});       // wooden floor
        Box(list, {centre, ground + 10, halfDepth + 8}, {90, 14, 1}, {0.45f, 0.22f, 0.18f, 1}); // brick wall
        // A pad is centred 0.7 outside the boundary and reaches 0.3 to each side, so its inner
        // face stays 0.4 clear of the line a fighter stops at.
        for (const float x : {left - 0.7f, right + 0.7f}) {
            Box(list, {x, ground + 1.6f, 0}, {0.3f, 1.6f, halfDepth}, {0.15f, 0.28f, 0.5f, 1}); // wall pads
        }
        return;
    }
    // The layers are stacked downwards from the ground, where the fighters stand: the canvas spans
    // ground - 0.2 to ground, the apron has its top at ground - 0.2 and its foot at ground - 1.4,
    // and the hall's floor begins at ground - 1, so the apron sinks into it without a gap. Moving
    // one means moving its neighbours.
    Box(list, {centre, ground - 3.0f, 20}, {90, 2.0f, 60}, {0.16f, 0.15f, 0.17f, 1}); // the hall's floor
    Box(list, {centre, ground - 0.8f, 0}, {halfWidth + 0.8f, 0.6f, halfDepth + 0.8f}, {0.2f, 0.22f, 0.36f, 1}); // apron
    Box(list, {centre, ground - 0.1f, 0}, {halfWidth, 0.1f, halfDepth}, {0.78f, 0.76f, 0.7f, 1}); // canvas
    Box(list, {centre, ground + 10, halfDepth + 22}, {90, 14, 1}, {0.24f, 0.2f, 0.26f, 1});       // back wall
    // The boundaries, marked on the canvas.
    for (const float x : {left, right}) {
        // The strip rests on the canvas and rises 0.04 above it; level with the canvas, the two
        // faces would flicker against each other.
        Box(list, {x, ground + 0.02f, 0}, {0.06f, 0.02f, halfDepth}, {0.3f, 0.45f, 0.85f, 1});
    }
    const Color post{0.75f, 0.75f, 0.78f, 1};
    const Color rope{0.85f, 0.1f, 0.12f, 1};
    constexpr float PostHeight = 5.2f;
    for (const float x : {centre - halfWidth, centre + halfWidth}) {
        for (const float z : {-halfDepth, halfDepth}) {
            // Centred at half its height, so the post starts at the ground.
            Capsule(list, DrawMaterial::Lit, {x, ground + PostHeight / 2, z}, {}, 0.28f, PostHeight / 2, post);
        }
    }
    // Heights above the canvas; the highest rope, at 4.4, stays below the post's 5.2.
    for (const float height : {1.6f, 3.0f, 4.4f}) {
        const float y = ground + height;
        // The near side has posts but no ropes: they would cross the fighters the camera shows.
        Capsule(list, DrawMaterial::Lit, {centre, y, halfDepth}, AlongX, 0.09f, halfWidth, rope);
        for (const float x : {centre - halfWidth, centre + halfWidth}) {
            Capsule(list, DrawMaterial::Lit, {x, y, 0}, AlongZ, 0.09f, halfDepth, rope);
        }
    }
}

void MatchDrawing::AddFighter(DrawList& list, int player, float frameSeconds) {
    std::vector<ShownBone>& shown = _bones[static_cast<std::size_t>(player - 1)];
    // Emptied before the first return, so Bones does not go on giving last frame's bones for a
    // fighter who is gone or hidden.
    shown.clear();
    const ControlsScript* fighter = Korvo::GetControlsScript(player);
    const ControlsScript* opponent = Korvo::GetControlsScript(3 - player);
    if (fighter == nullptr || fighter->character == nullptr || !fighter->character->activeInHierarchy()) {
        return;
    }
    const ModelSkeleton* model = fighter->character->GetComponent<ModelSkeleton>();
    if (model == nullptr || model->skeleton == nullptr) {
        return;
    }
    const Skeleton& skeleton = *model->skeleton;
    const std::vector<BoneTransform> pose = AnimatedPose(*fighter, skeleton);
    // Bones are matched to the skeleton by index from here on, so a pose of another size is not
    // drawn. This also catches the empty pose of a fighter without an animator.
    if (pose.size() != skeleton.bones.size()) {
        return;
    }
    const Vector3 root = fighter->RootPosition().ToVector();
    const bool mirrored = fighter->myHitBoxesScript != nullptr && fighter->myHitBoxesScript->currentMirror;
    PlaceBones(pose, root, mirrored, shown);
    const HeadLook* look = fighter->myInfo != nullptr ? fighter->myInfo->headLook.get() : nullptr;
    // Done on the placed bones, before they get their shapes: the target is a world position on
    // the opponent, and the turn changes what is drawn and what Bones returns, not the fighter's
    // own pose.
    if (opponent != nullptr && look != nullptr && look->enabled && fighter->headLookOn &&
        opponent->myHitBoxesScript != nullptr) {
        const Vector3 target = opponent->myHitBoxesScript->GetPosition(look->target).ToVector();
        // The fight runs along x; a mirrored fighter looks towards -x.
        const Vector3 facing{mirrored ? -1.0f : 1.0f, 0, 0};
        _headLook[static_cast<std::size_t>(player - 1)].Apply(*look, skeleton, shown, facing, target, frameSeconds);
    }

    AddBoxer(list, skeleton, shown, ColoursOf(player));
    const float ground =
        Korvo::config->selectedStage != nullptr ? Korvo::config->selectedStage->_groundHeight.AsFloat() : 0;
    // A root below the ground counts as height 0. The shadow stays on the ground under a jump and
    // fades with height: at 4 it has 0.6 * 0.5 = 0.3, and from 6.8 up it holds at 0.6 * 0.15 =
    // 0.09.
    const float height = std::max(0.0f, root.y - ground);
    list.shadows.push_back({{root.x, ground, root.z}, 2.4f, 0.6f * std::clamp(1 - height / 8, 0.15f, 1.0f)});
}

// Gives each bone a shape chosen by its name; hands are tested first, then feet, then the clothed
// parts. Extra entries in the longer of the two lists are ignored.
void MatchDrawing::AddBoxer(DrawList& list, const Skeleton& skeleton, const std::vector<ShownBone>& shown,
                            const Colours& colours) {
    for (std::size_t i = 0; i < shown.size() && i < skeleton.bones.size(); ++i) {
        const Bone& bone = skeleton.bones[i];
        const ShownBone& at = shown[i];
        const float length = bone.length.AsFloat();
        // A bone with no radius of its own would vanish, so 0.05 is the least.
        const float radius = std::max(bone.radius.AsFloat(), 0.05f);
        // A bone starts at its position and runs along its own y, while shapes are placed by their
        // centre, hence half the length.
        const Vector3 middle = at.position + Rotate(at.rotation, {0, length / 2, 0});
        const std::string_view name = bone.name;
        if (Named(name, "hand")) {
            // The glove: a fist larger than the hand, and its cuff.
            Capsule(list, DrawMaterial::Lit, middle, at.rotation, std::max(radius, 0.42f), length * 0.15f,
                    colours.main);
            // The cuff sits at the start of the hand bone and is sized from the hand's own radius,
            // not from the enlarged glove.
            Capsule(list, DrawMaterial::Lit, at.position, at.rotation, radius + 0.06f, 0.08f, colours.trim);
        } else if (Named(name, "foot")) {
            // A short foot still gets a boot: a length of 0.2 would give a half length of 0.1,
            // raised to 0.18.
            Box(list, middle, {0.26f, std::max(length / 2, 0.18f), 0.2f}, colours.trim, at.rotation);
        } else {
            const bool dressed =
                Named(name, "hips") || Named(name, "thigh") || Named(name, "abdomen") || Named(name, "chest");
            // Trunks take the full main colour and the vest a darker shade, so the two can be told
            // apart; a bone with none of these names is bare skin.
            const Color colour = !dressed                                      ? colours.skin
                                 : Named(name, "hips") || Named(name, "thigh") ? colours.main
                                                                               : Scaled(colours.main, 0.8f);
            Capsule(list, DrawMaterial::Lit, middle, at.rotation, radius, length / 2, colour);
        }
    }
}

void MatchDrawing::AddEffects(DrawList& list) const {
    const std::int64_t frame = Korvo::currentFrame;
    for (const InstantiatedSceneObject& record : Korvo::instantiatedObjects) {
        const SceneObject* object = record.sceneObject.Get();
        // Skips records whose object is gone or inactive, or whose lifetime does not cover this
        // frame.
        if (object == nullptr || !object->activeInHierarchy() || !record.IsAliveAt(frame)) {
            continue;
        }
        const Vector3 at = WorldPosition(*object);
        if (object->GetComponent<ProjectileMoveScript>() != nullptr) {
            // A pale core inside a wider blue glow. The loop moves on afterwards, so a projectile
            // does not fade with age like a spark.
            Capsule(list, DrawMaterial::Glow, at, {}, 0.7f, 0, {0.35f, 0.7f, 1, 1});
            Capsule(list, DrawMaterial::Glow, at, {}, 0.35f, 0, {0.9f, 0.95f, 1, 1});
            continue;
        }
        // A spark bursts and fades over its lifetime; one without an end glows steadily.
        float age = 0.3f;
        // Age is the share of the lifetime gone by. The test for a later end also keeps the
        // division from being by zero. Created at frame 100 and ending at 120, a spark at frame
        // 105 has age 0.25, so alpha 0.75, an outer radius of 0.475 and an inner one of 0.275.
        if (record.destructionFrame && *record.destructionFrame > record.creationFrame) {
            age = static_cast<float>(frame - record.creationFrame) /
                  static_cast<float>(*record.destructionFrame - record.creationFrame);
        }
        // Holds the alpha below within 0..1.
        age = std::clamp(age, 0.0f, 1.0f);
        const float strength = 1 - age;
        Capsule(list, DrawMaterial::Glow, at, {}, 0.25f + 0.9f * age, 0, {1, 0.55f, 0.15f, strength});
        Capsule(list, DrawMaterial::Glow, at, {}, 0.2f + 0.3f * age, 0, {1, 0.95f, 0.7f, strength});
    }
}

} // namespace Korvo3D
