#include "engine/image.h"

#include "shell/platform.h"

#include <physfs.h>
#include <stb_image.h>

#include <cstdlib>
#include <cstring>
#include <vector>

int g_smoothScaling = 1;

bool readVirtualFile(const std::string& path, std::string& bytes) {
    PHYSFS_File* file = PHYSFS_openRead(path.c_str());
    if (!file) {
        return false;
    }
    PHYSFS_sint64 length = PHYSFS_fileLength(file);
    bool ok = length >= 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(length));
        ok = PHYSFS_readBytes(file, &bytes[0], static_cast<PHYSFS_uint64>(length)) == length;
    }
    PHYSFS_close(file);
    return ok;
}

SDL_Surface* loadPngSurface(const char* path) {
    std::string bytes;
    if (!readVirtualFile(dataPath(path), bytes) || bytes.empty() || bytes.size() > 0x7FFFFFFF) {
        return nullptr;
    }
    int width = 0, height = 0, channels = 0;
    // Four channels on request, so RGB and grey files come back as RGBA like the rest.
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                  static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    bytes.clear();
    if (!pixels) {
        return nullptr;
    }
    SDL_Surface* surface = nullptr;
    if (width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide) {
        surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 2 * width, 2 * height, 32, 0x000000FF, 0x0000FF00, 0x00FF0000,
                                       0xFF000000);
    }
    if (surface) {
        // Whole pixels are compared by Scale2x, alpha included.
        std::vector<Uint32> source(static_cast<size_t>(width) * height);
        std::memcpy(source.data(), pixels, source.size() * 4);
        SDL_LockSurface(surface);
        enlarge2x<Uint32>(source.data(), width, height, width, static_cast<Uint32*>(surface->pixels),
                          surface->pitch / 4, g_smoothScaling != 0);
        SDL_UnlockSurface(surface);
        SDL_SetAlpha(surface, SDL_SRCALPHA, 255);
    }
    free(pixels);
    return surface;
}
