#include "engine/text_cache.h"

#include "engine/fonts.h"

#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

// Enough for every text of a busy game screen with its tooltips, several times over.
constexpr size_t kKeptLines = 512;

struct KeptLine {
    std::string key;
    SDL_Surface* surface;
};

// Most recently drawn first; the map finds a line's place in the list.
struct KeptLines {
    std::list<KeptLine> order;
    std::unordered_map<std::string, std::list<KeptLine>::iterator> byKey;
};

// Never destroyed: the shut-down may run from an exit handler, after static objects are gone.
KeptLines& keptLines() {
    static KeptLines* lines = new KeptLines;
    return *lines;
}

bool isGameFont(const TTF_Font* font) {
    return font != nullptr && (font == g_fontLarge || font == g_fontMedium || font == g_fontSmall || font == g_fontPlain ||
                               font == g_fontTiny);
}

// The font's size and style go into the key with its address: a font closed without closeFonts
// (as a test may) can leave its address to another.
std::string keyOf(const char* text, TTF_Font* font, SDL_Color colour) {
    std::string key(reinterpret_cast<const char*>(&font), sizeof font);
    const int measures[] = {TTF_FontHeight(font), TTF_FontAscent(font), TTF_FontDescent(font), TTF_GetFontStyle(font)};
    key.append(reinterpret_cast<const char*>(measures), sizeof measures);
    key.push_back(static_cast<char>(colour.r));
    key.push_back(static_cast<char>(colour.g));
    key.push_back(static_cast<char>(colour.b));
    key.push_back(static_cast<char>(colour.unused));
    key += text;
    return key;
}

void dropLeastRecent(KeptLines& lines) {
    KeptLine& last = lines.order.back();
    lines.byKey.erase(last.key);
    SDL_FreeSurface(last.surface);
    lines.order.pop_back();
}

}  // namespace

SDL_Surface* cachedRenderedText(const char* text, TTF_Font* font, SDL_Color colour) {
    if (text == nullptr || *text == '\0' || !isGameFont(font)) return nullptr;
    KeptLines& lines = keptLines();
    std::string key = keyOf(text, font, colour);
    auto found = lines.byKey.find(key);
    if (found != lines.byKey.end()) {
        lines.order.splice(lines.order.begin(), lines.order, found->second);
        return found->second->surface;
    }
    SDL_Surface* rendered = TTF_RenderText_Blended(font, text, colour);
    if (rendered == nullptr) return nullptr;
    if (lines.order.size() >= kKeptLines) dropLeastRecent(lines);
    lines.order.push_front(KeptLine{key, rendered});
    lines.byKey.emplace(std::move(key), lines.order.begin());
    return rendered;
}

void forgetRenderedText() {
    KeptLines& lines = keptLines();
    for (KeptLine& line : lines.order) SDL_FreeSurface(line.surface);
    lines.order.clear();
    lines.byKey.clear();
}
