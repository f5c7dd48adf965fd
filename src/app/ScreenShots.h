#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Korvo3D {

class WindowSession;

// Draws a window's game after every step and writes a PNG of each screen it comes to, once the
// screen's fade-in is over (or with the last frame before the next screen comes, when that is
// sooner): DIR/01-IntroScreen.png, DIR/02-MainMenuScreen.png, ... While it lives it takes the
// session's onScreenChanged and onStep.
class ScreenShots {
public:
    ScreenShots(WindowSession& window, std::filesystem::path directory);
    ~ScreenShots();
    ScreenShots(const ScreenShots&) = delete;
    ScreenShots& operator=(const ScreenShots&) = delete;

    // Told each file written, with its screen.
    std::function<void(const std::filesystem::path& file, const std::string& screen)> onWritten;

    // The screen still waiting for its picture gets the last frame drawn.
    void Finish();
    // Why a picture could not be written; empty while all were.
    const std::string& error() const { return _error; }
    const std::vector<std::filesystem::path>& written() const { return _written; }

private:
    void OnScreenChanged(const std::string& screen);
    void OnStep();

    WindowSession& _window;
    std::filesystem::path _directory;
    std::int64_t _settleSteps = 0;
    std::string _pending;
    std::int64_t _due = 0;
    std::vector<std::uint8_t> _pixels;
    int _width = 0;
    int _height = 0;
    std::vector<std::filesystem::path> _written;
    std::string _error;
};

} // namespace Korvo3D
