#include "app/GameSession.h"

#include "definitions/CharacterInfo.h"
#include "definitions/ContentMessage.h"
#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "definitions/NetworkOptions.h"
#include "definitions/StageOptions.h"
#include "engine/core/Korvo.h"
#include "engine/core/KorvoScreen.h"
#include "host/ResourceRegistry.h"
#include "host/SceneTemplate.h"
#include "screens/CharacterSelectionScreen.h"
#include "screens/ConnectionLostScreen.h"
#include "screens/HostGameScreen.h"
#include "screens/JoinGameScreen.h"
#include "screens/KorvoScreenExtensions.h"
#include "screens/LoadingBattleScreen.h"
#include "screens/NetworkGameScreen.h"
#include "screens/StageSelectionScreen.h"
#include "ui/UiScreenFile.h"
#include "ui/UiTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Korvo3D {
namespace {

using Role = Korvo::ScreenRole;

// The pack's screen file of the role, with the screen class it names and the fields it gives.
template <class Screen> void RegisterPackScreen(const ResourceRef& path, Screen screen) {
    ContentReport report;
    const UiScreenFile file =
        LoadScreenFile(std::string(KORVO_SOURCE_DIR "/content/") + path.path + ".json", path.path, report);
    ASSERT_TRUE(file.root) << (report.errors.empty() ? "" : report.errors.front().ToString());
    auto made = std::make_shared<SceneTemplate>();
    made->name = path.path;
    made->AddComponent(file.MakeTree());
    made->AddComponent(std::move(screen));
    ResourceRegistry::Current()->Register<SceneTemplate>(path.path, made);
}

template <class Screen> void RegisterScreen(const ResourceRef& path, Screen screen) {
    auto made = std::make_shared<SceneTemplate>();
    made->name = path.path;
    made->AddComponent(std::move(screen));
    ResourceRegistry::Current()->Register<SceneTemplate>(path.path, made);
}

void RegisterNetworkScreens(const GameGUI& gui) {
    DefaultNetworkScreen network;
    network.myInfoText = "myInfo";
    RegisterPackScreen(gui.networkGameScreen, network);
    DefaultHostGameScreen host;
    host.connectionStatus = "status";
    RegisterPackScreen(gui.hostGameScreen, host);
    DefaultJoinGameScreen join;
    join.connectionStatus = "status";
    join.addressField = "address";
    RegisterPackScreen(gui.joinGameScreen, join);
    RegisterPackScreen(gui.connectionLostScreen, DefaultConnectionLostScreen());
}

// The selection screens' and the loading screen's classes for the pack's plain screens, going
// on as a default screen does: the character selection once both boxers are picked (on the
// frame the last pick is applied, the same on both devices), the loading screen to the battle
// as it opens.
class PickingCharacterSelectionScreen : public CharacterSelectionScreen {
public:
    void SelectOption(int option, int player) override {
        CharacterSelectionScreen::SelectOption(option, player);
        if (HasFighter(1) && HasFighter(2) && !closing) {
            GoToNextScreen();
        }
    }
};

class StartingLoadingBattleScreen : public LoadingBattleScreen {
public:
    void OnShow() override { StartBattle(); }
};

void RegisterMatchScreens(const GameGUI& gui) {
    RegisterScreen(gui.characterSelectionScreen, PickingCharacterSelectionScreen());
    RegisterScreen(gui.stageSelectionScreen, StageSelectionScreen());
    RegisterScreen(gui.loadingBattleScreen, StartingLoadingBattleScreen());
}

// A game session on the default pack with the network screens of its files; the local network
// is the loopback.
std::unique_ptr<GameSession> Start(std::int64_t joinTimeoutMs = 3000, int discoveryPort = 0) {
    GameSessionOptions options;
    options.contentDirectory = KORVO_SOURCE_DIR "/content";
    options.lan.broadcastAddress = "127.0.0.1";
    options.lan.discoveryPort = discoveryPort;
    options.lan.joinTimeoutMs = joinTimeoutMs;
    auto made = GameSession::Create(std::move(options));
    EXPECT_TRUE(made.session) << (made.errors.empty() ? "" : made.errors.front());
    if (made.session) {
        RegisterNetworkScreens(*made.session->config().gameGUI);
    }
    return std::move(made.session);
}

// Steps (a millisecond of real time apart, so the network moves) until the condition holds;
// false after ten seconds.
bool StepUntil(GameSession& session, const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until || !session.Step()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool StepUntilRole(GameSession& session, Role role) {
    return StepUntil(session, [role] { return Korvo::currentScreenRole == role; });
}

UiNode* Node(std::string_view name) {
    UiTree* tree = KorvoScreenExtensions::GetTree(*Korvo::currentScreen);
    return tree != nullptr ? tree->root().Resolve(name) : nullptr;
}

std::string Text(std::string_view name) {
    UiNode* node = Node(name);
    return node != nullptr && node->text ? node->text->text : "(no text " + std::string(name) + ")";
}

// Clicks the operation as a button of the current screen would.
void Click(std::string_view operation) {
    UiTree* tree = KorvoScreenExtensions::GetTree(*Korvo::currentScreen);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->Invoke(operation, tree->root())) << operation << " is not bound";
}

void TypeAddress(const std::string& address) {
    UiNode* field = Node("address");
    ASSERT_TRUE(field != nullptr && field->textField);
    field->textField->text = address;
}

TEST(NetworkScreensTest, TheNetworkMenuShowsTheAddressAndPortAndLeadsToHostingAndJoining) {
    auto session = Start();
    ASSERT_TRUE(session);
    session->config().networkOptions->port = 4242;
    Korvo::StartNetworkGameScreen();
    ASSERT_TRUE(StepUntilRole(*session, Role::NetworkGameScreen));
    auto* menu = dynamic_cast<NetworkGameScreen*>(Korvo::currentScreen);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Text("myInfo"), "IP: " + menu->GetIp() + "\nPort: 4242");
    Click("GoToHostGameScreen");
    ASSERT_TRUE(StepUntilRole(*session, Role::HostGameScreen));
    // Leaving the host screen ends the hosted match, so that it can be hosted again.
    session->config().networkOptions->port = 0;
    for (int time = 0; time < 2; ++time) {
        Click("StartHostGame");
        EXPECT_NE(session->lan().hostPort(), 0) << "hosting " << time + 1;
        Click("GoToNetworkGameScreen");
        ASSERT_TRUE(StepUntilRole(*session, Role::NetworkGameScreen));
        EXPECT_EQ(session->lan().hostPort(), 0);
        if (time == 0) {
            Click("GoToHostGameScreen");
            ASSERT_TRUE(StepUntilRole(*session, Role::HostGameScreen));
        }
    }
    Click("GoToJoinGameScreen");
    EXPECT_TRUE(StepUntilRole(*session, Role::JoinGameScreen));
}

TEST(NetworkScreensTest, AJoinToAHostThatIsNotThereLeadsToTheConnectionLostScreen) {
    auto session = Start(300);
    ASSERT_TRUE(session);
    // A port of the loopback that nothing listens at.
    session->config().networkOptions->port = 9;
    Korvo::StartJoinGameScreen();
    ASSERT_TRUE(StepUntilRole(*session, Role::JoinGameScreen));
    TypeAddress("127.0.0.1");
    Click("JoinGame");
    ASSERT_TRUE(StepUntilRole(*session, Role::ConnectionLostScreen));
    EXPECT_EQ(Text("message"), "The connection to the other player was lost.");
    EXPECT_FALSE(Korvo::isConnected());
    // The way back from there.
    Click("GoToNetworkGameScreen");
    EXPECT_TRUE(StepUntilRole(*session, Role::NetworkGameScreen));
}

TEST(NetworkScreensTest, ASearchThatHearsNoMatchSaysSoThenLeadsToTheConnectionLostScreen) {
    auto session = Start();
    ASSERT_TRUE(session);
    session->config().networkOptions->lanDiscoverySearchInterval = 0.05f;
    session->config().networkOptions->lanDiscoverySearchTimeout = 0.2f;
    Korvo::StartJoinGameScreen();
    ASSERT_TRUE(StepUntilRole(*session, Role::JoinGameScreen));
    Click("JoinFirstLanGame");
    EXPECT_EQ(Text("status"), "Searching LAN Games...");
    // A search that hears nothing fails its discovery: the connection-lost screen.
    EXPECT_TRUE(StepUntilRole(*session, Role::ConnectionLostScreen));
}

TEST(NetworkScreensTest, ASearchJoinsTheMatchItHearsAnnouncedAtTheGamesPort) {
    // The client searches first, at a port the system picks; the host announces there.
    std::promise<std::uint16_t> searchPort, hostPort;
    std::shared_future<std::uint16_t> searchAt = searchPort.get_future().share();
    std::shared_future<std::uint16_t> hostAt = hostPort.get_future().share();
    std::atomic<bool> hostSelecting = false, clientSelecting = false;
    std::thread hostThread([&] {
        auto session = Start(3000, searchAt.get());
        std::uint16_t port = 0;
        if (session) {
            session->config().networkOptions->port = 0;
            Korvo::StartHostGameScreen();
            if (StepUntilRole(*session, Role::HostGameScreen)) {
                Click("StartHostGame");
                port = session->lan().hostPort();
            }
        }
        hostPort.set_value(port);
        if (port != 0) {
            hostSelecting = StepUntilRole(*session, Role::CharacterSelectionScreen) && Korvo::GetLocalPlayer() == 1;
            StepUntil(*session, [&] { return clientSelecting.load(); });
        }
    });
    std::thread clientThread([&] {
        auto session = Start();
        std::uint16_t port = 0;
        if (session) {
            session->config().networkOptions->lanDiscoverySearchInterval = 0.05f;
            Korvo::StartJoinGameScreen();
            if (StepUntilRole(*session, Role::JoinGameScreen)) {
                Click("JoinFirstLanGame");
                EXPECT_EQ(Text("status"), "Searching LAN Games...");
                port = session->lan().searchPort();
            }
        }
        searchPort.set_value(port);
        if (port != 0) {
            // A match heard is joined at the game's port, whatever port it announced.
            session->config().networkOptions->port = hostAt.get();
            clientSelecting = StepUntilRole(*session, Role::CharacterSelectionScreen) && Korvo::GetLocalPlayer() == 2;
            StepUntil(*session, [&] { return hostSelecting.load(); });
        }
    });
    hostThread.join();
    clientThread.join();
    EXPECT_TRUE(hostSelecting);
    EXPECT_TRUE(clientSelecting);
}

// What the two devices do once both are at the character selection.
enum class Then { LoseThePeer, EnterTheBattle };

// One device of a two-device test, on its own thread (the hub is per thread).
struct Device {
    bool host = false;
    std::unique_ptr<GameSession> session;
    std::string hostStatus;
    int localPlayer = 0;
    bool reachedSelection = false;
    bool reachedConnectionLost = false;
    // The boxers of both sides and the stage the battle was built with.
    std::vector<std::string> battle;
    // The host's pick for player 1 and the client's for player 2, as this device lists them.
    std::vector<std::string> picks;
};

// The host stops answering for longer than the client waits: both end at the connection-lost
// screen.
void LoseThePeer(Device& device, std::shared_future<void> bothSelecting) {
    GameSession& session = *device.session;
    session.lan().peer()->timeoutMs = 500;
    bothSelecting.wait();
    if (device.host) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    device.reachedConnectionLost = StepUntilRole(session, Role::ConnectionLostScreen) && !Korvo::isConnected();
}

// Each device picks its own boxer (the host the stage); both go on to the battle.
void PickAndEnterTheBattle(Device& device) {
    GameSession& session = *device.session;
    auto* selection = dynamic_cast<CharacterSelectionScreen*>(Korvo::currentScreen);
    ASSERT_NE(selection, nullptr);
    ASSERT_GE(selection->selectableCharacters.size(), 3u);
    device.picks = {selection->selectableCharacters[0]->characterName,
                    selection->selectableCharacters[2]->characterName};
    selection->TrySelectCharacter(device.host ? 0 : 2);
    ASSERT_TRUE(StepUntilRole(session, Role::StageSelectionScreen));
    if (device.host) {
        auto* stages = dynamic_cast<StageSelectionScreen*>(Korvo::currentScreen);
        ASSERT_NE(stages, nullptr);
        stages->TrySelectStage(0);
    }
    ASSERT_TRUE(StepUntil(session, [] { return Korvo::battleGUI != nullptr && Korvo::p2ControlsScript != nullptr; }));
    device.battle = {Korvo::GetPlayer1()->characterName, Korvo::GetPlayer2()->characterName,
                     Korvo::config->selectedStage->stageName};
}

void PlayOnTwoDevices(Device& device, Then then, std::promise<std::uint16_t>* portOut,
                      std::shared_future<std::uint16_t> portIn, std::promise<void>* selecting,
                      std::shared_future<void> bothSelecting) {
    device.session = Start();
    if (!device.session) {
        return;
    }
    GameSession& session = *device.session;
    RegisterMatchScreens(*session.config().gameGUI);
    if (device.host) {
        session.config().networkOptions->port = 0;
        Korvo::StartHostGameScreen();
        if (!StepUntilRole(session, Role::HostGameScreen)) {
            portOut->set_value(0);
            return;
        }
        Click("StartHostGame");
        device.hostStatus = Text("status");
        portOut->set_value(session.lan().hostPort());
    } else {
        session.config().networkOptions->port = portIn.get();
        Korvo::StartJoinGameScreen();
        if (!StepUntilRole(session, Role::JoinGameScreen)) {
            return;
        }
        TypeAddress("127.0.0.1");
        Click("JoinGame");
    }
    device.reachedSelection = StepUntilRole(session, Role::CharacterSelectionScreen) && Korvo::isConnected() &&
                              Korvo::gameMode == GameMode::NetworkGame;
    device.localPlayer = Korvo::GetLocalPlayer();
    selecting->set_value();
    if (device.reachedSelection) {
        if (then == Then::LoseThePeer) {
            LoseThePeer(device, bothSelecting);
        } else {
            PickAndEnterTheBattle(device);
        }
    }
    device.session.reset();
}

// The host and the client, each on its thread, host and join by address over the loopback.
void PlayOnTwoDevices(Device& host, Device& client, Then then) {
    host.host = true;
    std::promise<std::uint16_t> port;
    std::shared_future<std::uint16_t> portFuture = port.get_future().share();
    std::promise<void> hostSelecting, clientSelecting, both;
    std::shared_future<void> hostReady = hostSelecting.get_future().share();
    std::shared_future<void> clientReady = clientSelecting.get_future().share();
    std::shared_future<void> bothFuture = both.get_future().share();
    std::thread hostThread([&] { PlayOnTwoDevices(host, then, &port, portFuture, &hostSelecting, bothFuture); });
    std::thread clientThread(
        [&] { PlayOnTwoDevices(client, then, nullptr, portFuture, &clientSelecting, bothFuture); });
    hostReady.wait();
    clientReady.wait();
    both.set_value();
    hostThread.join();
    clientThread.join();
    EXPECT_EQ(host.hostStatus, "Waiting for players...");
    EXPECT_TRUE(host.reachedSelection);
    EXPECT_TRUE(client.reachedSelection);
    EXPECT_EQ(host.localPlayer, 1);
    EXPECT_EQ(client.localPlayer, 2);
}

TEST(NetworkScreensTest, HostAndJoinByAddressBringBothDevicesToTheSelectionAndALostPeerToConnectionLost) {
    Device host, client;
    PlayOnTwoDevices(host, client, Then::LoseThePeer);
    EXPECT_TRUE(host.reachedConnectionLost);
    EXPECT_TRUE(client.reachedConnectionLost);
}

TEST(NetworkScreensTest, EachDevicesPickTravelsToTheOtherAndBothBuildTheSameBattle) {
    Device host, client;
    PlayOnTwoDevices(host, client, Then::EnterTheBattle);
    ASSERT_EQ(host.battle.size(), 3u);
    EXPECT_EQ(host.battle, client.battle);
    // The host picked for player 1, the client for player 2.
    EXPECT_EQ(host.picks, client.picks);
    EXPECT_EQ(host.battle[0], host.picks.at(0));
    EXPECT_EQ(host.battle[1], host.picks.at(1));
}

} // namespace
} // namespace Korvo3D
