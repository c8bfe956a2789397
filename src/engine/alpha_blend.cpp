#include "engine/alpha_blend.h"

#include "platform/platform.h"

#include <algorithm>

namespace {

// A picture as loaded (bytes R, G, B, A in memory) onto the screen's X, R, G, B words, the pair
// for which SDL takes its generic blend.
bool blendedHere(const SDL_Surface& picture, const SDL_Surface& target) {
    const SDL_PixelFormat& from = *picture.format;
    const SDL_PixelFormat& to = *target.format;
    const bool loadedPicture = from.BytesPerPixel == 4 && from.Rmask == 0x000000ff && from.Gmask == 0x0000ff00 &&
                               from.Bmask == 0x00ff0000 && from.Amask == 0xff000000;
    const bool screenWords = to.BytesPerPixel == 4 && to.Rmask == 0x00ff0000 && to.Gmask == 0x0000ff00 &&
                             to.Bmask == 0x000000ff && to.Amask == 0;
    return loadedPicture && screenWords && (picture.flags & SDL_SRCALPHA) &&
           !(picture.flags & (SDL_SRCCOLORKEY | SDL_RLEACCEL)) && !(target.flags & SDL_RLEACCEL);
}

// SDL's blend of one channel, in its unsigned arithmetic: where the picture is darker than the
// target the result also carries a bit far above the channel, which lands in the pixel's unused
// top byte for the channel at its bottom (blue). SDL leaves that bit; so does this.
Uint32 blendChannel(Uint32 s, Uint32 d, Uint32 a) { return (((s - d) * a + 255) >> 8) + d; }

void blendRow(const Uint32* from, Uint32* to, int width) {
    for (int i = 0; i < width; ++i) {
        const Uint32 s = from[i];
        const Uint32 a = s >> 24;
        const Uint32 d = to[i];
        const Uint32 r = blendChannel(s & 0xff, d >> 16 & 0xff, a);
        const Uint32 g = blendChannel(s >> 8 & 0xff, d >> 8 & 0xff, a);
        const Uint32 b = blendChannel(s >> 16 & 0xff, d & 0xff, a);
        // A clear pixel leaves the target's as it is, its top byte too; without a branch the
        // loop runs several pixels at a time.
        to[i] = a != 0 ? (r << 16 | g << 8 | b) : d;
    }
}

}  // namespace

void blitBlendedAt(SDL_Surface* picture, SDL_Surface* target, int x, int y) {
    if (!picture || !target) return;
    if (!blendedHere(*picture, *target)) {
        blitImageAt(picture, target, x, y);
        return;
    }
    const SDL_Rect& clip = target->clip_rect;
    const int left = std::max(x, static_cast<int>(clip.x)), top = std::max(y, static_cast<int>(clip.y));
    const int right = std::min(x + picture->w, clip.x + clip.w), bottom = std::min(y + picture->h, clip.y + clip.h);
    if (left >= right || top >= bottom) return;
    if (SDL_LockSurface(target) != 0) return;
    if (SDL_LockSurface(picture) != 0) {
        SDL_UnlockSurface(target);
        return;
    }
    for (int row = top; row < bottom; ++row) {
        const Uint32* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) +
                                                             (row - y) * picture->pitch) + (left - x);
        Uint32* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + row * target->pitch) + left;
        blendRow(from, to, right - left);
    }
    SDL_UnlockSurface(picture);
    SDL_UnlockSurface(target);
}
