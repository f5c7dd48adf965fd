#pragma once

#include <filesystem>

namespace Korvo3D {

// Where the game keeps what it stores for the player (the preferences database):
// $XDG_DATA_HOME/korvo, else $HOME/.local/share/korvo. The program's --data-dir replaces it.
class DataDirectory {
public:
    // From the environment; empty when neither variable gives a usable directory.
    static std::filesystem::path Default();
    // The same rule on given values (null or empty: unset). A relative XDG_DATA_HOME is
    // ignored, as the XDG rules ask.
    static std::filesystem::path Resolve(const char* xdgDataHome, const char* home);
};

} // namespace Korvo3D
