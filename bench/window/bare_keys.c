/* The floor for drawing after a key: a bare SDL2 window drawn through its
 * window surface (framebuffer acceleration off) that answers each key press
 * by filling one small square, 82x82 (a cursor square at twice the size), at
 * the next of four places, and presenting only that square; with "full" as
 * third argument it presents the whole window instead. Prints "keys N", the
 * presses it answered, when it is told to quit (SIGTERM, SIGINT).
 *
 * Usage: bare_keys W H [rect|full] */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    const int w = argc > 2 ? atoi(argv[1]) : 640;
    const int h = argc > 2 ? atoi(argv[2]) : 350;
    const int full = argc > 3 && strcmp(argv[3], "full") == 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Bare Keys", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
    if (window == NULL) return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0xAA, 0xAA, 0xAA));
    SDL_UpdateWindowSurface(window);
    long keys = 0;
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            surface = SDL_GetWindowSurface(window);
        }
        if (event.type != SDL_KEYDOWN || event.key.repeat != 0 || surface == NULL) continue;
        const SDL_Rect square = {160 + 80 * (int)(keys % 2), 160 + 80 * (int)(keys / 2 % 2), 82,
                                 82};
        ++keys;
        SDL_FillRect(surface, &square,
                     SDL_MapRGB(surface->format, (Uint8)(keys * 37), (Uint8)(keys * 91), 0xFF));
        if (full) {
            SDL_UpdateWindowSurface(window);
        } else {
            SDL_UpdateWindowSurfaceRects(window, &square, 1);
        }
    }
    printf("keys %ld\n", keys);
    fflush(stdout);
    SDL_Quit();
    return 0;
}
