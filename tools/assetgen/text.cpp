/*
 * Renders UTF-8 text through SDL_ttf into Image pictures. initText must succeed first, since it
 * starts the library and stores the path from which fonts are later opened on demand. textMask
 * produces glyph coverage, and renderText colours it and stacks shadow, outline and fill on a
 * padded canvas. The draw functions place that canvas on a target picture, allowing for its
 * padding. shutdownText releases the cached fonts and the library.
 */
#include "text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <mutex>
#include <utility>

namespace gen {

namespace {

// Guards the path, the font cache and the SDL_ttf calls. fontFor does not lock, so its callers
// must already hold this. The mutex is not recursive: textMask and textWidth each take it
// themselves, so neither may be called with it held.
std::mutex g_textMutex;
std::string g_fontPath;
std::map<std::pair<int, bool>, TTF_Font*> g_fonts;

TTF_Font* fontFor(int size, bool bold) {
    auto key = std::make_pair(size, bold);
    auto it = g_fonts.find(key);
    if (it != g_fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(g_fontPath.c_str(), size);
    if (font) {
        TTF_SetFontStyle(font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        TTF_SetFontKerning(font, 1);
    }
    // A failed open is cached as null too, so that size and weight keep failing without another
    // disk access until shutdownText clears the map.
    g_fonts[key] = font;
    return font;
}

}  // namespace

bool initText(const std::string& fontPath) {
    std::lock_guard<std::mutex> lock(g_textMutex);
    if (!TTF_WasInit() && TTF_Init() != 0) return false;
    g_fontPath = fontPath;
    // The probe only proves the font can be opened. fontFor opens the path again for each new size
    // and weight, so the file must stay readable after this returns.
    TTF_Font* probe = TTF_OpenFont(fontPath.c_str(), 12);
    if (!probe) return false;
    TTF_CloseFont(probe);
    return true;
}

void shutdownText() {
    std::lock_guard<std::mutex> lock(g_textMutex);
    // Fonts must be closed before TTF_Quit, because closing them needs the library still running.
    for (auto& [key, font] : g_fonts)
        if (font) TTF_CloseFont(font);
    g_fonts.clear();
    if (TTF_WasInit()) TTF_Quit();
}

Image textMask(const std::string& text, int pointSize, bool bold) {
    if (text.empty()) return Image();
    // FreeType state is shared by every font object: one renderer at a time.
    std::lock_guard<std::mutex> lock(g_textMutex);
    TTF_Font* font = fontFor(pointSize, bold);
    if (!font) return Image();
    SDL_Color white{255, 255, 255, 0};
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (!s) return Image();
    Image out(s->w, s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // Blended rendering gives 32-bit pixels, hence x * 4. Rows advance by pitch, which may
            // be larger than the width times four.
            Uint32 p = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
            Uint8 r, g, b, a;
            SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
            out.set(x, y, Color{1, 1, 1, a / 255.0f});
        }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return out;
}

int textWidth(const std::string& text, int pointSize, bool bold) {
    if (text.empty()) return 0;
    std::lock_guard<std::mutex> lock(g_textMutex);
    TTF_Font* font = fontFor(pointSize, bold);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

Image renderText(const std::string& text, const TextStyle& st) {
    Image mask = textMask(text, st.size, st.bold);
    if (mask.empty()) return mask;
    // Room on each side for outline, blur and the larger shadow offset, plus one spare pixel. With
    // outline 2, blur 1.5 and offsets 2 and 3 this is 2 + 3 + 3 + 1 = 9, so the picture grows by
    // 18 both ways. drawTextAt repeats this formula, and the two must stay equal.
    int pad = st.outlineWidth + static_cast<int>(st.shadowBlur * 2) + std::max(std::abs(st.shadowDx), std::abs(st.shadowDy)) + 1;
    int w = mask.width() + 2 * pad, h = mask.height() + 2 * pad;
    Image fillLayer(w, h);
    for (int y = 0; y < mask.height(); ++y) {
        // Runs from 0 on the top row to 1 on the bottom; in a mask 21 rows high, row 10 gives 0.5.
        // A single-row mask would divide by zero, so it takes the top colour.
        float t = mask.height() > 1 ? static_cast<float>(y) / (mask.height() - 1) : 0;
        Color c = mix(st.top, st.bottom, t);
        for (int x = 0; x < mask.width(); ++x) {
            float a = mask.get(x, y).a;
            if (a > 0) fillLayer.set(x + pad, y + pad, withAlpha(c, a * c.a));
        }
    }
    Image out(w, h);
    if (st.shadow.a > 0) {
        Image shadow(w, h);
        // With an outline, the shadow is built from the outlined shape, so that it follows the
        // outer edge and not the bare letters.
        Image base = st.outlineWidth > 0 ? outlined(silhouette(fillLayer, Color{1, 1, 1, 1}), Color{1, 1, 1, 1}, st.outlineWidth, 0.3f)
                                         : silhouette(fillLayer, Color{1, 1, 1, 1});
        shadow.draw(silhouette(base, st.shadow), st.shadowDx, st.shadowDy);
        out.draw(st.shadowBlur > 0 ? blurred(shadow, st.shadowBlur) : shadow, 0, 0);
    }
    if (st.outlineWidth > 0 && st.outline.a > 0) {
        // A soft outline: the mask grown by the width, coverage taken from its neighbourhood.
        Image ring(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float best = 0;
                for (int dy = -st.outlineWidth; dy <= st.outlineWidth; ++dy)
                    for (int dx = -st.outlineWidth; dx <= st.outlineWidth; ++dx) {
                        // The extra 1 rounds out small discs. Width 1 has limit 2, so diagonal
                        // neighbours count; width 2 has limit 5, which admits (2, 1) but not (2,
                        // 2).
                        if (dx * dx + dy * dy > st.outlineWidth * st.outlineWidth + 1) continue;
                        // Around the picture's border these coordinates fall outside fillLayer, so
                        // this relies on Image::get accepting them.
                        best = std::max(best, fillLayer.get(x + dx, y + dy).a);
                    }
                if (best > 0) ring.set(x, y, withAlpha(st.outline, best * st.outline.a));
            }
        out.draw(ring, 0, 0);
    }
    // The fill goes last because the ring also covers the area under the letters and would
    // otherwise hide them.
    out.draw(fillLayer, 0, 0);
    return out;
}

void drawTextCentred(Image& img, const std::string& text, float cx, float cy, TextStyle style, int maxWidth) {
    if (maxWidth > 0)
        while (style.size > 6 && textWidth(text, style.size, style.bold) > maxWidth) --style.size;
    Image t = renderText(text, style);
    if (t.empty()) return;
    img.draw(t, static_cast<int>(std::lround(cx - t.width() / 2.0f)), static_cast<int>(std::lround(cy - t.height() / 2.0f)));
}

void drawTextAt(Image& img, const std::string& text, int x, int y, const TextStyle& style) {
    Image t = renderText(text, style);
    int pad = style.outlineWidth + static_cast<int>(style.shadowBlur * 2) + std::max(std::abs(style.shadowDx), std::abs(style.shadowDy)) + 1;
    // Stepping back by the padding puts the text mask's corner at (x, y), while outline and shadow
    // may spill above and to the left.
    img.draw(t, x - pad, y - pad);
}

TextStyle goldTitle(int size) {
    TextStyle s;
    s.size = size;
    s.bold = true;
    s.top = rgb(0xfff1b8);
    s.bottom = rgb(0xc9891e);
    s.outline = rgb(0x2a1606, 0.95f);
    // Titles of 28 points and up get a two-pixel outline, smaller ones a single pixel.
    s.outlineWidth = size >= 28 ? 2 : 1;
    s.shadow = rgb(0x000000, 0.7f);
    s.shadowDx = 2;
    s.shadowDy = 3;
    s.shadowBlur = 1.5f;
    return s;
}

TextStyle parchmentInk(int size) {
    TextStyle s;
    s.size = size;
    // Outline width stays at its default 0, so renderText skips the ring and casts the shadow from
    // the letters themselves.
    s.top = rgb(0x3b2414);
    s.bottom = rgb(0x24150a);
    s.shadow = rgb(0xfff4d6, 0.5f);
    s.shadowDx = 1;
    s.shadowDy = 1;
    return s;
}

TextStyle buttonLabel(int size, int state) {
    TextStyle s;
    s.size = size;
    s.bold = true;
    switch (state) {
        case 1:
            s.top = rgb(0xfffbe0);
            s.bottom = rgb(0xffd36a);
            break;
        case 2:
            s.top = rgb(0xe8cf8a);
            s.bottom = rgb(0xb48a34);
            break;
        case 3:
            s.top = rgb(0x8d8478);
            s.bottom = rgb(0x6a6259);
            break;
        // State 0 and any unlisted value get the normal colours.
        default:
            s.top = rgb(0xf7e3a6);
            s.bottom = rgb(0xd9a441);
            break;
    }
    s.outline = rgb(0x1c0f05, 0.9f);
    s.outlineWidth = 1;
    s.shadow = rgb(0x000000, 0.6f);
    s.shadowDx = 1;
    s.shadowDy = 2;
    return s;
}

}  // namespace gen
