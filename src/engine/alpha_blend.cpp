#include "engine/alpha_blend.h"

#include "platform/platform.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Two pixels of blendChannel's results, each channel a 16-bit lane in the target's order (B, G, R,
// top byte), from the pictures' bytes widened to 16 bits (R, G, B, A and B, G, R, X).
__m128i blendTwo(__m128i from, __m128i to) {
    const int bgra = _MM_SHUFFLE(3, 0, 1, 2);
    const __m128i s = _mm_shufflehi_epi16(_mm_shufflelo_epi16(from, bgra), bgra);
    const int alpha = _MM_SHUFFLE(3, 3, 3, 3);
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(from, alpha), alpha);
    const __m128i difference = _mm_sub_epi16(s, to);
    const __m128i low = _mm_mullo_epi16(difference, a), high = _mm_mulhi_epi16(difference, a);
    const __m128i round = _mm_set1_epi32(255);
    // (s - d) * a + 255, shifted down with its sign: the result less the target's channel.
    const __m128i first = _mm_srai_epi32(_mm_add_epi32(_mm_unpacklo_epi16(low, high), round), 8);
    const __m128i second = _mm_srai_epi32(_mm_add_epi32(_mm_unpackhi_epi16(low, high), round), 8);
    const __m128i change = _mm_packs_epi32(first, second);
    const __m128i channels = _mm_add_epi16(change, to);
    // Blue's carry, where its change is below 0, goes to the top byte; the other carries fall
    // off the word's top.
    const int blueEverywhere = _MM_SHUFFLE(0, 0, 0, 0);
    const __m128i carry = _mm_srli_epi16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(change, blueEverywhere), blueEverywhere), 15);
    const __m128i topLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    return _mm_or_si128(_mm_andnot_si128(topLanes, channels), _mm_and_si128(topLanes, carry));
}
#endif

void blendRow(const Uint32* from, Uint32* to, int width) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; i + 4 <= width; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        const __m128i blended = _mm_packus_epi16(blendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                                 blendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
        const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(s, alphaBytes), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                         _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, blended)));
    }
#endif
    for (; i < width; ++i) {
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

void blitBlendedSpansAt(SDL_Surface* picture, SDL_Surface* target, int x, int y, const std::vector<PictureSpan>& spans) {
    if (!picture || !target) return;
    if (!blendedHere(*picture, *target)) {
        blitImageAt(picture, target, x, y);
        return;
    }
    const SDL_Rect& clip = target->clip_rect;
    if (SDL_LockSurface(target) != 0) return;
    if (SDL_LockSurface(picture) != 0) {
        SDL_UnlockSurface(target);
        return;
    }
    for (const PictureSpan& span : spans) {
        const int row = y + span.row;
        if (span.row < 0 || span.row >= picture->h || row < clip.y || row >= clip.y + clip.h) continue;
        const int left = std::max({x + span.from, x, static_cast<int>(clip.x)});
        const int right = std::min({x + span.to, x + picture->w, clip.x + clip.w});
        if (left >= right) continue;
        const Uint32* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) +
                                                             span.row * picture->pitch) + (left - x);
        Uint32* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + row * target->pitch) + left;
        blendRow(from, to, right - left);
    }
    SDL_UnlockSurface(picture);
    SDL_UnlockSurface(target);
}
