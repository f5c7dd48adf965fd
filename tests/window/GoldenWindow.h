#pragma once

// The golden scripted match in a window without vsync, as the window's tests draw it.

#include "app/WindowMatch.h"
#include "support/GoldenMatch.h"

#include <memory>
#include <string>

namespace Korvo3D::testing {

inline std::unique_ptr<WindowMatch> OpenGoldenWindow(std::string& error) {
    WindowMatchOptions options;
    options.match = GoldenMatchOptions();
    options.window.vsync = false;
    auto opened = WindowMatch::Open(std::move(options));
    error = opened.errors.empty() ? "" : opened.errors.front();
    return std::move(opened.match);
}

} // namespace Korvo3D::testing
