/*
 * Makes picture files and in-memory sprites whose pixels are known in advance, and reads single
 * pixels back for comparison. A folder object mounts a temporary directory for the game's file
 * lookups and unmounts it when it goes. The file writers throw when they fail, so a test cannot
 * carry on with a picture that was not written.
 */
#include "support/picture_fixtures.h"

#include "platform/platform.h"

#include <physfs.h>
#include <png.h>
#include <stb_image_write.h>
#include <sys/stat.h>

#include <cstring>
#include <stdexcept>

namespace testsupport {

PictureFolder::PictureFolder() : cwd_(dir_.path()), startedPhysfs_(false) {
    // PhysicsFS may already be running; the flag makes the destructor shut it down only if it was
    // started here.
    if (!PHYSFS_isInit()) {
        PHYSFS_init(nullptr);
        startedPhysfs_ = true;
    }
    if (!mountDataFolder(dir_.path().c_str())) throw std::runtime_error("mount failed");
}

PictureFolder::~PictureFolder() {
    PHYSFS_unmount(dir_.path().c_str());
    if (startedPhysfs_) PHYSFS_deinit();
}

void PictureFolder::makeFolder(const std::string& name) const { mkdir(file(name).c_str(), 0755); }

void writePng(const std::string& path, int width, int height, int channels, const std::vector<uint8_t>& pixels) {
    // The size is checked first because stb reads width * height * channels bytes without knowing
    // the vector's length: 4 by 2 with 3 channels needs 24. The last argument of the write is the
    // length of a row in bytes.
    if (pixels.size() != static_cast<size_t>(width) * height * channels ||
        !stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels)) {
        throw std::runtime_error("cannot write " + path);
    }
}

void writePalettedPng(const std::string& path, int width, int height, int bitDepth, const std::vector<uint8_t>& indices,
                      const std::vector<SDL_Color>& palette, const std::vector<uint8_t>& alpha) {
    // Built before setjmp, so that a libpng error cannot jump over its destructor.
    std::vector<png_color> entries;
    for (const SDL_Color& c : palette) entries.push_back({c.r, c.g, c.b});
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // With no error handlers given, a libpng error in any later call jumps back to this setjmp,
    // which then returns nonzero and takes the clean-up branch. The tests before it guard
    // png_jmpbuf against a null `png`, since `info` is null whenever `png` is.
    if (!file || !info || setjmp(png_jmpbuf(png))) {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file) std::fclose(file);
        throw std::runtime_error("cannot write " + path);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, bitDepth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
    // Entry i is the alpha of palette colour i. The list may be shorter than the palette; the PNG
    // format treats the remaining colours as opaque.
    if (!alpha.empty()) {
        png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
    }
    png_write_info(png, info);
    // `indices` holds one byte per pixel at every depth, and libpng packs them while writing: at
    // depth 4, two pixels share a byte. That is why a row starts at y * width below, whatever the
    // depth.
    if (bitDepth < 8) png_set_packing(png);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, indices.data() + static_cast<size_t>(y) * width);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// For 0 to 255 the red value is the index itself, so a colour tells which entry it came from. Blue
// wraps at 8 bits: index 100 gives red 100, green 155 and blue 700 - 512 = 188.
SDL_Color fixtureColour(int index) {
    return {static_cast<Uint8>(index), static_cast<Uint8>(255 - index), static_cast<Uint8>(index * 7), 0};
}

// Each frame gets its own delay and a palette with red shifted by the frame number, so mixed-up
// frames can be told apart. In frame 1 the delay is 101 and index 5 is red 6, green 250, blue 35;
// red 255 wraps to 0.
SprFile makeSpr(int width, int height, const std::vector<std::vector<uint8_t>>& frames) {
    SprFile sprite;
    sprite.width = static_cast<uint16_t>(width);
    sprite.height = static_cast<uint16_t>(height);
    for (size_t f = 0; f < frames.size(); ++f) {
        SprFrame frame;
        frame.delayMs = static_cast<uint16_t>(100 + f);
        for (int i = 0; i < 256; ++i) {
            SDL_Color c = fixtureColour(i);
            frame.palette[3 * i] = static_cast<uint8_t>(c.r + f);
            frame.palette[3 * i + 1] = c.g;
            frame.palette[3 * i + 2] = c.b;
        }
        frame.pixels = frames[f];
        sprite.frames.push_back(frame);
    }
    return sprite;
}

void writeSpr(const std::string& path, const SprFile& sprite) {
    std::string error;
    if (!writeSprFile(path, sprite, error)) throw std::runtime_error(error);
}

std::unique_ptr<Sprite> makeSolidSprite(std::vector<Uint16> delays, bool outlines, int width, int height) {
    auto sprite = std::make_unique<Sprite>();
    for (size_t i = 0; i < delays.size(); ++i) {
        SDL_Surface* frame = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        // The frame number sets the colour: 0x10 for the first, 0x20 for the second, all in the
        // blue byte up to the fifteenth.
        SDL_FillRect(frame, nullptr, static_cast<Uint32>(0x10 * (i + 1)));
        sprite->frames.push_back(frame);
        if (outlines) {
            // The outline is one pixel larger on each side: a 4 by 3 frame gets a 6 by 5 outline.
            // It is filled red, then its inside is painted 0, which the colour key makes
            // transparent, leaving a red border.
            SDL_Surface* outline =
                SDL_CreateRGBSurface(SDL_SWSURFACE, width + 2, height + 2, 32, 0xFF0000, 0xFF00, 0xFF, 0);
            SDL_FillRect(outline, nullptr, 0xFF0000);
            SDL_Rect inside = {1, 1, static_cast<Uint16>(width), static_cast<Uint16>(height)};
            SDL_FillRect(outline, &inside, 0);
            SDL_SetColorKey(outline, SDL_SRCCOLORKEY, 0);
            sprite->outlineFrames.push_back(outline);
        }
    }
    sprite->frameDelays = delays;
    sprite->frameCount = static_cast<Uint16>(delays.size());
    sprite->width = static_cast<Uint16>(width);
    sprite->height = static_cast<Uint16>(height);
    return sprite;
}

// For surfaces of one byte per pixel, with x and y inside them. The pitch is used because rows may
// be padded beyond their width.
Uint8 indexAt(SDL_Surface* surface, int x, int y) {
    return static_cast<const Uint8*>(surface->pixels)[y * surface->pitch + x];
}

// For surfaces of four bytes per pixel. The value is raw, in the surface's own channel layout, and
// memcpy avoids reading bytes through a wider pointer type.
Uint32 pixelAt(SDL_Surface* surface, int x, int y) {
    Uint32 value;
    std::memcpy(&value, static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + 4 * x, 4);
    return value;
}

}  // namespace testsupport
