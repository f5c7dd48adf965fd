/*
 * Draws the fighters' collision shapes over the game, with a small text window on their moves.
 * Draw projects each sphere through the given camera onto ImGui's background list, then fills the
 * window from MoveLine and, when set, the network statistics. It reads the fighters through Korvo
 * and changes nothing in them. F1 switches all of it on and off.
 */
#include "app/TrainingOverlay.h"

#include "definitions/CharacterInfo.h"
#include "definitions/Hit.h"
#include "definitions/HitBox.h"
#include "definitions/MoveInfo.h"
#include "engine/core/Korvo.h"
#include "fighter/ControlsScript.h"
#include "fighter/HitBoxesScript.h"
#include "fighter/PlayingMove.h"
#include "host/DrawCamera.h"

#include <imgui.h>

#include <cmath>

namespace Korvo3D {

namespace {

// The outline of a sphere of the world on the picture: its centre, and its radius measured
// across the view.
void Sphere(ImDrawList& drawList, const DrawCamera& camera, const ImVec2& size, Vector3 centre, float radius,
            ImU32 colour, bool filled) {
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    const auto at = Project(camera, centre, width, height);
    // A point one radius to the camera's right, so that the distance between the two projected
    // points is the radius in pixels at that depth.
    const Vector3 right = RotateByCamera(camera.rotation, {radius, 0, 0});
    const auto edge = Project(camera, {centre.x + right.x, centre.y + right.y, centre.z + right.z}, width, height);
    // If either point cannot be projected, the sphere is left out.
    if (!at || !edge) {
        return;
    }
    const float r = std::hypot(edge->x - at->x, edge->y - at->y);
    if (filled) {
        drawList.AddCircleFilled({at->x, at->y}, r, colour, 20);
    }
    // The outline is made opaque whatever the fill's alpha, so the body regions, passed with alpha
    // 0, still show.
    drawList.AddCircle({at->x, at->y}, r, colour | IM_COL32(0, 0, 0, 255), 20, 1.5f);
}

} // namespace

void TrainingOverlay::HandleEvent(const SDL_Event& event) {
    // Key repeats are ignored, or holding F1 would make the overlay flicker.
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.sym == SDLK_F1) {
        _visible = !_visible;
    }
}

// Gives a line in every case, with "no fighter" or "no move" where a pointer is null, so the
// window keeps a row for each player.
std::string TrainingOverlay::MoveLine(int player) {
    const ControlsScript* fighter = Korvo::GetControlsScript(player);
    std::string line = "P" + std::to_string(player);
    if (fighter == nullptr || fighter->myInfo == nullptr) {
        return line + ": no fighter";
    }
    line += " " + fighter->myInfo->characterName + ": ";
    const PlayingMove* playing = fighter->GetCurrentMove();
    if (playing == nullptr || playing->move == nullptr) {
        return line + "no move";
    }
    const MoveInfo& move = *playing->move;
    return line + move.moveName + " frame " + std::to_string(playing->currentFrame) + " of " +
           std::to_string(move.totalFrames) + " (startup " + std::to_string(move.startUpFrames) + ", active " +
           std::to_string(move.activeFrames) + ", recovery " + std::to_string(move.recoveryFrames) + ")";
}

// Makes ImGui calls, so it belongs between ImGui's NewFrame and Render.
void TrainingOverlay::Draw(const DrawCamera& camera) const {
    if (!_visible) {
        return;
    }
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    // The background list lies behind all ImGui windows, so the shapes do not cover the text.
    ImDrawList& drawList = *ImGui::GetBackgroundDrawList();
    for (int player : {1, 2}) {
        const ControlsScript* fighter = Korvo::GetControlsScript(player);
        if (fighter == nullptr || fighter->myHitBoxesScript == nullptr) {
            continue;
        }
        const HitBoxesScript& boxes = *fighter->myHitBoxesScript;
        const Vector3 root = fighter->RootPosition().ToVector();
        for (const auto& region : boxes.hitBoxes) {
            const Vector3 at = region->mappedPosition.ToVector();
            // Region positions are relative to the fighter's root, which is added here; the hurt
            // boxes and the block area below are used as they are.
            Sphere(drawList, camera, size, {root.x + at.x, root.y + at.y, root.z + at.z}, region->_radius.AsFloat(),
                   IM_COL32(80, 230, 90, 0), false);
        }
        // What the hit detection tests this step: the hurt boxes and block area as placed.
        for (const HurtBoxState& placed : boxes.placedHurtBoxes) {
            if (placed.hurtBox != nullptr) {
                Sphere(drawList, camera, size, placed.position.ToVector(), placed.hurtBox->_radius.AsFloat(),
                       IM_COL32(240, 40, 40, 110), true);
            }
        }
        if (const BlockArea* area = boxes.blockableArea.blockArea) {
            Sphere(drawList, camera, size, boxes.blockableArea.position.ToVector(), area->_radius.AsFloat(),
                   IM_COL32(60, 120, 255, 80), true);
        }
    }
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGui::Begin("Training", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    ImGui::Text("frame %lld", static_cast<long long>(Korvo::currentFrame));
    for (int player : {1, 2}) {
        // Unformatted, so a percent sign in a character or move name is not read as a format.
        ImGui::TextUnformatted(MoveLine(player).c_str());
    }
    ImGui::TextUnformatted("green: body regions  red: live hurt boxes  blue: block area  (F1 hides)");
    if (_netplay) {
        ImGui::Separator();
        ImGui::TextUnformatted("network");
        for (const std::string& line : _netplay->Lines()) {
            ImGui::TextUnformatted(line.c_str());
        }
    }
    // Begin must be matched by End, even when the window is collapsed or clipped.
    ImGui::End();
}

} // namespace Korvo3D
