#pragma once

#include "definitions/CameraOptions.h"
#include "definitions/ComboOptions.h"
#include "definitions/GlobalInfo.h"
#include "definitions/InputOptions.h"
#include "definitions/KnockDownOptions.h"
#include "definitions/StageOptions.h"
#include "engine/core/Korvo.h"

#include <memory>

namespace Korvo3D {

// The configuration records a fighter's physics reads every frame. A configuration may lack
// some of them; the physics then runs on the default record (Initialize warns once) rather
// than meet a missing one mid-match.
struct PhysicsRecords {
    template <class T> static const T& Or(const std::shared_ptr<T>& record) {
        static const T fallback{};
        return record != nullptr ? *record : fallback;
    }

    static const GlobalInfo& Config() { return *Korvo::config; }
    static const StageOptions& Stage() { return Or(Config().selectedStage); }
    static const CameraOptions& Camera() { return Or(Config().cameraOptions); }
    static const ComboOptions& Combo() { return Or(Config().comboOptions); }
    static const InputOptions& Input() { return Or(Config().inputOptions); }
    static const BounceOptions& WallBounce() { return Or(Config().wallBounceOptions); }
    static const BounceOptions& GroundBounce() { return Or(Config().groundBounceOptions); }
    // One kind of knock-down, e.g. KnockDown(&KnockDownOptions::air).
    static const SubKnockdownOptions& KnockDown(std::shared_ptr<SubKnockdownOptions> KnockDownOptions::*kind) {
        return Or(Or(Config().knockDownOptions).*kind);
    }
    // Knocked-out plus stand-up time of one kind of knock-down.
    static FPLibrary::Fix64 KnockDownTime(std::shared_ptr<SubKnockdownOptions> KnockDownOptions::*kind) {
        const SubKnockdownOptions& options = KnockDown(kind);
        return options._knockedOutTime + options._standUpTime;
    }

    // Warns about each record the configuration lacks.
    static void WarnMissing();
};

} // namespace Korvo3D
