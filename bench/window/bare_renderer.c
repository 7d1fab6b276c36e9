/* For comparison: a bare SDL2 window drawn through an SDL_Renderer the way a
 * game loop does it, the unchanged frame redrawn about 60 times a second.
 * W x H from argv. */
#include <SDL.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    const int w = argc > 2 ? atoi(argv[1]) : 640;
    const int h = argc > 2 ? atoi(argv[2]) : 350;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Bare Renderer", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
    if (window == NULL) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == NULL) return 1;
    SDL_Event event;
    for (;;) {
        SDL_SetRenderDrawColor(renderer, 0xAA, 0xAA, 0xAA, 0xFF);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (SDL_WaitEventTimeout(&event, 16) && event.type == SDL_QUIT) break;
    }
    SDL_Quit();
    return 0;
}
