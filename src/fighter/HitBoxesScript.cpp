/*
 * Poses a fighter's body regions relative to its root and tests them in fixed point against hurt
 * boxes, block areas and the opponent's body. UpdateMap fills each region's mappedPosition first.
 * The attacker then places its hurt boxes or block area in the world from that pose, and the
 * defender's TestCollision adds its own root and compares shapes. A Hit contact leaves state 1 on
 * the struck region, where StruckRegion finds it until ResetHit or a later test clears it.
 * SaveState and LoadState carry pose, marks and placements through a rollback.
 */
#include "fighter/HitBoxesScript.h"

#include "definitions/GlobalInfo.h"
#include "definitions/Hit.h"
#include "definitions/InvincibleBodyParts.h"
#include "definitions/MoveInfo.h"
#include "engine/core/Korvo.h"
#include "fixedmath/FPRandom.h"
#include "fixedmath/FPRect.h"
#include "host/Log.h"
#include "host/SceneObject.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Korvo3D {

using FPLibrary::Fix64;
using FPLibrary::FPRect;
using FPLibrary::FPVector;

namespace {

// The left/right regions whose bones trade places when the model is mirrored.
constexpr std::array<std::pair<BodyPart, BodyPart>, 6> kMirroredPairs{{
    {BodyPart::leftUpperArm, BodyPart::rightUpperArm},
    {BodyPart::leftForearm, BodyPart::rightForearm},
    {BodyPart::leftHand, BodyPart::rightHand},
    {BodyPart::leftThigh, BodyPart::rightThigh},
    {BodyPart::leftCalf, BodyPart::rightCalf},
    {BodyPart::leftFoot, BodyPart::rightFoot},
}};

bool Detect3DHits() {
    return Korvo::config != nullptr && Korvo::config->detect3D_Hits;
}

// Fighting happens in the x-y plane unless the configuration asks for depth too.
FPVector InPlane(FPVector position, bool detect3D) {
    // With depth off, points at z 0 and z 5 count as level, so both sides of a comparison must
    // pass through here.
    if (!detect3D) {
        position.z = Fix64::Zero;
    }
    return position;
}

// Works on a copy, so the shared shape definition keeps its offset from the bone. RefreshPoints
// comes last, once x and y hold their final values.
FPRect PlacedAt(FPRect rect, const FPVector& position) {
    rect.x += position.x;
    rect.y += position.y;
    rect.RefreshPoints();
    return rect;
}

// Hits meet each visible region with a collider except throw colliders, body colliders included;
// throws meet throw colliders alone.
bool TakesPart(const HitBox& region, HitConfirmType type) {
    if (region.hide || region.collisionType == CollisionType::noCollider) {
        return false;
    }
    switch (type) {
    case HitConfirmType::Hit:
        return region.collisionType != CollisionType::throwCollider;
    case HitConfirmType::Throw:
        return region.collisionType == CollisionType::throwCollider;
    }
    return true;
}

// A region against a striking shape (a hurt box or a block area) at their world positions.
bool Touches(const BoxShape& region, const FPVector& regionPosition, const BoxShape& hurtBox,
             const FPVector& hurtBoxPosition, int mirror) {
    if (hurtBox.shape == HitBoxShape::rectangle) {
        FPRect hurtRect = hurtBox._rect;
        // A box with x 0.2 and width 1 covers 0.2 to 1.2 from the bone. Mirrored, x becomes -1.2
        // and it covers -1.2 to -0.2.
        if (mirror < 0) {
            // Mirrored about the bone, so a box reaching forward still reaches forward.
            hurtRect.x = -(hurtRect.x + hurtRect.width);
        }
        // Mirroring has to come before this step: once placed, x is a world coordinate and
        // negating it would flip the box about the world's origin.
        hurtRect = PlacedAt(hurtRect, hurtBoxPosition);
        if (region.shape == HitBoxShape::rectangle) {
            return hurtRect.Intersects(PlacedAt(region._rect, regionPosition));
        }
        return hurtRect.DistanceToPoint(regionPosition) <= region._radius;
    }
    if (region.shape == HitBoxShape::rectangle) {
        return PlacedAt(region._rect, regionPosition).DistanceToPoint(hurtBoxPosition) <= hurtBox._radius;
    }
    // Exact touching counts as contact: radii of 0.5 and 0.3 meet at a distance of 0.8 or less.
    return FPVector::Distance(hurtBoxPosition, regionPosition) <= hurtBox._radius + region._radius;
}

// The two overloads let the Collide template serve both kinds of placement. A null shape marks an
// empty slot, which Collide skips.
const BoxShape* ShapeOf(const HurtBoxState& placed) {
    return placed.hurtBox;
}
const BoxShape* ShapeOf(const BlockAreaState& placed) {
    return placed.blockArea;
}

// Regions in order, each against every placed shape in order; the first contact wins.
template <class Placed>
HitLocation Collide(const FPVector& rootPosition, std::span<const std::shared_ptr<HitBox>> regions,
                    std::span<const Placed> placedShapes, HitConfirmType type, int mirror) {
    const bool detect3D = Detect3DHits();
    for (const auto& region : regions) {
        if (region == nullptr || !TakesPart(*region, type)) {
            continue;
        }
        // Drops the mark of an earlier test before this region is tried again.
        region->state = 0;
        const FPVector regionPosition = InPlane(region->mappedPosition + rootPosition, detect3D);
        for (const Placed& placed : placedShapes) {
            const BoxShape* shape = ShapeOf(placed);
            if (shape == nullptr) {
                continue;
            }
            const FPVector shapePosition = InPlane(placed.position, detect3D);
            if (Touches(*region, regionPosition, *shape, shapePosition, mirror)) {
                // A throw reports its contact through the returned location alone.
                if (type == HitConfirmType::Hit) {
                    region->state = 1;
                }
                return HitLocation(shapePosition, regionPosition);
            }
        }
    }
    // Nothing touched. Regions skipped above, such as hidden ones, may still carry an old mark, so
    // this pass makes sure that a miss leaves no region marked.
    for (const auto& region : regions) {
        if (region != nullptr && region->state == 1) {
            region->state = 0;
        }
    }
    return {};
}

bool FollowsBounds(bool followXBounds, bool followYBounds) {
    return followXBounds || followYBounds;
}

// Tells UpdateRenderer whether some attack needs the model's bounds. Null moves, hits and hurt
// boxes are passed over, and the first match ends the search.
bool SomeHurtBoxFollowsBounds(std::span<MoveInfo* const> moves) {
    for (const MoveInfo* move : moves) {
        if (move == nullptr) {
            continue;
        }
        for (const auto& hit : move->hits) {
            if (hit != nullptr && std::any_of(hit->hurtBoxes.begin(), hit->hurtBoxes.end(), [](const auto& hurtBox) {
                    return hurtBox != nullptr && FollowsBounds(hurtBox->followXBounds, hurtBox->followYBounds);
                })) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

HitBoxesScript::RandomReseed::RandomReseed() {
    FPLibrary::FPRandom::Init();
}

// Copy construction seeds again instead of copying, since there is no data to copy. Copy
// assignment is defaulted and leaves the generator alone.
HitBoxesScript::RandomReseed::RandomReseed(const RandomReseed&) {
    FPLibrary::FPRandom::Init();
}

// Keeps plain pointers to both arguments, so they must outlive their use here. modelBones may be
// null; live posing and bone lookups then do nothing.
void HitBoxesScript::Start(HitBoxesFighter& fighter, BoneSource* modelBones) {
    controlsScript = &fighter;
    bones = modelBones;
    // Most methods dereference regions unchecked, UpdateRenderer just below among them, so null
    // entries go first. Regions added later must not be null either.
    std::erase_if(hitBoxes, [](const std::shared_ptr<HitBox>& region) { return region == nullptr; });
    UpdateRenderer();
    previewInvertRotation = false;
    previewMirror = false;
    rectangleHitBoxLocationTest = false;
}

// Keeps a view of the map list, not a copy. The definition must stay alive and unchanged while the
// clip plays and while a saved state still refers to it.
void HitBoxesScript::SetAnimationMap(const SerializedAnimationMap* map) {
    animationMaps = map != nullptr ? std::span<const std::shared_ptr<AnimationMap>>(map->animationMaps)
                                   : std::span<const std::shared_ptr<AnimationMap>>();
    bakeSpeed = map != nullptr && map->bakeSpeed;
}

void HitBoxesScript::UpdateMap(int frame) {
    if (controlsScript == nullptr) {
        return;
    }
    const bool useMaps = controlsScript->UsesAnimationMaps();
    // A character that uses baked maps does not fall back to live bones: without maps the regions
    // keep their last pose.
    if (animationMaps.empty() && useMaps) {
        Log::Warning("Animation '" + std::string(controlsScript->CurrentClipName()) + "' has no animation maps");
        return;
    }
    if (useMaps) {
        PoseFromMap(frame);
    } else {
        PoseFromBones();
    }
}

void HitBoxesScript::PoseFromMap(int frame) {
    const AnimationMap* chosen = nullptr;
    for (const auto& map : animationMaps) {
        if (map != nullptr && map->frame == frame) {
            chosen = map.get();
            break;
        }
    }
    if (chosen == nullptr || chosen->hitBoxMaps.empty()) {
        // Past the end of the bake (or a frame baked empty): hold the last pose.
        chosen = nullptr;
        for (const auto& map : animationMaps) {
            // Takes the highest frame number, and the later entry on a tie. With maps for frames 0
            // to 9, a request for frame 12 gets frame 9, and so does a request for a frame absent
            // from the middle.
            if (map != nullptr && (chosen == nullptr || map->frame >= chosen->frame)) {
                chosen = map.get();
            }
        }
        if (chosen == nullptr) {
            return;
        }
    }
    // Stored as baked; GetDeltaPosition applies the facing when it is read.
    deltaPosition = chosen->deltaDisplacement;
    for (const auto& hitBoxMap : chosen->hitBoxMaps) {
        if (hitBoxMap == nullptr) {
            continue;
        }
        FPVector position = hitBoxMap->mappedPosition;
        // Baked positions are relative to the root, so negating x mirrors about the root: 0.3 in
        // front becomes 0.3 behind.
        if (currentMirror) {
            position.x = -position.x;
        }
        for (const auto& region : hitBoxes) {
            // Several regions may share a body part and all of them get the position. Regions
            // without an entry in this frame keep their previous one.
            if (region->bodyPart == hitBoxMap->bodyPart) {
                region->mappedPosition = position;
            }
        }
    }
}

void HitBoxesScript::PoseFromBones() {
    if (bones == nullptr) {
        return;
    }
    const FPVector root = Root();
    for (const auto& region : hitBoxes) {
        // The root is subtracted because the tests add it back: a bone at x 5.3 with the root at 5
        // gives 0.3. A region whose bone is not found keeps its last position.
        if (const auto bone = bones->BoneWorldPosition(region->position)) {
            region->mappedPosition = FPVector::ToFPVector(*bone) - root;
        }
    }
}

// The result views placedHurtBoxes, so it holds only until the next placement, ClearAttackAreas or
// LoadState. The hurt-box list itself is viewed too and must outlive the test.
std::span<const HurtBoxState> HitBoxesScript::PlaceHurtBoxes(std::span<const std::shared_ptr<HurtBox>> hurtBoxes) {
    activeHurtBoxes = hurtBoxes;
    // Sized once per hit, and shrunk without giving the storage back.
    placedHurtBoxes.resize(hurtBoxes.size());
    for (std::size_t i = 0; i < hurtBoxes.size(); ++i) {
        const HurtBox* hurtBox = hurtBoxes[i].get();
        HurtBoxState& placed = placedHurtBoxes[i];
        // resize keeps entries of the previous hit, so each slot is reset first. A null hurt box
        // leaves an empty slot, which keeps the indices in step with the definitions.
        placed = HurtBoxState{};
        if (hurtBox != nullptr) {
            placed.hurtBox = hurtBox;
            // Reads the current pose and root, so both must be up to date for this frame before
            // placing.
            placed.position = GetPosition(hurtBox->bodyPart);
            if (FollowsBounds(hurtBox->followXBounds, hurtBox->followYBounds)) {
                placed.rendererBounds = GetBounds();
            }
        }
    }
    return placedHurtBoxes;
}

// Stores the address of the area, which must therefore live until ClearAttackAreas or the next
// placement.
const BlockAreaState& HitBoxesScript::PlaceBlockArea(const BlockArea& area) {
    blockableArea = {&area, GetPosition(area.bodyPart)};
    return blockableArea;
}

void HitBoxesScript::ClearAttackAreas() {
    activeHurtBoxes = {};
    placedHurtBoxes.clear();
    blockableArea = {};
}

HitLocation HitBoxesScript::TestCollision(std::span<const HurtBoxState> hurtBoxes, HitConfirmType type) {
    // Returns before Collide can clear the mark that GetStrokeHitBox reads. Throw tests are not
    // held back by isHit.
    if (type == HitConfirmType::Hit && isHit) {
        return {};
    }
    for (const auto& region : hitBoxes) {
        if (FollowsBounds(region->followXBounds, region->followYBounds)) {
            region->rendererBounds = GetBounds();
        }
    }
    // The facing passed is this fighter's own, the defender's, and it decides whether the
    // attacker's rectangles are mirrored.
    return TestCollision(Root(), hitBoxes, hurtBoxes, type, FacingMirror());
}

HitLocation HitBoxesScript::TestCollision(const BlockAreaState& area) {
    // Tested as a Hit, so throw colliders and hidden regions are left out, and a touched region is
    // marked with state 1 just as by a hurt box. isHit is not consulted here.
    return Collide(Root(), hitBoxes, std::span<const BlockAreaState>(&area, 1), HitConfirmType::Hit, FacingMirror());
}

// Treats each body collider as a circle of its _radius. The hide flag is not looked at, so bodies
// still collide while their regions are hidden from hits.
Fix64 HitBoxesScript::TestCollision(const FPVector& myRootPosition, const FPVector& opRootPosition,
                                    std::span<const std::shared_ptr<HitBox>> opHitBoxes) const {
    const bool detect3D = Detect3DHits();
    Fix64 total = Fix64::Zero;
    for (const auto& mine : hitBoxes) {
        if (mine->collisionType != CollisionType::bodyCollider) {
            continue;
        }
        const FPVector myPosition = InPlane(mine->mappedPosition + myRootPosition, detect3D);
        for (const auto& theirs : opHitBoxes) {
            if (theirs == nullptr || theirs->collisionType != CollisionType::bodyCollider) {
                continue;
            }
            const FPVector theirPosition = InPlane(theirs->mappedPosition + opRootPosition, detect3D);
            const Fix64 overlap = mine->_radius + theirs->_radius - FPVector::Distance(myPosition, theirPosition);
            // Radii of 0.5 and 0.4 with centres 0.7 apart overlap by 0.2. A negative value is a
            // gap; adding it would let a distant pair cancel a real overlap.
            if (overlap > Fix64::Zero) {
                total += overlap;
            }
        }
    }
    return total;
}

HitLocation HitBoxesScript::TestCollision(const FPVector& rootPosition,
                                          std::span<const std::shared_ptr<HitBox>> regions,
                                          std::span<const HurtBoxState> hurtBoxes, HitConfirmType type, int mirror) {
    return Collide(rootPosition, regions, hurtBoxes, type, mirror);
}

// With a fighter bound, the answer comes from the last pose plus the root, not from the live bone.
// The zero for an absent part is a world position, not an offset from the root.
FPVector HitBoxesScript::GetPosition(BodyPart bodyPart) const {
    const HitBox* region = FirstRegion(bodyPart);
    if (region == nullptr) {
        return FPVector::zero;
    }
    if (controlsScript != nullptr) {
        return region->mappedPosition + controlsScript->RootPosition();
    }
    const auto bone = bones != nullptr ? bones->BoneWorldPosition(region->position) : std::nullopt;
    return bone ? FPVector::ToFPVector(*bone) : FPVector::zero;
}

FPVector HitBoxesScript::GetDeltaPosition() const {
    if (controlsScript == nullptr) {
        return FPVector::zero;
    }
    if (!animationMaps.empty() && controlsScript->UsesAnimationMaps()) {
        // Facing 1 turns a baked forward step of 0.1 into -0.1, and facing -1 leaves it at 0.1.
        return deltaPosition * Fix64(-controlsScript->Mirror());
    }
    return FPVector::ToFPVector(controlsScript->AnimationDeltaPosition());
}

// Points into the region itself, so the value seen through it changes with SetTransform and
// InvertHitBoxes.
const ResourceRef* HitBoxesScript::GetTransform(BodyPart bodyPart) const {
    const HitBox* region = FirstRegion(bodyPart);
    return region != nullptr ? &region->position : nullptr;
}

void HitBoxesScript::SetTransform(BodyPart bodyPart, const ResourceRef& bone) {
    if (HitBox* region = FirstRegion(bodyPart)) {
        region->position = bone;
    }
}

// Results follow the order of hitBoxes, and a part listed twice adds its regions once. The regions
// are shared, not copied, so changes to them reach this fighter.
std::vector<std::shared_ptr<HitBox>> HitBoxesScript::GetHitBoxes(std::span<const BodyPart> bodyParts) const {
    std::vector<std::shared_ptr<HitBox>> found;
    for (const auto& region : hitBoxes) {
        if (std::find(bodyParts.begin(), bodyParts.end(), region->bodyPart) != bodyParts.end()) {
            found.push_back(region);
        }
    }
    return found;
}

HitBox* HitBoxesScript::GetStrokeHitBox() const {
    return isHit ? StruckRegion() : nullptr;
}

HitBox* HitBoxesScript::StruckRegion() const {
    const auto found = std::find_if(hitBoxes.begin(), hitBoxes.end(),
                                    [](const auto& region) { return region != nullptr && region->state == 1; });
    return found != hitBoxes.end() ? found->get() : nullptr;
}

bool HitBoxesScript::GetDefaultVisibility(BodyPart bodyPart) const {
    return std::any_of(hitBoxes.begin(), hitBoxes.end(), [bodyPart](const auto& region) {
        return region->bodyPart == bodyPart && region->defaultVisibility;
    });
}

// These are world positions, whereas PoseFromMap reads its maps as relative to the root.
std::vector<HitBoxMap> HitBoxesScript::GetAnimationMaps() const {
    std::vector<HitBoxMap> maps;
    if (bones == nullptr) {
        return maps;
    }
    for (const auto& region : hitBoxes) {
        if (const auto bone = bones->BoneWorldPosition(region->position)) {
            maps.push_back({region->bodyPart, FPVector::ToFPVector(*bone)});
        }
    }
    return maps;
}

Rect HitBoxesScript::GetBounds() const {
    return characterRenderer != nullptr ? characterRenderer->Bounds() : Rect{};
}

void HitBoxesScript::ShowBodyParts() {
    for (const auto& region : hitBoxes) {
        if (region != nullptr && region->bodyPart != BodyPart::none) {
            region->visibility = region->defaultVisibility;
        }
    }
}

// Hidden regions drop out of hit, throw and block-area tests through TakesPart. Visibility of the
// body part is a separate flag.
void HitBoxesScript::HideHitBoxes(bool hide) {
    for (const auto& region : hitBoxes) {
        region->hide = hide;
    }
}

void HitBoxesScript::HideHitBoxes(std::span<const BodyPart> bodyParts, bool hide) {
    for (const BodyPart bodyPart : bodyParts) {
        if (HitBox* region = FirstRegion(bodyPart)) {
            region->hide = hide;
        }
    }
}

void HitBoxesScript::InvertHitBoxes(bool mirror) {
    // The swap is its own inverse, so repeating it for an unchanged facing would put the bones
    // back on the wrong sides.
    if (currentMirror == mirror) {
        return;
    }
    currentMirror = mirror;
    for (const auto& [leftPart, rightPart] : kMirroredPairs) {
        for (const auto& left : hitBoxes) {
            if (left->bodyPart != leftPart) {
                continue;
            }
            for (const auto& right : hitBoxes) {
                if (right->bodyPart == rightPart) {
                    // Only the bones trade places; mappedPosition stays as it was until the next
                    // UpdateMap. The exchange relies on one region per side: with more, the bones
                    // would rotate among them and a second pass would not restore them.
                    std::swap(left->position, right->position);
                }
            }
        }
    }
}

// Flag and mark are cleared together, because GetStrokeHitBox needs both and a set isHit blocks
// further Hit tests.
void HitBoxesScript::ResetHit() {
    for (const auto& region : hitBoxes) {
        if (region->state == 1) {
            region->state = 0;
        }
    }
    isHit = false;
}

// The renderer is fetched only if a region or an attack's hurt box follows the bounds; otherwise
// the pointer keeps its value. Run it again after the regions or attack moves change.
void HitBoxesScript::UpdateRenderer() {
    const bool needed =
        std::any_of(hitBoxes.begin(), hitBoxes.end(),
                    [](const auto& region) { return FollowsBounds(region->followXBounds, region->followYBounds); }) ||
        (controlsScript != nullptr && SomeHurtBoxFollowsBounds(controlsScript->AttackMoves()));
    if (needed && bones != nullptr) {
        characterRenderer = bones->Renderer();
    }
}

std::optional<ResourceRef> HitBoxesScript::FindTransform(std::string_view name) const {
    if (bones == nullptr) {
        return std::nullopt;
    }
    // For an object named Hero, the name Hips tries mixamorig:Hips, then Hero:Hips, then plain
    // Hips.
    const std::string candidates[] = {"mixamorig:" + std::string(name), sceneObject().name() + ":" + std::string(name),
                                      std::string(name)};
    for (const std::string& candidate : candidates) {
        if (bones->HasBone(candidate)) {
            return ResourceRef{candidate};
        }
    }
    return std::nullopt;
}

// Definitions, maps and regions are saved as pointers or views, so they must outlive the state. A
// region's bone is not saved; LoadState derives the left and right swap from currentMirror.
void HitBoxesScript::SaveState(HitBoxesState& into) const {
    into.isHit = isHit;
    into.hitConfirmType = hitConfirmType;
    into.collisionBoxSize = collisionBoxSize;
    into.currentMirror = currentMirror;
    into.bakeSpeed = bakeSpeed;
    into.animationMaps = animationMaps;
    into.hitBoxes.resize(hitBoxes.size());
    for (std::size_t i = 0; i < hitBoxes.size(); ++i) {
        HitBox& region = *hitBoxes[i];
        // The values must keep the member order of HitBoxState.
        into.hitBoxes[i] = {&region,     region.rendererBounds, region.state,
                            region.hide, region.visibility,     region.mappedPosition};
    }
    into.activeHurtBoxList = activeHurtBoxes;
    into.activeHurtBoxes = placedHurtBoxes;
    into.blockableArea = blockableArea;
    into.deltaPosition = deltaPosition;
}

void HitBoxesScript::LoadState(const HitBoxesState& from) {
    // Checks the count only, and not at all in builds that define NDEBUG. The values below are
    // written through the saved region pointers, so a state from another fighter would change that
    // fighter's regions.
    assert(from.hitBoxes.size() == hitBoxes.size() && "the state was saved from another fighter");
    isHit = from.isHit;
    hitConfirmType = from.hitConfirmType;
    collisionBoxSize = from.collisionBoxSize;
    // Through InvertHitBoxes, so that the swapped left/right bones follow the restored facing.
    InvertHitBoxes(from.currentMirror);
    bakeSpeed = from.bakeSpeed;
    animationMaps = from.animationMaps;
    for (const HitBoxState& saved : from.hitBoxes) {
        HitBox& region = *saved.hitBox;
        region.rendererBounds = saved.rendererBounds;
        region.state = saved.state;
        region.hide = saved.hide;
        region.visibility = saved.visibility;
        // Restoring the pose itself lets collision tests run after a load without another
        // UpdateMap.
        region.mappedPosition = saved.mappedPosition;
    }
    activeHurtBoxes = from.activeHurtBoxList;
    placedHurtBoxes = from.activeHurtBoxes;
    blockableArea = from.blockableArea;
    deltaPosition = from.deltaPosition;
}

FPVector HitBoxesScript::Root() const {
    return controlsScript != nullptr ? controlsScript->RootPosition() : FPVector::zero;
}

// Without a fighter the facing is 1, which leaves rectangles unmirrored.
int HitBoxesScript::FacingMirror() const {
    return controlsScript != nullptr ? controlsScript->Mirror() : 1;
}

// List order decides between regions that share a body part. Callers must handle null, the answer
// for a part without a region.
HitBox* HitBoxesScript::FirstRegion(BodyPart bodyPart) const {
    const auto found = std::find_if(hitBoxes.begin(), hitBoxes.end(),
                                    [bodyPart](const auto& region) { return region->bodyPart == bodyPart; });
    return found != hitBoxes.end() ? found->get() : nullptr;
}

} // namespace Korvo3D
