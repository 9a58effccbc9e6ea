// The reference for the game's start-up time: a plain SDL program that opens
// the window and renderer the game opens (a 640x480 window, the first
// renderer that works, a 640x480 target texture) and presents one frame,
// then says so on standard output as the game does with
// ZORVATH_EXIT_AFTER_FIRST_FRAME=1.
#include <SDL.h>

#include <cstdio>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("first frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) return 1;
    SDL_RenderSetLogicalSize(renderer, 640, 480);
    SDL_Texture* back = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 640, 480);
    if (!back) return 1;
    SDL_SetRenderTarget(renderer, back);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderCopy(renderer, back, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    std::fputs("first frame presented\n", stdout);
    std::fflush(stdout);
    SDL_DestroyTexture(back);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
