#pragma once

#include "definitions/CharacterEnums.h"
#include "definitions/HitBox.h"
#include "definitions/MoveEnums.h"
#include "definitions/SerializedAnimationMap.h"
#include "fighter/HitBoxesFighter.h"
#include "fighter/HitBoxesState.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Rect.h"
#include "host/BoneSource.h"
#include "host/Component.h"
#include "host/ResourceRef.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Korvo3D {

// Where a hurt box met a body region: [0] the hurt box's position, [1] the region's, [2] halfway
// between them (where effects spawn). Empty when nothing touched. A value, so a test allocates
// nothing.
class HitLocation {
public:
    HitLocation() = default;
    HitLocation(const FPLibrary::FPVector& hurtBoxPosition, const FPLibrary::FPVector& hitBoxPosition)
        : _points{hurtBoxPosition, hitBoxPosition, (hurtBoxPosition + hitBoxPosition) / FPLibrary::Fix64(2)},
          _found(true) {}

    bool empty() const { return !_found; }
    explicit operator bool() const { return _found; }
    std::size_t size() const { return _found ? _points.size() : 0; }
    const FPLibrary::FPVector& operator[](std::size_t index) const {
        assert(index < size() && "no such point of the hit location");
        return _points[index];
    }

private:
    std::array<FPLibrary::FPVector, 3> _points{};
    bool _found = false;
};

// A fighter's body regions and the collision tests between them and the striking areas of
// moves, block areas and the opponent's body. Every frame the regions are posed relative to the
// fighter's root, from the clip's baked maps or from the live bones; the tests add the root and
// compare circles and rectangles in Fix64, so both peers of a match compute the same contacts.
class HitBoxesScript : public Component {
public:
    HitBoxesScript() = default;

    bool isHit = false; // struck; no further Hit-type test succeeds until ResetHit
    std::vector<std::shared_ptr<HitBox>> hitBoxes;
    // The hurt boxes of the hit under test, and where this fighter placed each of them (in the
    // same order). The definitions are shared by every fighter that plays the move; the places
    // are this fighter's own.
    std::span<const std::shared_ptr<HurtBox>> activeHurtBoxes;
    std::vector<HurtBoxState> placedHurtBoxes;
    BlockAreaState blockableArea; // of the current move, once open
    HitConfirmType hitConfirmType = HitConfirmType::Hit;
    FPLibrary::Fix64 collisionBoxSize;
    bool currentMirror = false; // regions mirrored (the fighter faces left)
    bool bakeSpeed = false;     // the playing clip's maps count frames at the move's speed
    std::span<const std::shared_ptr<AnimationMap>> animationMaps; // of the clip now playing
    HitBoxesFighter* controlsScript = nullptr;
    bool previewInvertRotation = false;
    bool previewMirror = false;
    bool rectangleHitBoxLocationTest = false;
    const ModelRenderer* characterRenderer = nullptr;
    FPLibrary::FPVector deltaPosition; // root movement of the current baked frame
    BoneSource* bones = nullptr;       // the live model, for live posing and bone lookups

    // Binds the fighter and its model.
    void Start(HitBoxesFighter& fighter, BoneSource* modelBones);

    // The maps of the clip that starts playing (none: no maps).
    void SetAnimationMap(const SerializedAnimationMap* map);

    // Poses the regions for a frame of the playing clip.
    void UpdateMap(int frame);

    // Places a hit's hurt boxes at this fighter's body parts for the test of this frame, and
    // makes them the hit under test. Called on the attacker.
    std::span<const HurtBoxState> PlaceHurtBoxes(std::span<const std::shared_ptr<HurtBox>> hurtBoxes);
    // Places the current move's block area at this fighter's body part.
    const BlockAreaState& PlaceBlockArea(const BlockArea& area);
    // No hit under test and no block area any more (the move ended).
    void ClearAttackAreas();

    // Does one of this fighter's regions receive one of the placed hurt boxes? Called on the
    // defender.
    HitLocation TestCollision(std::span<const HurtBoxState> hurtBoxes, HitConfirmType type);
    // Does the placed block area touch this fighter's regions?
    HitLocation TestCollision(const BlockAreaState& area);
    // How deep the two bodies overlap in total (each pair of body regions counts once).
    FPLibrary::Fix64 TestCollision(const FPLibrary::FPVector& myRootPosition, const FPLibrary::FPVector& opRootPosition,
                                   std::span<const std::shared_ptr<HitBox>> opHitBoxes) const;
    // The core test: regions posed relative to rootPosition against hurt boxes at their world
    // positions. Marks the struck region (state 1) for Hit; mirror < 0 mirrors hurt-box
    // rectangles about their bone.
    static HitLocation TestCollision(const FPLibrary::FPVector& rootPosition,
                                     std::span<const std::shared_ptr<HitBox>> regions,
                                     std::span<const HurtBoxState> hurtBoxes, HitConfirmType type, int mirror);

    // World position of the first region of that body part (zero when there is none).
    FPLibrary::FPVector GetPosition(BodyPart bodyPart) const;
    // Root movement of this frame, facing applied.
    FPLibrary::FPVector GetDeltaPosition() const;
    // The bone of the first region of that body part; none when there is none.
    const ResourceRef* GetTransform(BodyPart bodyPart) const;
    void SetTransform(BodyPart bodyPart, const ResourceRef& bone);
    std::vector<std::shared_ptr<HitBox>> GetHitBoxes(std::span<const BodyPart> bodyParts) const;
    // The region struck by the accepted hit; none unless struck.
    HitBox* GetStrokeHitBox() const;
    // The region the last successful hit test marked, before hit reception accepts the hit;
    // none for throws, which mark nothing.
    HitBox* StruckRegion() const;
    bool GetDefaultVisibility(BodyPart bodyPart) const;
    // Each region's body part and its bone's world position now (regions whose bone the model
    // lacks are left out).
    std::vector<HitBoxMap> GetAnimationMaps() const;
    // The model's rendered bounds; all zero without a renderer.
    Rect GetBounds() const;

    // Every region bound to a body part shows or hides that part by its default visibility.
    void ShowBodyParts();
    void HideHitBoxes(bool hide);
    // Hides or shows the first region of each listed body part (an invincibility window's).
    void HideHitBoxes(std::span<const BodyPart> bodyParts, bool hide);
    // Swaps the bones of the paired left and right regions when the facing changes.
    void InvertHitBoxes(bool mirror);
    void ResetHit();
    void UpdateRenderer();
    // The model's bone named "mixamorig:" + name, else object name + ":" + name, else name.
    std::optional<ResourceRef> FindTransform(std::string_view name) const;

    // Saves into a state, reusing its storage; loads a state saved from this same fighter.
    void SaveState(HitBoxesState& into) const;
    void LoadState(const HitBoxesState& from);

private:
    // Constructing a hit-box component (templates copy it too) re-seeds the shared simulation
    // generator, at the same point on both peers.
    struct RandomReseed {
        RandomReseed();
        RandomReseed(const RandomReseed&);
        RandomReseed& operator=(const RandomReseed&) = default;
    };
    [[no_unique_address]] RandomReseed _reseed;

    FPLibrary::FPVector Root() const;
    int FacingMirror() const;
    HitBox* FirstRegion(BodyPart bodyPart) const;
    void PoseFromMap(int frame);
    void PoseFromBones();
};

} // namespace Korvo3D
