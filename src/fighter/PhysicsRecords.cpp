/*
 * Logs a warning for each of the listed records that the configuration leaves null, so that a
 * fighter moving by default values can be traced to its cause. It repairs nothing: the fallback is
 * made by PhysicsRecords::Or at each read.
 */
#include "fighter/PhysicsRecords.h"

#include "host/Log.h"

#include <string>
#include <string_view>

namespace Korvo3D {

namespace {

template <class T> void WarnIfMissing(const std::shared_ptr<T>& record, std::string_view what) {
    if (record == nullptr) {
        Log::Warning("The configuration has no " + std::string(what) + "; the fighters move by the defaults.");
    }
}

} // namespace

void PhysicsRecords::WarnMissing() {
    // Config dereferences the global pointer unchecked, so a configuration must be in place before
    // this runs.
    const GlobalInfo& config = Config();
    WarnIfMissing(config.selectedStage, "selected stage");
    WarnIfMissing(config.cameraOptions, "camera options");
    WarnIfMissing(config.comboOptions, "combo options");
    WarnIfMissing(config.inputOptions, "input options");
    WarnIfMissing(config.wallBounceOptions, "wall bounce options");
    WarnIfMissing(config.groundBounceOptions, "ground bounce options");
    WarnIfMissing(config.knockDownOptions, "knock-down options");
    // The kinds are members of the knock-down record, so they can be tested only when it exists.
    if (config.knockDownOptions != nullptr) {
        const KnockDownOptions& knockDown = *config.knockDownOptions;
        WarnIfMissing(knockDown.air, "air knock-down options");
        WarnIfMissing(knockDown.high, "high knock-down options");
        WarnIfMissing(knockDown.highLow, "high-low knock-down options");
        WarnIfMissing(knockDown.sweep, "sweep knock-down options");
        WarnIfMissing(knockDown.wallbounce, "wall bounce knock-down options");
    }
}

} // namespace Korvo3D
