// The desktop window: the 640x350 picture scaled into it, drawn in
// software through the window's own surface (no renderer, no GPU context:
// a few megabytes and a quick start). After a key only the parts of the
// picture that changed are scaled again and handed to the window system.
#pragma once

#include <SDL_video.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/viewport.h"

namespace chess::sdl {

class GameWindow {
public:
    // Opens the window with this title, sized to the largest whole-number
    // scale of the picture that fits the usable desktop. Video must be
    // started. Throws WindowError.
    explicit GameWindow(const std::string& title = {});
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Draws the whole picture into the window and shows it.
    void Present(const Screen::Picture& picture);
    // Draws what changed and shows it: only the changed areas, unless the
    // window's size or look changed since the last drawing (then the whole
    // picture). With whole_window, hands the whole window to the window
    // system (it was uncovered), else only what was drawn; nothing when
    // nothing changed.
    void PresentChanges(const Screen::Picture& picture, const Screen::Changes& changes,
                        bool whole_window);
    // Shows again what was drawn last (the window was uncovered).
    void Reshow();
    // The window areas the last present that drew anything handed to the
    // window system.
    const std::vector<SDL_Rect>& presented() const { return presented_; }

    // The title bar's text (UTF-8).
    void SetTitle(const std::string& title);

    // Once the window manager has framed the window: where window and frame
    // together are larger than the usable desktop, the window takes the
    // largest size that fits with its frame. Asked at every window event
    // until the frame is known, then never again.
    void FitFrame();

    void ToggleFullscreen();
    void ToggleLook();
    // After the window changed size the picture must be scaled again.
    void Invalidate() { scaled_ = false; }
    PixelLook look() const { return look_; }
    SDL_Window* sdl_window() const { return window_; }

private:
    SDL_Rect DesktopBounds() const;
    void SetMinimumSize();

    SDL_Window* window_ = nullptr;
    // The surface the whole picture was last scaled into, and its size: a
    // window surface SDL made anew holds nothing of the picture.
    SDL_Surface* surface_ = nullptr;
    int surface_w_ = 0;
    int surface_h_ = 0;
    std::vector<SDL_Rect> presented_;
    PixelLook look_ = PixelLook::Square;
    // The window's size before the last change of look, and the size that
    // change gave it: F12 twice gives the size back.
    struct Toggle {
        Shape from;
        Shape to;
    };
    std::optional<Toggle> toggled_;
    bool fullscreen_ = false;
    bool scaled_ = false;
    bool frame_fitted_ = false;
};

struct WindowError {
    std::string message;
};

}  // namespace chess::sdl
