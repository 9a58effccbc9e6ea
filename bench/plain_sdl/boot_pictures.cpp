// The reference for the boot bench: a plain one-thread SDL program that opens
// the window and renderer the game opens (a 640x480 window, the first
// renderer that works, a 640x480 target texture), reads and decodes the
// listed picture files one after the other (libpng's simple reader for PNG,
// SDL_LoadBMP for BMP), makes each a texture, draws them into the target,
// presents it and says "presented <CPU ms>" on standard output (the CPU of
// the whole process since its exec).
//   plain_boot_pictures <list file: one picture path a line>
#include <SDL.h>
#include <png.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> read_whole(const char* path) {
    std::vector<unsigned char> bytes;
    FILE* file = std::fopen(path, "rb");
    if (!file) return bytes;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
    std::fclose(file);
    return bytes;
}

SDL_Surface* decode_png(const std::vector<unsigned char>& bytes) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
    image.format = PNG_FORMAT_BGRA;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                          static_cast<int>(image.height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface && png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) return surface;
    png_image_free(&image);
    SDL_FreeSurface(surface);
    return nullptr;
}

SDL_Texture* load_picture(SDL_Renderer* renderer, const char* path) {
    const std::vector<unsigned char> bytes = read_whole(path);
    if (bytes.size() < 8) return nullptr;
    SDL_Surface* surface = nullptr;
    if (bytes[0] == 0x89 && bytes[1] == 'P') {
        surface = decode_png(bytes);
    } else {
        surface = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    }
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::vector<std::string> paths;
    if (FILE* list = std::fopen(argv[1], "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, list)) {
            line[std::strcspn(line, "\n")] = '\0';
            if (line[0] != '\0') paths.push_back(line);
        }
        std::fclose(list);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("boot pictures", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                          SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) return 1;
    SDL_RenderSetLogicalSize(renderer, 640, 480);
    SDL_Texture* back = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 640, 480);
    if (!back) return 1;
    std::vector<SDL_Texture*> textures;
    for (const std::string& path : paths) {
        SDL_Texture* texture = load_picture(renderer, path.c_str());
        if (!texture) return 1;
        textures.push_back(texture);
    }
    SDL_SetRenderTarget(renderer, back);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (SDL_Texture* texture : textures) SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderCopy(renderer, back, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("presented %.3f\n", (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                                        (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
    std::fflush(stdout);
    for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
    SDL_DestroyTexture(back);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
