/*
 * Runs the network menu: its operations lead to the main menu, to hosting or to joining, and the
 * default version also fills a text with this device's address and the port. Showing it binds the
 * operations first, then opens the menu, and writes the text last.
 */
#include "screens/NetworkGameScreen.h"

#include "definitions/GlobalInfo.h"
#include "definitions/NetworkOptions.h"
#include "engine/core/Korvo.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>

namespace Korvo3D {

void NetworkGameScreen::OnShow() {
    BindNetworkScreenOperations(*this, {{"GoToMainMenu", [this] { GoToMainMenu(); }},
                                        {"GoToHostGameScreen", [this] { GoToHostGameScreen(); }},
                                        {"GoToJoinGameScreen", [this] { GoToJoinGameScreen(); }}});
}

void NetworkGameScreen::GoToMainMenu() {
    Korvo::StartMainMenuScreen();
}

void NetworkGameScreen::GoToHostGameScreen() {
    Korvo::StartHostGameScreen();
}

void NetworkGameScreen::GoToJoinGameScreen() {
    Korvo::StartJoinGameScreen();
}

std::string NetworkGameScreen::GetIp() {
    // The size passed on is one less than the buffer, so a name that fills it still ends in a
    // zero.
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) != 0) {
        return {};
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // A single socket type keeps getaddrinfo from listing the same address once per type; AF_INET
    // above is what makes the sockaddr_in cast below valid.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.data(), nullptr, &hints, &found) != 0) {
        return {};
    }
    std::string last;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        std::array<char, INET_ADDRSTRLEN> text{};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text.data(), text.size()) != nullptr) {
            last = text.data();
        }
    }
    freeaddrinfo(found);
    return last;
}

void DefaultNetworkScreen::OnShow() {
    DefaultNetworkScreenOf::OnShow();
    // When the lookup fails the address is empty, so the first line reads just "IP: " and the port
    // still follows.
    SetNetworkScreenText(*this, myInfoText,
                         "IP: " + GetIp() + "\nPort: " + std::to_string(Korvo::config->networkOptions->port));
}

} // namespace Korvo3D
