/*
 * Turns PNG files into SDL surfaces of twice their width and height. Full-colour pictures go
 * through loadPngSurface, which decodes to RGBA and may smooth the edges. Tile sets go through
 * loadPalettedImage, which has decodePalettedPng check and unpack the palette indices, doubles
 * them unsmoothed and converts the result to the screen's format, or shows a message and uses a
 * chequered placeholder. The 8-bit enlarge2x works in blocks of sixteen or eight pixels where it
 * can, and every block size must give the same pixels as enlargePixel.
 */
#include "engine/image.h"

#include "platform/message_box.h"
#include "platform/physfs_rwops.h"
#include "platform/platform.h"
#include "engine/screen.h"

#include <SDL_image.h>
#include <physfs.h>
#include <stb_image.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// Read at each loadPngSurface call, so a change reaches only pictures loaded afterwards; tile sets
// do not use it.
int g_smoothScaling = 1;

namespace {

// Eight palette indices in a 64-bit word, byte i being the index at x + i (little-endian).
constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full;

// memcpy allows any alignment, which is needed because blocks start at x = 1 and neighbours are
// read one byte to either side.
uint64_t load8(const Uint8* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

void store8(Uint8* p, uint64_t v) { std::memcpy(p, &v, 8); }

// 0xFF in each byte where the two words differ, 0 where they are equal.
uint64_t differingBytes(uint64_t a, uint64_t b) {
    const uint64_t t = a ^ b;
    // Adding 0x7F to the low seven bits sets the top bit unless they are all zero: 0x01 gives
    // 0x80, 0x00 gives 0x7F. The OR with t catches a difference in the top bit alone. A byte's sum
    // is at most 0xFE, so nothing carries into the next byte.
    const uint64_t nonZeroTopBits = (((t & kLow7) + kLow7) | t) & ~kLow7;
    // Each differing byte becomes 1 and then 0xFF, again without a carry.
    return (nonZeroTopBits >> 7) * 0xFF;
}

// Each mask byte must be 0 or 0xFF, as differingBytes makes them; anything else would mix bits of
// the two values.
uint64_t pickBytes(uint64_t mask, uint64_t ifSet, uint64_t otherwise) { return (ifSet & mask) | (otherwise & ~mask); }

// The four low bytes of the word, each followed by a zero byte.
uint64_t spreadBytes(uint64_t v) {
    v &= 0xFFFFFFFFull;
    // For example 0x44332211 becomes 0x0000443300002211 here and 0x0044003300220011 in the next
    // step.
    v = (v | v << 16) & 0x0000FFFF0000FFFFull;
    return (v | v << 8) & 0x00FF00FF00FF00FFull;
}

// Sixteen bytes: a0 b0 a1 b1 ... a7 b7.
void storeInterleaved(Uint8* out, uint64_t a, uint64_t b) {
    // The bytes of a take the even places and those of b, shifted by 8, the odd ones. This gives
    // the right order in memory only on a little-endian machine.
    store8(out, spreadBytes(a) | spreadBytes(b) << 8);
    store8(out + 8, spreadBytes(a >> 32) | spreadBytes(b >> 32) << 8);
}

// One source pixel's 2 x 2 block, the row's ends repeating their edge pixel.
void enlargePixel(const Uint8* row, const Uint8* above, const Uint8* below, int x, int width, Uint8* out0, Uint8* out1,
                  bool smooth) {
    const Uint8 e = row[x];
    Uint8 e0 = e, e1 = e, e2 = e, e3 = e;
    if (smooth) {
        // The caller has already chosen the rows above and below, repeating the edge row; only the
        // left and right ends need care here.
        const Uint8 b = above[x], h = below[x];
        const Uint8 d = row[x > 0 ? x - 1 : x];
        const Uint8 f = row[x + 1 < width ? x + 1 : x];
        // The Scale2x rule: a corner takes the colour of its two adjoining neighbours when they
        // agree, unless the pixel lies between equal ones. With b = d = 7, e = 3 and f = h = 9,
        // the block is 7, 3 over 3, 9.
        if (b != h && d != f) {
            e0 = d == b ? d : e;
            e1 = b == f ? f : e;
            e2 = d == h ? d : e;
            e3 = h == f ? f : e;
        }
    }
    out0[2 * x] = e0;
    out0[2 * x + 1] = e1;
    out1[2 * x] = e2;
    out1[2 * x + 1] = e3;
}

// Pixels x to x + 7, which have a left and a right neighbour in the row.
void enlargeEightInside(const Uint8* row, const Uint8* above, const Uint8* below, int x, Uint8* out0, Uint8* out1,
                        bool smooth) {
    const uint64_t e = load8(row + x);
    if (!smooth) {
        storeInterleaved(out0 + 2 * x, e, e);
        storeInterleaved(out1 + 2 * x, e, e);
        return;
    }
    const uint64_t b = load8(above + x), h = load8(below + x);
    // Together these read the bytes from x - 1 to x + 8, so x must be at least 1 and x + 8 less
    // than the width.
    const uint64_t d = load8(row + x - 1), f = load8(row + x + 1);
    // 0xFF for the pixels that pass enlargePixel's test b != h && d != f; the others keep e in all
    // four places.
    const uint64_t smoothed = differingBytes(b, h) & differingBytes(d, f);
    const uint64_t e0 = pickBytes(smoothed & ~differingBytes(d, b), d, e);
    const uint64_t e1 = pickBytes(smoothed & ~differingBytes(b, f), f, e);
    const uint64_t e2 = pickBytes(smoothed & ~differingBytes(d, h), d, e);
    const uint64_t e3 = pickBytes(smoothed & ~differingBytes(h, f), f, e);
    storeInterleaved(out0 + 2 * x, e0, e1);
    storeInterleaved(out1 + 2 * x, e2, e3);
}

#if defined(__SSE2__)
// Sixteen pixels at a time where the processor has 16-byte registers: the same rules as
// enlargeEightInside, byte for byte.
__m128i load16(const Uint8* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

void store16(Uint8* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// `ifSet` where the mask's byte is 0xFF, else `otherwise`.
__m128i pickBytes16(__m128i mask, __m128i ifSet, __m128i otherwise) {
    // andnot inverts its first operand, here the mask.
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
}

// Pixels x to x + 15, which have a left and a right neighbour in the row.
void enlargeSixteenInside(const Uint8* row, const Uint8* above, const Uint8* below, int x, Uint8* out0, Uint8* out1,
                          bool smooth) {
    const __m128i e = load16(row + x);
    __m128i e0 = e, e1 = e, e2 = e, e3 = e;
    if (smooth) {
        const __m128i b = load16(above + x), h = load16(below + x);
        const __m128i d = load16(row + x - 1), f = load16(row + x + 1);
        // Bytes where b == h or d == f keep their pixel in all four places.
        const __m128i kept = _mm_or_si128(_mm_cmpeq_epi8(b, h), _mm_cmpeq_epi8(d, f));
        // The inverted `kept` limits each corner's equality test to the pixels that may be
        // smoothed.
        e0 = pickBytes16(_mm_andnot_si128(kept, _mm_cmpeq_epi8(d, b)), d, e);
        e1 = pickBytes16(_mm_andnot_si128(kept, _mm_cmpeq_epi8(b, f)), f, e);
        e2 = pickBytes16(_mm_andnot_si128(kept, _mm_cmpeq_epi8(d, h)), d, e);
        e3 = pickBytes16(_mm_andnot_si128(kept, _mm_cmpeq_epi8(h, f)), f, e);
    }
    // unpacklo interleaves the first eight pixels and unpackhi the last eight, which makes 32
    // output bytes for each row.
    store16(out0 + 2 * x, _mm_unpacklo_epi8(e0, e1));
    store16(out0 + 2 * x + 16, _mm_unpackhi_epi8(e0, e1));
    store16(out1 + 2 * x, _mm_unpacklo_epi8(e2, e3));
    store16(out1 + 2 * x + 16, _mm_unpackhi_epi8(e2, e3));
}
#endif

}  // namespace

// Does the first pixel of a row singly, then blocks, then whatever is left singly, as the end
// pixels lack a neighbour. At width 40 with SSE2 the blocks start at 1, 17 and 23, and pixel 39 is
// done alone. The output needs room for twice the width and height and must not overlap the
// source.
template <>
void enlarge2x<Uint8>(const Uint8* src, int width, int height, size_t srcStride, Uint8* dst, size_t dstStride,
                      bool smooth) {
    // On a big-endian machine the word version would put the bytes in the wrong order, so the
    // single-pixel loop does that work.
    const bool wordsInMemoryOrder = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    for (int y = 0; y < height; ++y) {
        const Uint8* row = src + y * srcStride;
        const Uint8* above = src + (y > 0 ? y - 1 : y) * srcStride;
        const Uint8* below = src + (y + 1 < height ? y + 1 : y) * srcStride;
        Uint8* out0 = dst + (2 * y) * dstStride;
        Uint8* out1 = out0 + dstStride;
        int x = 0;
        if (width > 0) enlargePixel(row, above, below, x++, width, out0, out1, smooth);
        // The pixels loaded right of x reach x + 16 (or x + 8), which must lie inside the row.
#if defined(__SSE2__)
        if (width >= 18) {
            for (; x + 16 < width; x += 16) enlargeSixteenInside(row, above, below, x, out0, out1, smooth);
            // The last block may overlap the one before it, which writes the same pixels.
            if (x < width - 1) {
                // A width of at least 18 makes width - 17 at least 1, so the left neighbour
                // exists, and the right-hand load ends exactly at the row's last byte.
                enlargeSixteenInside(row, above, below, width - 17, out0, out1, smooth);
                x = width - 1;
            }
        }
#endif
        for (; wordsInMemoryOrder && x + 8 < width; x += 8) enlargeEightInside(row, above, below, x, out0, out1, smooth);
        for (; x < width; ++x) enlargePixel(row, above, below, x, width, out0, out1, smooth);
    }
}

// Returns null when the file is missing, empty, undecodable or too large, without any message;
// otherwise the caller owns the surface.
SDL_Surface* loadPngSurface(const char* path) {
    std::string bytes;
    // The upper limit is there because stb_image takes the length as an int.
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
        // Red in the lowest byte matches, on a little-endian machine, the R, G, B, A byte order
        // that stb_image delivers.
        surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 2 * width, 2 * height, 32, 0x000000FF, 0x0000FF00, 0x00FF0000,
                                       0xFF000000);
    }
    if (surface) {
        // Whole pixels are compared by Scale2x, alpha included.
        std::vector<Uint32> source(static_cast<size_t>(width) * height);
        std::memcpy(source.data(), pixels, source.size() * 4);
        SDL_LockSurface(surface);
        // Strides are counted in elements and not bytes, hence the pitch divided by 4.
        enlarge2x<Uint32>(source.data(), width, height, width, static_cast<Uint32*>(surface->pixels),
                          surface->pitch / 4, g_smoothScaling != 0);
        SDL_UnlockSurface(surface);
        SDL_SetAlpha(surface, SDL_SRCALPHA, 255);
    }
    // Also reached when the size was refused or no surface could be made, so the decoded pixels
    // are released either way.
    free(pixels);
    return surface;
}

SDL_Surface* makePlaceholderSurface() {
    const int side = 32, square = 8;
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, side, side, 8, 0, 0, 0, 0);
    if (!surface) {
        return nullptr;
    }
    SDL_Color colours[3] = {{0, 0, 0, 0}, {255, 0, 255, 0}, {0, 0, 0, 0}};
    SDL_SetColors(surface, colours, 0, 3);
    // Index 0 is the transparent one, as in the tile sets, but the pattern uses only 1 and 2, so
    // the black squares are opaque.
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY, 0);
    SDL_LockSurface(surface);
    for (int y = 0; y < side; ++y) {
        Uint8* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < side; ++x) {
            // The top left square gets index 1, magenta; at x = 8, y = 0 the sum is 1 and the
            // square gets index 2, black.
            row[x] = ((x / square + y / square) % 2) ? 2 : 1;
        }
    }
    SDL_UnlockSurface(surface);
    return surface;
}

namespace {

Uint32 readU32BE(const Uint8* bytes) {
    // Widening to Uint32 before the shift keeps a first byte of 0x80 or more out of an int's sign
    // bit.
    return (Uint32(bytes[0]) << 24) | (Uint32(bytes[1]) << 16) | (Uint32(bytes[2]) << 8) | bytes[3];
}

// Lets a unique_ptr close the stream on every way out of decodePalettedPng.
struct RWCloser {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};

// Converts to the screen's format when there is a screen; the 8-bit surface is used up.
SDL_Surface* toDisplayFormat(SDL_Surface* indexed) {
    if (!g_screen) {
        return indexed;
    }
    SDL_Surface* converted = SDL_ConvertSurface(indexed, g_screen->format, SDL_HWSURFACE | SDL_HWACCEL);
    // A failed conversion still yields the 8-bit surface, so the caller must go on with the
    // returned pointer and not with the one it passed in.
    if (!converted) {
        return indexed;
    }
    SDL_FreeSurface(indexed);
    return converted;
}

}  // namespace

// Checks the header before any decoding, so a wrong kind of picture gets an exact message. Each
// failure sets `error` and leaves `out` untouched; `name` serves only for the messages.
bool decodePalettedPng(const std::string& name, const void* data, size_t size, PalettedPicture& out,
                       std::string& error) {
    static const Uint8 kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const Uint8* bytes = static_cast<const Uint8*>(data);
    // The signature, then the IHDR chunk: length 13, "IHDR", width, height, depth, colour type.
    if (size < 33 || std::memcmp(bytes, kSignature, 8) != 0 || readU32BE(bytes + 8) != 13 ||
        std::memcmp(bytes + 12, "IHDR", 4) != 0) {
        error = name + ": not a PNG picture";
        return false;
    }
    const Uint32 width = readU32BE(bytes + 16), height = readU32BE(bytes + 20);
    // The header's data begins at byte 16: width, height, the depth at 24 and the colour type at
    // 25, where 3 means paletted.
    if (bytes[25] != 3) {
        error = name + ": not a paletted PNG (colour type " + std::to_string(bytes[25]) + ")";
        return false;
    }
    if (width == 0 || height == 0 || width > static_cast<Uint32>(kMaxImageSide) ||
        height > static_cast<Uint32>(kMaxImageSide)) {
        error = name + ": a picture of " + std::to_string(width) + "x" + std::to_string(height) + " (each side 1 to " +
                std::to_string(kMaxImageSide) + ")";
        return false;
    }
    // SDL_RWFromConstMem takes the size as an int.
    if (size > 0x7FFFFFFF) {
        error = name + ": the file is too large";
        return false;
    }
    if (isTruncatedPng(data, size)) {
        error = name + ": the picture is cut short";
        return false;
    }
    std::unique_ptr<SDL_RWops, RWCloser> stream(SDL_RWFromConstMem(data, static_cast<int>(size)));
    SDL_Surface* surface = stream ? IMG_LoadPNG_RW(stream.get()) : nullptr;
    if (!surface) {
        error = name + ": the picture cannot be decoded: " + IMG_GetError();
        return false;
    }
    SDL_Palette* palette = surface->format->palette;
    // SDL_image expands a palette with translucent entries, or with several transparent ones, to
    // full colour, so such a picture no longer has 8 bits here.
    if (surface->format->BitsPerPixel != 8 || !palette) {
        SDL_FreeSurface(surface);
        error = name + ": a paletted picture may have only one transparent palette entry and no translucent one";
        return false;
    }
    if (surface->w != static_cast<int>(width) || surface->h != static_cast<int>(height)) {
        SDL_FreeSurface(surface);
        error = name + ": the picture's size does not match its header";
        return false;
    }
    // Starting from a fresh picture leaves nothing of an earlier one in the palette entries past
    // paletteSize, which loadPalettedImage passes on too.
    out = PalettedPicture();
    out.width = surface->w;
    out.height = surface->h;
    out.paletteSize = std::min(palette->ncolors, 256);
    for (int i = 0; i < out.paletteSize; ++i) {
        out.palette[i] = {palette->colors[i].r, palette->colors[i].g, palette->colors[i].b, 0};
    }
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    SDL_LockSurface(surface);
    for (int y = 0; y < out.height; ++y) {
        // Rows are copied one by one because the surface may pad them: 30 pixels can take 32
        // bytes, while out.pixels has no gaps.
        std::memcpy(&out.pixels[static_cast<size_t>(y) * out.width],
                    static_cast<const Uint8*>(surface->pixels) + y * surface->pitch, out.width);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

TilesetImage::~TilesetImage() { SDL_FreeSurface(surface); }

// False does not mean an empty record: it then holds the placeholder, and is null only if that
// could not be made either.
bool loadPalettedImage(TilesetImage* record, const std::string& path) {
    record->name = path;
    SDL_FreeSurface(record->surface);
    // Cleared at once, so that no way out leaves a pointer to the freed surface.
    record->surface = nullptr;

    std::string bytes, error;
    PalettedPicture picture;
    bool ok = false;
    if (!readVirtualFile(dataPath(path), bytes)) {
        error = "Tile set picture " + path + " not found.";
    } else {
        ok = decodePalettedPng(path, bytes.data(), bytes.size(), picture, error);
    }
    SDL_Surface* indexed = nullptr;
    if (ok) {
        indexed = SDL_CreateRGBSurface(SDL_SWSURFACE, 2 * picture.width, 2 * picture.height, 8, 0, 0, 0, 0);
        if (!indexed) {
            ok = false;
            error = path + ": the tile set surface cannot be made: " + SDL_GetError();
        }
    }
    if (!ok) {
        messageBox("Some Art is Horribly Broken", error);
        indexed = makePlaceholderSurface();
        if (indexed) {
            record->surface = toDisplayFormat(indexed);
        }
        return false;
    }
    SDL_SetColors(indexed, picture.palette, 0, 256);
    // Palette entry 0 is the transparent one, whatever its colour. The key is set before
    // toDisplayFormat so that the conversion carries it over.
    SDL_SetColorKey(indexed, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0);
    SDL_LockSurface(indexed);
    // Without smoothing each index is simply repeated in a 2 x 2 block. The pitch serves as the
    // stride because a pixel is one byte.
    enlarge2x<Uint8>(picture.pixels.data(), picture.width, picture.height, picture.width,
                     static_cast<Uint8*>(indexed->pixels), indexed->pitch, false);
    // The surface must be unlocked before the conversion, which blits from it.
    SDL_UnlockSurface(indexed);
    record->surface = toDisplayFormat(indexed);
    return true;
}
