#include "engine/sprite.h"

#include "engine/image.h"
#include "engine/sprite_file.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/platform.h"
#include "engine/screen.h"

#include <physfs.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

const char* const kBrokenArtCaption = "Some Art is Horribly Broken";

// The faults of one load, gathered so that a series with many missing pictures asks for one
// click, not one each: the log names every fault as it comes, and one box at the end names the
// first and how many there were.
class BrokenPictureReport {
public:
    BrokenPictureReport() = default;
    BrokenPictureReport(const BrokenPictureReport&) = delete;
    BrokenPictureReport& operator=(const BrokenPictureReport&) = delete;
    ~BrokenPictureReport() { showBox(); }

    void add(const std::string& text) {
        if (faults_ > 0) {
            // A lone fault is told by its box alone; once there are more, the log names each.
            if (faults_ == 1) logLine(first_);
            logLine(text);
        } else {
            first_ = text;
        }
        ++faults_;
    }

private:
    void showBox() {
        if (faults_ == 0) return;
        if (faults_ == 1) {
            messageBox(kBrokenArtCaption, first_);
        } else {
            messageBox(kBrokenArtCaption, first_ + " " + std::to_string(faults_) +
                                              " pictures of this load are broken or missing; the log names each.");
        }
    }

    std::string first_;
    int faults_ = 0;
};

void reportBrokenPicture(const std::string& text) {
    BrokenPictureReport report;
    report.add(text);
}

SDL_Surface* createIndexedSurface(int width, int height) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8, 0, 0, 0, 0);
}

// Eight mask bytes (each 0 or 1) at a time: the rules of the outline and of the mask are the same
// on every byte, so a 64-bit word does eight pixels.
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full;

uint64_t load8(const Uint8* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

#if defined(__SSE2__)
// Sixteen bytes at a time where the processor has 16-byte registers, by the same rules.
__m128i load16(const Uint8* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

void store16(Uint8* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
#endif

// to[x] = 1 where the colour index is not 0 (transparent), else 0.
void markOpaqueIndices(const Uint8* indices, Uint8* to, int w) {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 16 <= w; x += 16) {
        const __m128i transparent = _mm_cmpeq_epi8(load16(indices + x), _mm_setzero_si128());
        store16(to + x, _mm_andnot_si128(transparent, _mm_set1_epi8(1)));
    }
#endif
    for (; x + 8 <= w; x += 8) {
        const uint64_t v = load8(indices + x);
        // A byte's top bit ends up set exactly when the byte is not 0.
        const uint64_t nonZero = (((v & kLow7) + kLow7) | v) >> 7 & kOnes;
        std::memcpy(to + x, &nonZero, 8);
    }
    for (; x < w; ++x) to[x] = indices[x] != 0;
}

// One row of the outline from three rows of the mask (`here[-1]` and `here[w]` exist).
void outlineRow(Uint8* out, const Uint8* above, const Uint8* here, const Uint8* below, int w) {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 16 <= w; x += 16) {
        const __m128i beside = _mm_or_si128(_mm_or_si128(load16(here + x - 1), load16(here + x + 1)),
                                            _mm_or_si128(load16(above + x), load16(below + x)));
        store16(out + x, _mm_and_si128(_mm_xor_si128(load16(here + x), _mm_set1_epi8(1)), beside));
    }
#endif
    for (; x + 8 <= w; x += 8) {
        const uint64_t ring = (load8(here + x) ^ kOnes) &
                              (load8(here + x - 1) | load8(here + x + 1) | load8(above + x) | load8(below + x));
        std::memcpy(out + x, &ring, 8);
    }
    for (; x < w; ++x) out[x] = static_cast<Uint8>((here[x] ^ 1) & (here[x - 1] | here[x + 1] | above[x] | below[x]));
}

// Whether each pixel of the frame is opaque, with a transparent ring two pixels wide around it,
// so that every outline pixel's four neighbours lie inside the mask.
std::vector<Uint8> opaqueMask(SDL_Surface* frame) {
    const int w = frame->w, h = frame->h;
    const size_t stride = static_cast<size_t>(w) + 4;
    std::vector<Uint8> mask(stride * (static_cast<size_t>(h) + 4), 0);
    const int depth = frame->format->BitsPerPixel;
    if (depth != 8 && depth != 32) {
        return mask;
    }
    SDL_LockSurface(frame);
    for (int y = 0; y < h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch;
        Uint8* to = &mask[(static_cast<size_t>(y) + 2) * stride + 2];
        if (depth == 8) {
            markOpaqueIndices(row, to, w);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            Uint32 pixel;
            std::memcpy(&pixel, row + 4 * x, 4);
            to[x] = (pixel >> 24) != 0;
        }
    }
    SDL_UnlockSurface(frame);
    return mask;
}

// The red ring around the frame's opaque pixels: an outline pixel is a transparent (or outside)
// pixel with an opaque pixel of the frame beside it.
SDL_Surface* buildOutline(SDL_Surface* frame) {
    SDL_Surface* outline = createIndexedSurface(frame->w + 2, frame->h + 2);
    if (!outline) {
        return nullptr;
    }
    SDL_Color colours[2] = {{0, 0, 0, 0}, {255, 0, 0, 0}};
    SDL_SetColors(outline, colours, 0, 2);
    SDL_SetColorKey(outline, SDL_SRCCOLORKEY, 0);
    const std::vector<Uint8> mask = opaqueMask(frame);
    const int w = outline->w, h = outline->h;
    const size_t stride = static_cast<size_t>(w) + 2;
    SDL_LockSurface(outline);
    for (int y = 0; y < h; ++y) {
        Uint8* row = static_cast<Uint8*>(outline->pixels) + y * outline->pitch;
        // The outline's pixel (x, y) is the mask's (x + 1, y + 1).
        const Uint8* above = &mask[static_cast<size_t>(y) * stride + 1];
        const Uint8* here = above + stride;
        outlineRow(row, above, here, here + stride, w);
    }
    SDL_UnlockSurface(outline);
    return outline;
}

// An 8-bit colour-keyed frame in the screen's format: each opaque pixel the colour the blit
// would map it to, the transparent ones a key colour that no opaque pixel maps to, run-length
// encoded. Null for any other frame.
SDL_Surface* copyInScreenFormat(SDL_Surface* frame, const SDL_PixelFormat* screen) {
    if (!frame || frame->format->BitsPerPixel != 8 || !frame->format->palette || screen->BitsPerPixel != 32 ||
        (frame->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA)) != SDL_SRCCOLORKEY) {
        return nullptr;
    }
    const SDL_Palette* palette = frame->format->palette;
    const Uint32 keyIndex = frame->format->colorkey;
    Uint32 mapped[256] = {};
    for (int i = 0; i < palette->ncolors && i < 256; ++i) {
        mapped[i] = SDL_MapRGB(const_cast<SDL_PixelFormat*>(screen), palette->colors[i].r, palette->colors[i].g,
                               palette->colors[i].b);
    }
    auto usedByOpaque = [&](Uint32 value) {
        for (int i = 0; i < palette->ncolors && i < 256; ++i) {
            if (static_cast<Uint32>(i) != keyIndex && mapped[i] == value) return true;
        }
        return false;
    };
    Uint32 key = SDL_MapRGB(const_cast<SDL_PixelFormat*>(screen), 255, 0, 255);
    for (Uint8 blue = 0; usedByOpaque(key); ++blue) key = SDL_MapRGB(const_cast<SDL_PixelFormat*>(screen), 255, 1, blue);
    SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, frame->w, frame->h, 32, screen->Rmask, screen->Gmask,
                                             screen->Bmask, screen->Amask);
    if (!copy) return nullptr;
    SDL_LockSurface(frame);
    SDL_LockSurface(copy);
    for (int y = 0; y < frame->h; ++y) {
        const Uint8* from = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch;
        Uint32* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
        for (int x = 0; x < frame->w; ++x) to[x] = from[x] == keyIndex ? key : mapped[from[x]];
    }
    SDL_UnlockSurface(copy);
    SDL_UnlockSurface(frame);
    SDL_SetColorKey(copy, SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
    return copy;
}

// The 8-bit frame showing the given colours: a surface of its own over the frame's pixels, which
// nothing writes once a frame is made. Null when it cannot be made.
SDL_Surface* frameShowing(SDL_Surface* frame, const SDL_Color colours[256]) {
    SDL_Surface* copy = SDL_CreateRGBSurfaceFrom(frame->pixels, frame->w, frame->h, 8, frame->pitch, 0, 0, 0, 0);
    if (!copy) return nullptr;
    SDL_SetColors(copy, const_cast<SDL_Color*>(colours), 0, 256);
    if (frame->flags & SDL_SRCCOLORKEY) SDL_SetColorKey(copy, SDL_SRCCOLORKEY, frame->format->colorkey);
    return copy;
}

// The colours a recoloured copy of frames shows: the given 256, or, without them, each frame's
// own turned by the hue shift (-1 none). Frames of one file mostly share a palette, so the last
// one turned is kept.
class Recolouring {
public:
    Recolouring(const Uint8* shown, int hueShift) : hueShift_(hueShift), fixed_(shown != nullptr) {
        if (!shown) return;
        for (int c = 0; c < 256; ++c) shown_[c] = {shown[3 * c], shown[3 * c + 1], shown[3 * c + 2], 0};
    }
    const SDL_Color* coloursFor(const SDL_Palette& source) {
        if (fixed_) return shown_;
        const int count = std::min(source.ncolors, 256);
        if (turned_ && count == count_ && std::memcmp(source.colors, from_, sizeof(SDL_Color) * count) == 0) return shown_;
        std::memcpy(from_, source.colors, sizeof(SDL_Color) * count);
        count_ = count;
        turned_ = true;
        for (int c = 0; c < 256; ++c) {
            if (c >= count) {
                shown_[c] = {0, 0, 0, 0};
                continue;
            }
            Uint8 rgb[3] = {source.colors[c].r, source.colors[c].g, source.colors[c].b};
            if (hueShift_ != -1) shiftHue(rgb, hueShift_);
            shown_[c] = {rgb[0], rgb[1], rgb[2], 0};
        }
        return shown_;
    }
    // Tells it that `from` turns into `turned` (256 colours each), worked out already.
    void knowTurned(const Uint8 from[256][3], const Uint8 turned[256][3]) {
        if (fixed_) return;
        for (int c = 0; c < 256; ++c) {
            from_[c] = {from[c][0], from[c][1], from[c][2], 0};
            shown_[c] = {turned[c][0], turned[c][1], turned[c][2], 0};
        }
        count_ = 256;
        turned_ = true;
    }

private:
    int hueShift_;
    bool fixed_;
    bool turned_ = false;
    int count_ = 0;
    SDL_Color from_[256] = {};
    SDL_Color shown_[256] = {};
};

// The frame recoloured, over its pixels; a frame without a palette is shared as it is. Null when
// the surface cannot be made.
SDL_Surface* frameRecoloured(SDL_Surface* frame, Recolouring& recolouring) {
    if (!frame) return nullptr;
    const SDL_Palette* source = frame->format->palette;
    if (frame->format->BitsPerPixel != 8 || !source) {
        ++frame->refcount;
        return frame;
    }
    return frameShowing(frame, recolouring.coloursFor(*source));
}

bool endsWithPng(const std::string& path) {
    size_t dot = path.rfind('.');
    return dot != std::string::npos && path.compare(dot, std::string::npos, ".png") == 0;
}

// A frame surface from one sprite-file frame: the indices copied, doubled or smoothed.
SDL_Surface* buildSprFrame(const SprFile& spr, const SprFrame& source, const SDL_Color colours[256], bool doubled) {
    const int w = spr.width, h = spr.height;
    SDL_Surface* surface = createIndexedSurface(doubled ? 2 * w : w, doubled ? 2 * h : h);
    if (!surface) {
        return nullptr;
    }
    SDL_SetColors(surface, const_cast<SDL_Color*>(colours), 0, 256);
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY, 0);
    SDL_LockSurface(surface);
    Uint8* pixels = static_cast<Uint8*>(surface->pixels);
    if (doubled) {
        enlarge2x<Uint8>(source.pixels.data(), w, h, w, pixels, surface->pitch, g_smoothScaling != 0);
    } else {
        for (int y = 0; y < h; ++y) {
            std::memcpy(pixels + y * surface->pitch, source.pixels.data() + static_cast<size_t>(y) * w, w);
        }
    }
    SDL_UnlockSurface(surface);
    return surface;
}

}  // namespace

// --- hue shift ------------------------------------------------------------------------------

void rgbToHsl(float r, float g, float b, float* h, float* s, float* l) {
    const float max = std::max(r, std::max(g, b));
    const float min = std::min(r, std::min(g, b));
    *l = (max + min) / 2.0f;
    if (max == min) {
        *h = 0.0f;
        *s = 0.0f;
        return;
    }
    const float range = max - min;
    float hue;
    if (r == max) {
        hue = 60.0f * (g - b) / range;
    } else if (g == max) {
        hue = 60.0f * (b - r) / range + 120.0f;
    } else {
        hue = 60.0f * (r - g) / range + 240.0f;
    }
    while (hue < 0.0f) hue += 360.0f;
    while (hue >= 360.0f) hue -= 360.0f;
    *h = hue;
    if (*l < 0.5f) {
        *s = range / (max + min);
    } else if (*l == 1.0f) {
        *s = 0.0f;
    } else {
        *s = range / (2.0f - 2.0f * *l);
    }
}

namespace {

float hueChannel(float p, float q, float t) {
    if (t < 0.0f) t += 1.0f;
    if (t > 1.0f) t -= 1.0f;
    if (t < 1.0f / 6.0f) return p + (q - p) * 6.0f * t;
    if (t < 0.5f) return q;
    if (t < 2.0f / 3.0f) return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

}  // namespace

void hslToRgb(float h, float s, float l, float* r, float* g, float* b) {
    const float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float p = 2.0f * l - q;
    const float k = h / 360.0f;
    *r = hueChannel(p, q, k + 1.0f / 3.0f);
    *g = hueChannel(p, q, k);
    *b = hueChannel(p, q, k - 1.0f / 3.0f);
}

void shiftHue(Uint8 rgb[3], int shift) {
    float h, s, l;
    rgbToHsl(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, &h, &s, &l);
    h += static_cast<float>(shift);
    while (h < 0.0f) h += 360.0f;
    while (h > 360.0f) h -= 360.0f;
    float out[3];
    hslToRgb(h, s, l, &out[0], &out[1], &out[2]);
    for (int c = 0; c < 3; ++c) {
        rgb[c] = static_cast<Uint8>(static_cast<int>(out[c] * 255.0f));
    }
}

void HueTurns::turn(Uint8 palette[256][3]) {
    for (const Turned& known : known_) {
        if (std::memcmp(known.from, palette, sizeof known.from) == 0) {
            std::memcpy(palette, known.to, sizeof known.to);
            return;
        }
    }
    known_.emplace_back();
    Turned& added = known_.back();
    std::memcpy(added.from, palette, sizeof added.from);
    for (int c = 0; c < 256; ++c) shiftHue(palette[c], hueShift_);
    std::memcpy(added.to, palette, sizeof added.to);
}

// --- Sprite ---------------------------------------------------------------------------------

Sprite::Sprite() : palette{}, purgeOnLevelChange(0), frameCount(0), width(0), height(0) {}

Sprite::~Sprite() { freeFrames(); }

void Sprite::freeFrames() {
    for (SDL_Surface* surface : screenFrames_) SDL_FreeSurface(surface);
    screenFrames_.clear();
    for (SDL_Surface* surface : frames) SDL_FreeSurface(surface);
    for (SDL_Surface* surface : outlineFrames) SDL_FreeSurface(surface);
    for (SDL_Surface* surface : pixelOwners_) SDL_FreeSurface(surface);
    pixelOwners_.clear();
    frames.clear();
    outlineFrames.clear();
    outlined_ = false;
    frameDelays.clear();
    frameCount = 0;
    width = 0;
    height = 0;
    name.clear();
}

void Sprite::addFrame(SDL_Surface* frame, Uint16 delayMs, bool withOutline) {
    if (!frame) {
        addPlaceholderFrame(withOutline);
        return;
    }
    frames.push_back(frame);
    frameDelays.push_back(delayMs);
    if (withOutline) outlined_ = true;
    frameCount = static_cast<Uint16>(frames.size());
    if (frames.size() == 1) {
        width = static_cast<Uint16>(frame->w);
        height = static_cast<Uint16>(frame->h);
    }
}

const std::vector<SDL_Surface*>& Sprite::outlines() {
    if (outlined_) {
        for (size_t i = outlineFrames.size(); i < frames.size(); ++i) outlineFrames.push_back(buildOutline(frames[i]));
    }
    return outlineFrames;
}

void Sprite::addPlaceholderFrame(bool withOutline) {
    SDL_Surface* placeholder = makePlaceholderSurface();
    if (placeholder) {
        addFrame(placeholder, 1000, withOutline);
    }
}

void Sprite::loadSpr(const std::string& path, const char* palettePath, int hueShift, bool whiteSilhouette,
                     bool noZoom) {
    if (endsWithPng(path)) {
        loadPng(path, !noZoom);
        return;
    }
    const bool doubled = !noZoom;
    freeFrames();
    name = path;

    SprFile spr;
    std::string error;
    if (!readSprFile(dataPath(path), spr, error)) {
        reportBrokenPicture(error);
        addPlaceholderFrame(true);
        return;
    }
    logDebug(path + " : numFrames=" + std::to_string(spr.frames.size()) + ", width=" + std::to_string(spr.width) +
             ", height=" + std::to_string(spr.height));

    Uint8 external[kPaletteBytes];
    bool useExternal = false;
    if (palettePath && *palettePath) {
        useExternal = readPaletteFile(dataPath(palettePath), external, error);
        if (!useExternal) {
            reportBrokenPicture(error + "; the sprite " + path + " keeps its own colours");
        }
    }

    BrokenPictureReport brokenFrames;
    for (size_t i = 0; i < spr.frames.size(); ++i) {
        const SprFrame& source = spr.frames[i];
        std::memcpy(palette, source.palette, kPaletteBytes);
        if (hueShift != -1) {
            for (auto& entry : palette) shiftHue(entry, hueShift);
        }
        const Uint8* shown = useExternal ? external : &palette[0][0];
        SDL_Color colours[256];
        for (int c = 0; c < 256; ++c) {
            colours[c] = {shown[3 * c], shown[3 * c + 1], shown[3 * c + 2], 0};
            if (whiteSilhouette && i == 0 && c > 0) {
                colours[c] = {255, 255, 255, 0};
            }
        }
        SDL_Surface* frame = buildSprFrame(spr, source, colours, doubled);
        if (!frame) {
            brokenFrames.add(path + ": frame " + std::to_string(i) + " could not be made: " + SDL_GetError());
        }
        addFrame(frame, source.delayMs, true);
    }
}

void Sprite::copyRecoloured(const Sprite& base, const char* palettePath, int hueShift, HueTurns* turns) {
    freeFrames();
    name = base.name;
    std::memcpy(palette, base.palette, sizeof palette);
    if (hueShift != -1 && turns && turns->hueShift() == hueShift) {
        turns->turn(palette);
    } else if (hueShift != -1) {
        for (auto& entry : palette) shiftHue(entry, hueShift);
    }
    Uint8 external[kPaletteBytes];
    bool useExternal = false;
    if (palettePath && *palettePath) {
        std::string error;
        useExternal = readPaletteFile(dataPath(palettePath), external, error);
        if (!useExternal) {
            reportBrokenPicture(error + "; the sprite " + base.name + " keeps its own colours");
        }
    }
    Recolouring recolouring(useExternal ? external : nullptr, hueShift);
    // The base's frames mostly show its palette, which is turned above already.
    recolouring.knowTurned(base.palette, palette);
    for (size_t i = 0; i < base.frames.size(); ++i) {
        SDL_Surface* frame = frameRecoloured(base.frames[i], recolouring);
        if (frame && frame != base.frames[i] && frame->pixels == base.frames[i]->pixels) {
            // The pixels stay while this sprite shows them, even if the base is freed first.
            ++base.frames[i]->refcount;
            pixelOwners_.push_back(base.frames[i]);
        }
        if (!frame) {
            reportBrokenPicture(base.name + ": frame " + std::to_string(i) + " could not be copied: " + SDL_GetError());
            frame = makePlaceholderSurface();
        }
        if (!frame) continue;
        frames.push_back(frame);
        frameDelays.push_back(i < base.frameDelays.size() ? base.frameDelays[i] : 1000);
    }
    // The outline depends only on which pixels are opaque: the base's surfaces made so far serve
    // both, and the copy makes the rest from its own frames, which show the same pixels.
    for (SDL_Surface* outline : base.outlineFrames) {
        if (outline) ++outline->refcount;
        outlineFrames.push_back(outline);
    }
    outlined_ = base.outlined_ || !base.outlineFrames.empty();
    frameCount = static_cast<Uint16>(frames.size());
    width = base.width;
    height = base.height;
}

void Sprite::loadPng(const std::string& path, bool doubled) {
    freeFrames();
    name = path;
    const std::string file = dataPath(path);
    // Before the data is mounted nothing exists; the file system would crash on the question.
    if (!PHYSFS_isInit() || !PHYSFS_exists(file.c_str())) {
        reportBrokenPicture("PNG Sprite " + path + " not found.");
        addPlaceholderFrame(true);
        return;
    }
    SDL_Surface* surface = doubled ? loadPngSurface(file.c_str()) : loadImage(file.c_str());
    if (!surface) {
        reportBrokenPicture("Couldn't load PNG file " + path + ".");
    }
    addFrame(surface, 1000, true);
}

void Sprite::loadPngSeries(const std::string& basePath, int first, int count, Uint16 frameTimeMs, bool doubled) {
    freeFrames();
    name = basePath;
    if (count > kMaxSprFrames) {
        reportBrokenPicture(basePath + ": a series of " + std::to_string(count) + " pictures is cut to " +
                            std::to_string(kMaxSprFrames));
        count = kMaxSprFrames;
    }
    BrokenPictureReport brokenPictures;
    for (int i = 0; i < count; ++i) {
        char suffix[32];
        // The numbers come from databases: the sum must not wrap, whatever they hold.
        std::snprintf(suffix, sizeof suffix, "%04lld.png", static_cast<long long>(first) + i);
        const std::string file = dataPath(basePath + suffix);
        SDL_Surface* surface = nullptr;
        if (!PHYSFS_isInit() || !PHYSFS_exists(file.c_str())) {
            brokenPictures.add("PNG Sprite " + basePath + suffix + " not found.");
        } else {
            surface = doubled ? loadPngSurface(file.c_str()) : loadImage(file.c_str());
            if (!surface) {
                brokenPictures.add("Couldn't load PNG file " + basePath + suffix + ".");
            }
        }
        if (!surface) {
            surface = makePlaceholderSurface();
        }
        if (surface) {
            addFrame(surface, frameTimeMs, false);
        }
    }
}

void Sprite::fromSurface(SDL_Surface* surface) {
    freeFrames();
    if (surface) {
        addFrame(surface, 1000, false);
    }
}

void Sprite::blitFrame(Sint16 x, Sint16 y, int frame) {
    if (frames.empty()) {
        return;
    }
    frame = std::max(0, std::min(frame, static_cast<int>(frames.size()) - 1));
    SDL_Rect where = {x, y, 0, 0};
    SDL_Surface* copy = screenFrames_.size() == frames.size() ? screenFrames_[static_cast<size_t>(frame)] : nullptr;
    blitSurface(copy ? copy : frames[static_cast<size_t>(frame)], nullptr, g_screen, &where);
}

namespace {

// Transparent by the surface's colour key or, with an alpha channel, by an alpha of 0.
bool transparentPixel(const SDL_Surface* surface, Uint32 pixel) {
    if ((surface->flags & SDL_SRCCOLORKEY) && pixel == surface->format->colorkey) return true;
    return surface->format->Amask != 0 && (pixel & surface->format->Amask) == 0;
}

Uint32 pixelAt(const SDL_Surface* surface, int x, int y) {
    const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    switch (surface->format->BytesPerPixel) {
    case 1: return row[x];
    case 2: return reinterpret_cast<const Uint16*>(row)[x];
    case 4: return reinterpret_cast<const Uint32*>(row)[x];
    default: {
        const Uint8* p = row + x * 3;
        return SDL_BYTEORDER == SDL_BIG_ENDIAN ? Uint32(p[0] << 16 | p[1] << 8 | p[2]) : Uint32(p[0] | p[1] << 8 | p[2] << 16);
    }
    }
}

}  // namespace

int Sprite::topInkRow(int frame) const {
    if (frames.empty()) return 0;
    frame = std::max(0, std::min(frame, static_cast<int>(frames.size()) - 1));
    SDL_Surface* surface = frames[static_cast<size_t>(frame)];
    if (!surface || SDL_LockSurface(surface) != 0) return 0;
    int row = 0;
    bool found = false;
    for (; row < surface->h && !found; ++row) {
        for (int x = 0; x < surface->w && !found; ++x) found = !transparentPixel(surface, pixelAt(surface, x, row));
    }
    SDL_UnlockSurface(surface);
    return found ? row - 1 : surface->h;
}

void Sprite::keepScreenCopies() {
    for (SDL_Surface* surface : screenFrames_) SDL_FreeSurface(surface);
    screenFrames_.clear();
    if (!g_screen) return;
    for (SDL_Surface* frame : frames) screenFrames_.push_back(copyInScreenFormat(frame, g_screen->format));
}
