#include "platform/sdl/game_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/changed_areas.h"
#include "platform/palette.h"
#include "platform/scaler.h"
#include "platform/sdl/display_lost.h"
#include "platform/sdl/x11_errors.h"
#include "platform/sdl/x11_title.h"
#include "platform/window_size.h"

namespace chess::sdl {

namespace {

std::array<std::uint32_t, 16> MapPalette(const SDL_PixelFormat* format) {
    std::array<std::uint32_t, 16> mapped{};
    for (std::size_t i = 0; i < mapped.size(); ++i) {
        const std::uint32_t rgb = kEgaPaletteRgb[i];
        mapped[i] = SDL_MapRGB(format, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                               static_cast<Uint8>(rgb));
    }
    return mapped;
}

}  // namespace

GameWindow::GameWindow(const std::string& title) {
    const SDL_Rect desktop = DesktopBounds();
    const Shape size = OpeningWindowSize(desktop.w, desktop.h, look_);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.w, size.h, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        throw WindowError{std::string("chessboard: cannot open the window: ") + SDL_GetError()};
    }
    SetMinimumSize();
    QuitWhenDestroyed(window_);
    EndWhenXConnectionBreaks();
    // SDL's Wayland and KMSDRM drivers have no window surface of their own:
    // there SDL gives one only through a renderer of its choosing, decided at
    // the first request, and without one the window would stay black.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr &&
        (SDL_strcasecmp(driver, "wayland") == 0 || SDL_strcasecmp(driver, "KMSDRM") == 0)) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    }
    if (SDL_GetWindowSurface(window_) == nullptr) {
        std::string message = std::string("chessboard: cannot draw into the window: ") +
                              (SDL_GetError()[0] != '\0' ? SDL_GetError() : "no window surface");
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        throw WindowError{std::move(message)};
    }
}

GameWindow::~GameWindow() {
    if (window_ == nullptr) return;
    BeforeDestroyingWindow(window_);
    SDL_DestroyWindow(window_);
}

SDL_Rect GameWindow::DesktopBounds() const {
    const int display = window_ != nullptr ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
        return {0, 0, Screen::kWidth, Screen::kHeight};
    }
    return bounds;
}

// Below one window pixel a picture pixel, the text can no longer be read.
void GameWindow::SetMinimumSize() {
    const Shape shape = LookShape(look_);
    SDL_SetWindowMinimumSize(window_, shape.w, shape.h);
}

void GameWindow::Present(const Screen::Picture& picture) {
    presented_.clear();
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    const Rect rect = FitPicture(surface->w, surface->h, look_);
    const std::array<std::uint32_t, 16> palette = MapPalette(surface->format);
    const std::uint32_t border = palette[0];
    if (surface->format->BytesPerPixel == 4) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        ScalePicture(picture, palette, rect, border, static_cast<std::uint32_t*>(surface->pixels),
                     surface->w, surface->h, surface->pitch / 4);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    } else {
        // A window of another depth: scale at 32 bits, let SDL convert.
        SDL_Surface* staging =
            SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
        if (staging == nullptr) return;
        ScalePicture(picture, MapPalette(staging->format), rect, 0,
                     static_cast<std::uint32_t*>(staging->pixels), staging->w, staging->h,
                     staging->pitch / 4);
        SDL_BlitSurface(staging, nullptr, surface, nullptr);
        SDL_FreeSurface(staging);
    }
    SDL_UpdateWindowSurface(window_);
    presented_.push_back({0, 0, surface->w, surface->h});
    scaled_ = true;
    surface_ = surface;
    surface_w_ = surface->w;
    surface_h_ = surface->h;
}

void GameWindow::PresentChanges(const Screen::Picture& picture, const Screen::Changes& changes,
                                bool whole_window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    if (!scaled_ || surface != surface_ || surface->w != surface_w_ || surface->h != surface_h_ ||
        surface->format->BytesPerPixel != 4) {
        Present(picture);
        return;
    }
    const std::vector<Rect> areas = ChangedAreas(changes);
    if (areas.empty()) {
        if (whole_window) Reshow();
        return;
    }
    presented_.clear();
    const Rect rect = FitPicture(surface->w, surface->h, look_);
    const std::array<std::uint32_t, 16> palette = MapPalette(surface->format);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        scaled_ = false;  // the changes are forgotten: all of it next time
        return;
    }
    std::vector<Rect> scaled;
    scaled.reserve(areas.size());
    for (const Rect& area : areas) {
        const Rect window_area = WindowArea(area, rect);
        if (window_area.w <= 0 || window_area.h <= 0) continue;
        ScalePictureArea(picture, palette, rect, palette[0],
                         static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h,
                         surface->pitch / 4, window_area);
        scaled.push_back(window_area);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (whole_window) {
        SDL_UpdateWindowSurface(window_);
        presented_.assign(1, {0, 0, surface->w, surface->h});
        return;
    }
    // Only the areas were scaled again; the rest of the window already
    // shows what it should, so the rectangles around near areas may be sent
    // whole: up to a square's worth (48 x 48 picture pixels) more each.
    const std::int64_t slack =
        std::int64_t{48 * 48} * rect.w * rect.h / (std::int64_t{Screen::kWidth} * Screen::kHeight);
    for (const Rect& area : MergeNearAreas(std::move(scaled), slack)) {
        presented_.push_back({area.x, area.y, area.w, area.h});
    }
    if (!presented_.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, presented_.data(),
                                     static_cast<int>(presented_.size()));
    }
}

void GameWindow::Reshow() {
    SDL_UpdateWindowSurface(window_);
    int w = 0;
    int h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    presented_.assign(1, {0, 0, w, h});
}

void GameWindow::SetTitle(const std::string& title) {
    // Under X11 SDL's own way converts to the locale first, which fails in
    // the C locale for anything outside ASCII (and leaks inside Xlib).
    if (!SetUtf8TitleX11(window_, title)) SDL_SetWindowTitle(window_, title.c_str());
}

void GameWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    scaled_ = false;
}

void GameWindow::FitFrame() {
    if (frame_fitted_ || fullscreen_) return;
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return;
    if (top + left + bottom + right == 0) return;  // not framed yet, or never
    frame_fitted_ = true;
    const SDL_Rect desktop = DesktopBounds();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const int room_w = desktop.w - left - right;
    const int room_h = desktop.h - top - bottom;
    if (w <= room_w && h <= room_h) return;
    const Shape size = OpeningWindowSize(room_w, room_h, look_);
    SDL_SetWindowSize(window_, size.w, size.h);
    SDL_SetWindowPosition(window_, desktop.x + left + std::max(0, (room_w - size.w) / 2),
                          desktop.y + top + std::max(0, (room_h - size.h) / 2));
}

void GameWindow::ToggleLook() {
    const PixelLook old_look = look_;
    look_ = look_ == PixelLook::Square ? PixelLook::Monitor4x3 : PixelLook::Square;
    scaled_ = false;
    SetMinimumSize();
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (fullscreen_ || (flags & SDL_WINDOW_MAXIMIZED) != 0) return;
    // A window of its own size keeps the picture's width and takes the new
    // look's height, as long as that fits the desktop.
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const Rect old_rect = FitPicture(w, h, old_look);
    const Shape shape = LookShape(look_);
    Shape size{old_rect.w, (old_rect.w * shape.h + shape.w / 2) / shape.w};
    const SDL_Rect desktop = DesktopBounds();
    if (size.w > desktop.w || size.h > desktop.h) {
        size = OpeningWindowSize(desktop.w, desktop.h, look_);
    }
    // Back to the look before, untouched since: the size it had.
    if (toggled_ && toggled_->to.w == w && toggled_->to.h == h) {
        size = toggled_->from;
        toggled_.reset();
    } else {
        toggled_ = Toggle{{w, h}, size};
    }
    // Keep the grown window on the desktop.
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    const int new_x = std::max(desktop.x, std::min(x, desktop.x + desktop.w - size.w));
    const int new_y = std::max(desktop.y, std::min(y, desktop.y + desktop.h - size.h));
    SDL_SetWindowSize(window_, size.w, size.h);
    if (new_x != x || new_y != y) SDL_SetWindowPosition(window_, new_x, new_y);
}

}  // namespace chess::sdl
