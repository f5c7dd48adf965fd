#pragma once

// A stage: its scene, music, floor and walls.

#include "fixedmath/Fix64.h"
#include "host/ResourceRef.h"
#include "util/FieldList.h"

#include <string>

namespace Korvo3D {

// One stage. Stored in a file of its own in the content pack and referenced by id from the
// global configuration; copied like any cloneable record.
struct StageOptions {
    KORVO_FILE_RECORD;
    std::string stageName;
    std::string stageResourcePath;
    std::string musicResourcePath;
    ResourceRef screenshot;
    ResourceRef template_;
    ResourceRef music;
    float groundFriction = 100;
    FPLibrary::Fix64 _groundFriction = 100;
    float leftBoundary = -38;
    FPLibrary::Fix64 _leftBoundary = -38;
    float rightBoundary = 38;
    FPLibrary::Fix64 _rightBoundary = 38;
    FPLibrary::Fix64 _groundHeight = 0;

    StageOptions Clone() const;
};

KORVO_RECORD_TYPE(StageOptions);
KORVO_FIELDS(StageOptions) {
    KORVO_FIELD(stageName);
    KORVO_FIELD(stageResourcePath);
    KORVO_FIELD(musicResourcePath);
    KORVO_FIELD(screenshot);
    KORVO_FIELD_AS("template", template_);
    KORVO_FIELD(music);
    KORVO_FIELD(groundFriction);
    KORVO_FIELD(_groundFriction);
    KORVO_FIELD(leftBoundary);
    KORVO_FIELD(_leftBoundary);
    KORVO_FIELD(rightBoundary);
    KORVO_FIELD(_rightBoundary);
    KORVO_FIELD(_groundHeight);
}
KORVO_CLONEABLE(StageOptions)

} // namespace Korvo3D
