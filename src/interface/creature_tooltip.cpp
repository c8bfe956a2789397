/*
 * Measures a creature's texts, places a box of that size near the mouse and draws the texts and
 * buff rows down it, returning the box. Size comes first because placement and background need it,
 * so the measuring and drawing halves must agree on which parts are present. The small helpers
 * treat null and empty text alike, as nothing to measure or draw.
 */
#include "interface/creature_tooltip.h"

#include <algorithm>

#include "creatures/hittable.h"
#include "engine/fonts.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "platform/input.h"
#include "world/buff.h"

namespace {

bool hasText(const char* text) { return text != nullptr && text[0] != '\0'; }
int smallWidth(const char* text) { return hasText(text) ? textWidth(text, g_fontSmall) : 0; }
int smallHeight(const char* text) { return hasText(text) ? textHeight(text, g_fontSmall) : 0; }

void drawSmall(int x, int y, const char* text, SDL_Color colour) {
    if (hasText(text)) drawText(x, y, text, colour, nullptr, g_fontSmall);
}

}  // namespace

TooltipBox showCreatureTooltip(const Hittable& creature, const char* title, SDL_Color lineColour, const char* subtitle,
                               const char* line, const char* body) {
    if (!hasText(title)) return {};
    int width = smallWidth(title);
    // A body widens a narrow box to at least 160, giving the wrapped text room; a title 90 wide
    // then yields 160.
    if (body != nullptr) width = std::max(width, 160);
    if (subtitle != nullptr) width = std::max(width, smallWidth(subtitle));
    width = std::max(width, smallWidth(line));
    const int bodyHeight = hasText(body) ? measureWrappedText(body, g_fontSmall, width) : 0;
    // A title, a subtitle and two buffs without line or body make 16 + 16 + 76 = 108.
    const int height = 16 + (subtitle ? 16 : 0) + (line ? 16 : 0) + bodyHeight + 38 * static_cast<int>(creature.buffs.size());

    int mouseX = 0, mouseY = 0;
    getMouseStateLogged(&mouseX, &mouseY);
    const TooltipBox box = placeTooltip(mouseX, mouseY, width, height, 3);
    fillTooltipBox(box, 0);
    drawSmall(box.left + 3, box.top, title, kTooltipTitleColour);
    // Holds the top of the latest text, while last supplies the height by which the next one moves
    // down.
    int position = box.top;
    const char* last = title;
    if (subtitle) {
        position += smallHeight(last);
        drawSmall(box.left + 3, position, subtitle, kTooltipSubtitleColour);
        last = subtitle;
    }
    if (line) {
        position += smallHeight(last);
        drawSmall(box.left + 3, position, line, lineColour);
    }
    if (hasText(body)) {
        position += drawWrappedText(body, box.left + 3, position + 18, box.right() - 3, box.bottom() - 3, g_fontSmall,
                                    kTooltipBodyColour);
    }
    for (const Buff* buff : creature.buffs) {
        // A buff without an icon still gets its name and its full row. From position 100, icons
        // start at 118 and 150 and names at 126 and 158.
        if (buff->iconSprite) buff->iconSprite->blitFrame(static_cast<Sint16>(box.left + 3), static_cast<Sint16>(position + 18), 0);
        drawSmall(box.left + 38, position + 26, buff->name.c_str(), kTooltipTitleColour);
        position += 32;
    }
    return box;
}
