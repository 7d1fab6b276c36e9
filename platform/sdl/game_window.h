// The desktop window: the 640x350 picture scaled into it, drawn in
// software through the window's own surface (no renderer, no GPU context:
// a few megabytes and a quick start).
#pragma once

#include <SDL_video.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/screen.h"
#include "platform/viewport.h"

namespace chess::sdl {

class GameWindow {
public:
    // Opens the window, sized to a whole-number scale of the picture that
    // fits the desktop. Video must be started. Throws WindowError.
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Draws the picture into the window and shows it.
    void Present(const Screen::Picture& picture);
    // Shows again what was drawn last (the window was uncovered).
    void Reshow();

    // The title bar's text (UTF-8).
    void SetTitle(const std::string& title);

    void ToggleFullscreen();
    void ToggleLook();
    // After the window changed size the picture must be scaled again.
    void Invalidate() { scaled_ = false; }
    bool scaled() const { return scaled_; }
    PixelLook look() const { return look_; }
    SDL_Window* sdl_window() const { return window_; }

private:
    SDL_Rect DesktopBounds() const;

    SDL_Window* window_ = nullptr;
    PixelLook look_ = PixelLook::Square;
    bool fullscreen_ = false;
    bool scaled_ = false;
};

struct WindowError {
    std::string message;
};

}  // namespace chess::sdl
