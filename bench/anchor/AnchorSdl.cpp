// The trivial SDL program: SDL, SDL_ttf and SDL_image started and stopped.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

int main(int /*argc*/, char** /*argv*/) {
    if (SDL_Init(0) != 0) return 1;
    if (TTF_Init() != 0) return 1;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP);
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    return 0;
}
