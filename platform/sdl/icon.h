// The window's icon, from a picture the game's side draws.
#pragma once

#include "platform/icon.h"

struct SDL_Window;

namespace chess::sdl {

// The size the window hands its icon to the window system at.
inline constexpr int kWindowIconSize = 32;

// Gives `window` the picture, scaled to kWindowIconSize. A window without an
// icon plays as well: nothing is said when it cannot be set.
void SetWindowIcon(SDL_Window* window, const IconPicture& picture);

}  // namespace chess::sdl
