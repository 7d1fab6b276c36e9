// The window's title under X11, whatever the locale.
#pragma once

#include <string>

struct SDL_Window;

namespace chess::sdl {

// Sets the title as UTF-8 text (_NET_WM_NAME and WM_NAME). SDL converts a
// title to the locale's character set first, and in the C locale, which a
// program gets unless it asks for another, a title outside ASCII fails that
// and is silently not set. Returns whether it was set (false under other
// video drivers, where SDL's own setting is to be used). SDL's idea of the
// title (SDL_GetWindowTitle) is left as it was.
bool SetUtf8TitleX11(SDL_Window* window, const std::string& title);

}  // namespace chess::sdl
