#pragma once

namespace Korvo3D {

// Why a headless match stopped.
enum class HeadlessMatchEnd : int { Running = 0, Decided = 1, FrameCap = 2, ReplayEnded = 3, SyncTestFailed = 4 };

} // namespace Korvo3D
