#pragma once

// The real hub with a roster of five fighters, menu input on Button1 (confirm) and Button2
// (cancel), and a screen of the test's kind made current as the frame loop steps it.

#include "definitions/StageOptions.h"
#include "definitions/StoryMode.h"
#include "engine/core/MultiplayerAPI.h"
#include "input/KorvoController.h"
#include "support/HubWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace Korvo3D::testing {

// A session service that reports a connection of the chosen side.
class ConnectedSession final : public MultiplayerAPI {
public:
    NetworkState state = NetworkState::Client;
    int Connections() const override { return 1; }
    float SendRate() const override { return 0; }
    void SetSendRate(float) override {}
    void DisconnectFromMatch() override {}
    void DestroyMatch() override {}
    NetworkState GetConnectionState() const override { return state; }
    int GetLastPing() const override { return 0; }
    bool SendNetworkMessage(Bytes) override { return true; }
};

class SelectionWorld : public ::testing::Test {
protected:
    SelectionWorld() {
        const std::array<const char*, 3> more{"Cid", "Dee", "Eve"};
        for (std::size_t i = 0; i < more.size(); ++i) {
            extra[i].characterName = more[i];
        }
        world.config->characters = {&world.ann, &world.bob, &extra[0], &extra[1], &extra[2]};
        world.config->storyMode = std::make_shared<StoryMode>();
        world.config->storyMode->selectableCharactersInVersusMode = {0, 1, 2, 3, 4};
        world.config->storyMode->selectableCharactersInStoryMode = {0, 1};
        world.config->inputOptions->confirmButton = ButtonPress::Button1;
        world.config->inputOptions->cancelButton = ButtonPress::Button2;
        world.config->player1_Inputs = PlayerInputs("P1", 2);
        world.config->player2_Inputs = PlayerInputs("P2", 2);
        world.UsePlainScreens();
        world.CreateHub();
        Korvo::SetCPU(1, false);
        Korvo::SetCPU(2, false);
        Korvo::gameMode = GameMode::VersusMode;
    }

    // Shows a screen of the kind as the current one.
    template <class Screen> Screen& Show(const std::function<void(Screen&)>& setUp = nullptr) {
        auto& screen = world.scene.Create("Screen").AddComponent<Screen>();
        // Where it leads is current at the next step.
        screen.hasFadeOut = false;
        if (setUp) {
            setUp(screen);
        }
        Korvo::currentScreen = &screen;
        screen.OnShow();
        return screen;
    }

    // A player's menu control ("Horizontal", "Button1") held for one step, then let go.
    void Tap(int player, const std::string& control, float axis = 0) {
        const std::string binding = "P" + std::to_string(player) + control;
        if (axis != 0) {
            world.device.Axis(binding, axis);
        } else {
            world.device.Press(binding);
        }
        world.Step();
        world.device.Clear();
        world.Step();
    }
    void Confirm(int player) { Tap(player, "Button1"); }
    void Cancel(int player) { Tap(player, "Button2"); }
    void Right(int player) { Tap(player, "Horizontal", 1); }
    void Left(int player) { Tap(player, "Horizontal", -1); }

    // The screen has led to the role's screen (its plain screen is current).
    static bool Started(const std::string& role) { return HubWorld::CurrentScreenName() == role; }
    // The screen shown is still current: it has led nowhere.
    static bool StayedOn() { return HubWorld::CurrentScreenName() == "Screen"; }

    // Connects this device as the session's server (player 1) or client (player 2).
    void Connect(int localPlayer) {
        auto& session = world.hub->sceneObject().AddComponent<ConnectedSession>();
        session.state = localPlayer == 1 ? NetworkState::Server : NetworkState::Client;
        auto& local = world.hub->sceneObject().AddComponent<KorvoController>();
        auto& remote = world.hub->sceneObject().AddComponent<KorvoController>();
        Korvo::lanMultiplayerAPI = &session;
        Korvo::localPlayerController = &local;
        Korvo::remotePlayerController = &remote;
        Korvo::isNetworkAddonInstalled = true;
    }

    HubWorld world;
    std::array<CharacterInfo, 3> extra;
};

} // namespace Korvo3D::testing
