/*
 * Scales a picture and sets it as the window's icon.
 */
#include "platform/sdl/icon.h"

#include <SDL.h>

namespace chess::sdl {

void SetWindowIcon(SDL_Window* window, const IconPicture& picture) {
    IconPicture icon = ScaleIcon(picture, kWindowIconSize);
    // The surface borrows icon.pixels without copying, so icon must outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.pixels.data(), icon.size, icon.size, 32, icon.size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace chess::sdl
