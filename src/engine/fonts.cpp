/*
 * Opens one font file at several sizes and closes the fonts again, both through the same global
 * pointers. Loading begins by closing, and closing first drops the text rendered with the old
 * fonts.
 */
#include "engine/fonts.h"

#include "engine/text_cache.h"
#include "platform/log.h"

TTF_Font* g_fontLarge = nullptr;
TTF_Font* g_fontMedium = nullptr;
TTF_Font* g_fontSmall = nullptr;
TTF_Font* g_fontPlain = nullptr;
TTF_Font* g_fontTiny = nullptr;

const char* const kFontPath = "fonts/Austin.ttf";

bool loadFonts() {
    struct Slot {
        TTF_Font** font;
        int points;
    };
    const Slot slots[] = {{&g_fontLarge, 32}, {&g_fontMedium, 18}, {&g_fontSmall, 14}, {&g_fontPlain, 18}, {&g_fontTiny, 8}};
    // Opening them again closes the last ones.
    closeFonts();
    // Stops at the first failure: fonts opened before it stay open and the later ones stay null,
    // which closeFonts copes with.
    for (const Slot& slot : slots) {
        *slot.font = TTF_OpenFont(kFontPath, slot.points);
        if (!*slot.font) {
            logLine(std::string("Couldn't open the font ") + kFontPath + ": " + TTF_GetError());
            return false;
        }
    }
    return true;
}

void closeFonts() {
    // A font opened later may take a closed one's address.
    forgetRenderedText();
    TTF_Font** fonts[] = {&g_fontLarge, &g_fontMedium, &g_fontSmall, &g_fontPlain, &g_fontTiny};
    for (TTF_Font** font : fonts) {
        if (*font) {
            TTF_CloseFont(*font);
            *font = nullptr;
        }
    }
}
