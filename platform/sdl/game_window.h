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

// The 16 colours of the EGA default palette as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> kEgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace chess::sdl
