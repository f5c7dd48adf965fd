#pragma once

#include "host/DrawList.h"
#include "host/sdl/SdlEventHandler.h"
#include "network/NetplayStatistics.h"

#include <optional>
#include <string>

namespace Korvo3D {

// The training overlay, on F1: each fighter's body regions, the hurt boxes of a hit while it is
// live and the block area while it is open, drawn over the fighters where the camera shows
// them, and a line per fighter with the move playing, its frame and its startup, active and
// recovery frames; in a network match, its statistics too. Developer drawing with Dear ImGui;
// it only reads the match.
class TrainingOverlay final : public SdlEventHandler {
public:
    void HandleEvent(const SDL_Event& event) override;
    bool visible() const { return _visible; }
    void SetVisible(bool on) { _visible = on; }

    // ImGui calls for this frame (inside the ImGui frame), for a picture of the ImGui display's
    // size seen by `camera`.
    void Draw(const DrawCamera& camera) const;

    // The line shown for a fighter: "P1 Ada Reyes: Jab frame 3 of 15 (startup 2, active 2,
    // recovery 11)", or the fighter's state between moves.
    static std::string MoveLine(int player);

    // A network match's statistics as of now, shown while the match is networked; none: a
    // match on this machine, with no network section.
    void SetNetplayStatistics(std::optional<NetplayStatistics> statistics) { _netplay = std::move(statistics); }
    const std::optional<NetplayStatistics>& netplayStatistics() const { return _netplay; }

private:
    bool _visible = false;
    std::optional<NetplayStatistics> _netplay;
};

} // namespace Korvo3D
