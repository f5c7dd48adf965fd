#pragma once

// The game of the default pack in a window without vsync, its input scripted (the session's own
// keyboard), as the window's screen tests play it.

#include "app/WindowSession.h"

#include <memory>
#include <string>

namespace Korvo3D::testing {

inline std::unique_ptr<WindowSession> OpenPackWindow(std::string& error) {
    WindowSessionOptions options;
    options.session.contentDirectory = KORVO_SOURCE_DIR "/content";
    options.scripted = true;
    options.window.vsync = false;
    auto opened = WindowSession::Open(std::move(options));
    error = opened.errors.empty() ? "" : opened.errors.front();
    return std::move(opened.session);
}

} // namespace Korvo3D::testing
