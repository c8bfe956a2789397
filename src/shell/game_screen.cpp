#include "shell/game_screen.h"

#include "creatures/hero_hand.h"
#include "creatures/player.h"
#include "creatures/hero_skills.h"
#include "creatures/skill_db.h"
#include "engine/bob.h"
#include "engine/eye_candy.h"
#include "engine/fonts.h"
#include "engine/sprite_cache.h"
#include "engine/text.h"
#include "engine/tooltip_frame.h"
#include "interface/ability_quickbar.h"
#include "interface/belt.h"
#include "interface/inventory_window.h"
#include "levels/branch_db.h"
#include "levels/level.h"
#include "shell/game_flow.h"
#include "shell/game_mouse.h"
#include "levels/game_obj.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/ui_resources.h"
#include "interface/ability_tooltip.h"
#include "interface/buff_column.h"
#include "interface/char_panel.h"
#include "interface/hover_tooltip.h"
#include "interface/hud.h"
#include "interface/item_tooltips.h"
#include "interface/minimap.h"
#include "interface/portrait.h"
#include "interface/toolkit_windows.h"
#include "things/skill_item.h"
#include "world/spell_db.h"
#include "world/stat_tooltips.h"
#include "world/text_db.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

int g_discoveryPictureMs = 0;
SDL_Surface* g_discoveryPicture = nullptr;
Uint8 g_windowActive = 1;

SDL_Surface* g_lifeBarImage = nullptr;
SDL_Surface* g_expBarImage = nullptr;
SDL_Surface* g_manaBarImages[2] = {nullptr, nullptr};

namespace {

int topBandHeight() { return g_screenHeight >= 768 ? 64 : 32; }

// The rows of the bottom bar's picture where every pixel is opaque, found when the picture is
// loaded: the map under them never shows.
struct OpaqueRows {
    const SDL_Surface* image = nullptr;
    int first = 0;
    int end = 0;
};
OpaqueRows g_barOpaqueRows;

bool rowIsOpaque(SDL_Surface* image, int y) {
    if (!image->format->Amask) return !(image->flags & SDL_SRCCOLORKEY);
    const int bytes = image->format->BytesPerPixel;
    const Uint8* row = static_cast<const Uint8*>(image->pixels) + static_cast<size_t>(y) * image->pitch;
    for (int x = 0; x < image->w; ++x) {
        Uint32 pixel = 0;
        std::memcpy(&pixel, row + static_cast<size_t>(x) * bytes, std::min(bytes, 4));
        if ((pixel & image->format->Amask) != image->format->Amask) return false;
    }
    return true;
}

// The longest run of opaque rows; read before the picture is run-length encoded.
OpaqueRows opaqueRowsOf(SDL_Surface* image) {
    OpaqueRows rows;
    if (image == nullptr || image->format->BytesPerPixel != 4 || SDL_LockSurface(image) != 0) return rows;
    for (int y = 0; y < image->h;) {
        int end = y;
        while (end < image->h && rowIsOpaque(image, end)) ++end;
        if (end - y > rows.end - rows.first) {
            rows.first = y;
            rows.end = end;
        }
        y = end + 1;
    }
    SDL_UnlockSurface(image);
    rows.image = image;
    return rows;
}

// What the interface covers opaquely after the map is drawn: the band behind the message log and
// the opaque rows of the bottom bar.
std::vector<SDL_Rect> areasCoveredByHud() {
    std::vector<SDL_Rect> covered = {SDL_Rect{0, 0, static_cast<Uint16>(g_screenWidth), static_cast<Uint16>(topBandHeight())}};
    const OpaqueRows& bar = g_barOpaqueRows;
    if (bar.image != nullptr && bar.image == g_bottomBarImage && bar.end > bar.first) {
        const int barTop = hudBarTop();
        covered.push_back(SDL_Rect{static_cast<Sint16>(g_hudX), static_cast<Sint16>(barTop + bar.first),
                                   static_cast<Uint16>(g_bottomBarImage->w), static_cast<Uint16>(bar.end - bar.first)});
    }
    return covered;
}

// The black band behind the message log.
void drawTopBand() {
    SDL_Rect band;
    band.x = 0;
    band.y = 0;
    band.w = static_cast<Uint16>(g_screenWidth);
    band.h = static_cast<Uint16>(topBandHeight());
    SDL_FillRect(g_screen, &band, SDL_MapRGB(g_screen->format, 0, 0, 0));
}

// Square animations are advanced only on and around the screen; off-screen squares keep
// theirs (finished ones included) until they come into view.
void advanceSquareAnimations(Level* level, int ms) {
    const int t = g_tileWidth;
    for (int y = g_cameraY - 1; y <= g_cameraY + g_screenHeight / t + 1; ++y) {
        for (int x = g_cameraX - 1; x <= g_cameraX + g_screenWidth / t; ++x) {
            if (!level->inMap(x, y)) continue;
            Square* square = level->squareAt(x, y);
            for (Bob* bob : square->bobs) bob->animate(ms);
            square->dropFinishedBobs();
        }
    }
}

// The width of a gauge `full` pixels long showing value out of maximum; a maximum of 0 or less
// shows an empty gauge rather than dividing by it.
int gaugeWidth(int full, int value, int maximum) {
    if (maximum <= 0) return 0;
    long long width = static_cast<long long>(full) * value / maximum;
    return static_cast<int>(std::max(0LL, std::min<long long>(width, full)));
}

// The gauge width of the selected spell's mana cost: nothing for a spell that rests instead of
// costing mana, or that costs more than the hero has.
int spellCostWidth(Player* hero, int maxMp) {
    const SpellDef* spell = g_selectedSpell;
    if (spell == nullptr || spell->hasDowntime) return 0;
    const int cost = spell->manaCost(hero->secondaryTotal[kStatMagicPower]);
    if (cost > hero->mp) return 0;
    return gaugeWidth(400, cost, maxMp);
}

void blitColumns(SDL_Surface* image, int srcX, int width, int x, int y) {
    if (image == nullptr || width <= 0 || g_screen == nullptr) return;
    SDL_Rect src = {static_cast<Sint16>(srcX), 0, static_cast<Uint16>(width), static_cast<Uint16>(image->h)};
    SDL_Rect dst = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    blitSurface(image, &src, g_screen, &dst);
}

// A text with a one-pixel black shadow, centred on x.
void drawShadowedCentred(int x, int y, const std::string& text, TTF_Font* font) {
    const SDL_Color black = {0, 0, 0, 0};
    const SDL_Color white = {255, 255, 255, 0};
    drawTextCentred(x + 1, y + 1, text.c_str(), font, black, nullptr);
    drawTextCentred(x, y, text.c_str(), font, white, nullptr);
}

std::string outOf(int value, int maximum) { return std::to_string(value) + " / " + std::to_string(maximum); }

// The pile of coins beside the money, bigger the more there is; loaded on first use.
Sprite* moneyPile(int gold) {
    struct Pile {
        int below;
        const char* key;
        const char* path;
    };
    static const Pile piles[] = {
        {100, "cash1_noscale", "items/cash1.spr"},   {500, "cash2_noscale", "items/cash2.spr"},
        {1000, "cash3_noscale", "items/cash3.spr"},  {2000, "cash4_noscale", "items/cash4.spr"},
        {4000, "cash5_noscale", "items/cash5.spr"},
    };
    for (const Pile& pile : piles) {
        if (gold < pile.below) return getOrLoadSprSprite(pile.key, dataPath(pile.path).c_str(), nullptr, false, true, false);
    }
    return getOrLoadSprSprite("cash6_noscale", dataPath("items/cash6.spr").c_str(), nullptr, false, true, false);
}

void drawMoneyAndGauges(Player* hero, int barTop) {
    drawTextMediumGoldCentred(g_hudX + 83, barTop + 61, std::to_string(hero->gold).c_str());
    if (hero->gold != 0) moneyPile(hero->gold)->blitFrame(g_hudX + 6, barTop + 56, 0);

    const int maxHp = hero->secondaryTotal[kStatLife];
    const int maxMp = hero->secondaryTotal[kStatMana];
    const int needed = experienceToLeaveLevel(hero->level);
    const int lifeWidth = gaugeWidth(400, hero->hp, maxHp);
    const int manaWidth = gaugeWidth(400, hero->mp, maxMp);
    const int expWidth = gaugeWidth(382, hero->experience, needed);
    blitColumns(g_lifeBarImage, 0, lifeWidth, g_hudX + 58, barTop + 92);
    // The mana empties toward the right end; the part the selected spell would cost shows over it.
    blitColumns(g_manaBarImages[0], 400 - manaWidth, manaWidth, g_hudX + 968 - manaWidth, barTop + 92);
    blitColumns(g_manaBarImages[1], 400 - manaWidth, spellCostWidth(hero, maxMp), g_hudX + 968 - manaWidth, barTop + 92);
    blitColumns(g_expBarImage, 0, expWidth, g_hudX + 576, barTop + 85);

    drawShadowedCentred(g_hudX + 256, barTop + 92, outOf(hero->hp, maxHp), g_fontSmall);
    drawShadowedCentred(g_hudX + 768, barTop + 92, outOf(hero->mp, maxMp), g_fontSmall);
    drawShadowedCentred(g_hudX + 767, barTop + 82, outOf(hero->experience, needed), g_fontTiny);
}

// The help markers of the bottom bar, lit while the mouse lies within 12 pixels right of and
// below a marker's corner.
void drawBottomBarHelpMarkers(int barTop) {
    const std::vector<HelpBlock>* blocks = getQuestionBlocks("bottomthing");
    if (blocks == nullptr) return;
    int mouseX = 0, mouseY = 0;
    getMouseStateLogged(&mouseX, &mouseY);
    for (const HelpBlock& block : *blocks) {
        const int x = g_hudX + block.x, y = barTop + block.y;
        const bool lit = mouseX >= x && mouseX <= x + 12 && mouseY >= y && mouseY <= y + 12;
        blitImageAt(g_tooltipHotspotImages[lit ? 1 : 0], g_screen, x, y);
    }
}

constexpr char kActiveItemBody[] =
    "Your currently selected item or skill goes here. To select an item from your belt (to your left), right-click it. "
    "To select a spell from the spell belt (to your right), left-click it. To use your currently active item or skill, "
    "right-click on a target.";

// The belt's item tooltips and the buff column's, while the frame may show one; then the box of
// the readied item or skill, which shows its own whatever came before.
void showSlotAndStatusTooltips(Player& hero, int barTop) {
    int mouseX = 0, mouseY = 0;
    getMouseStateLogged(&mouseX, &mouseY);
    for (int i = 0; i < kBeltSlots; ++i) showTooltipIfHovered(mouseX, mouseY, g_hudX + 134 + 36 * i, barTop + 56, &hero.belt[i]);
    showBuffColumnTooltip(mouseX, mouseY);
    const bool onActiveBox = mouseX >= g_hudX + 578 && mouseX <= g_hudX + 610 && mouseY >= barTop + 43 && mouseY <= barTop + 75;
    if (!onActiveBox) return;
    Item* readied = g_targetingItem;
    if (readied == nullptr) {
        showTextTooltip("Active Item", nullptr, kActiveItemBody, tooltipBorder());
    } else if (readied->isSkillItem()) {
        if (const AbilityDef* ability = static_cast<SkillItem*>(readied)->ability) showAbilityTooltip(*ability, 1);
    } else {
        showItemTooltip(readied, "", 1);
    }
    g_tooltipAllowed = 0;
}

// The attack cursor over a creature a click would strike, else the cursor's own.
void drawGameCursor() {
    int mouseX = 0, mouseY = 0;
    getMouseStateLogged(&mouseX, &mouseY);
    if (clickWouldAttackAt(mouseX, mouseY)) {
        drawAttackCursor();
    } else {
        drawMouseCursor();
    }
}

}  // namespace

void freeHudImages() {
    freeHudButtonImages();
    freeBeltImages();
    freeQuickBarImages();
    g_barOpaqueRows = OpaqueRows();
    for (SDL_Surface** image :
         {&g_bottomBarImage, &g_quickbarSelectImage, &g_lifeBarImage, &g_expBarImage, &g_manaBarImages[0],
          &g_manaBarImages[1], &g_discoveryPicture}) {
        SDL_FreeSurface(*image);
        *image = nullptr;
    }
}

void loadHudImages() {
    freeHudImages();
    loadHudButtonImages();
    loadBeltImages();
    loadQuickBarImages();
    g_bottomBarImage = loadImage(dataPath("ui/gameplay/bottombar_bg.png").c_str());
    g_quickbarSelectImage = loadImage(dataPath("ui/ability_quickbar_select.png").c_str());
    g_barOpaqueRows = opaqueRowsOf(g_bottomBarImage);
    if (g_bottomBarImage) SDL_SetAlpha(g_bottomBarImage, SDL_SRCALPHA | SDL_RLEACCEL, 0);
    g_lifeBarImage = loadImage(dataPath("ui/gameplay/lifebar0.png").c_str());
    g_expBarImage = loadImage(dataPath("ui/gameplay/expbar0.png").c_str());
    g_manaBarImages[0] = loadImage(dataPath("ui/gameplay/manabar0.png").c_str());
    g_manaBarImages[1] = loadImage(dataPath("ui/gameplay/manabar1.png").c_str());
}

void showDiscoveryPicture(const char* path, int ms) {
    if (!g_discoveryPicture) g_discoveryPicture = loadImage(dataPath(path).c_str());
    g_discoveryPictureMs = ms;
}

SDL_Rect mapViewArea() {
    const int top = topBandHeight();
    const int bottom = std::max(top, hudBarTop());
    return SDL_Rect{0, static_cast<Sint16>(top), static_cast<Uint16>(g_screenWidth), static_cast<Uint16>(bottom - top)};
}

void centreCameraOnHero() {
    if (!g_player) return;
    const SDL_Rect view = mapViewArea();
    centreCameraOn(g_player->x, g_player->y, g_player->pixelOffsetX, g_player->pixelOffsetY, view.y, view.y + view.h);
}

void drawGameScreen() {
    g_lastFrameTicks = getTicksLogged();
    if (g_screen == nullptr) return;
    centreCameraOnHero();
    // A level drawn from its kept picture covers the whole screen.
    if (!(g_currentLevel && g_currentLevel->drawingCoversScreen())) SDL_FillRect(g_screen, nullptr, SDL_MapRGB(g_screen->format, 0, 0, 0));

    if (Level* level = g_currentLevel) {
        level->drawFluids(g_cameraX, g_cameraY, g_scrollPixelX, g_scrollPixelY, areasCoveredByHud());
        drawGlints();
        level->drawOverlayAndFog(g_cameraX, g_cameraY, g_scrollPixelX, g_scrollPixelY);
    }
    drawTopBand();
    const int barTop = hudBarTop();
    blitImageAt(g_bottomBarImage, g_screen, g_hudX, barTop);
    if (g_player) drawMoneyAndGauges(g_player, barTop);
    drawBottomBarHelpMarkers(barTop);
    drawHudButtons();
    drawPortrait();
    drawBuffColumn();
    drawMinimap();
    drawBelts();
    drawToolkitWindows();
    if (g_inventoryOpen) drawInventoryWindow();
    if (g_charPanelOpen) drawCharPanel(kCharPanelX, kCharPanelY);
    if (g_player) showSlotAndStatusTooltips(*g_player, barTop);

    if (g_discoveryPictureMs > 0 && g_discoveryPicture) {
        blitImageAt(g_discoveryPicture, g_screen, g_screenCentreX - g_discoveryPicture->w / 2, 300 - g_discoveryPicture->h / 2);
    }
    if (g_player && g_player->dead && g_player->bob.finished && g_gameOverImage) {
        blitImageAt(g_gameOverImage, g_screen, g_screenWidth / 2 - g_gameOverImage->w / 2, 300 - g_gameOverImage->h / 2);
    }
    // Pop-ups belong to the map: one over a creature under the bar stays under it.
    SDL_Rect view = mapViewArea();
    SDL_SetClipRect(g_screen, &view);
    drawEyeCandy();
    SDL_SetClipRect(g_screen, nullptr);
    if (g_windowActive && g_heldItem) {
        int mouseX = 0, mouseY = 0;
        getMouseStateLogged(&mouseX, &mouseY);
        drawHeldItemAtMouse(mouseX, mouseY);
    }
    // Last of the tooltips: only when none of the others showed one this frame.
    if (g_player) showHoverTooltip();
    if (g_windowActive && !g_heldItem) drawGameCursor();
}

void endFrame() {
    flipScreen(g_screen);
    Uint32 now = getTicksLogged();
    g_frameDeltaMs = static_cast<int>(now - g_lastFrameTicks);
    g_idleMs += g_frameDeltaMs;
    if (Player* hero = g_player) {
        Sprite* longIdle = hero->sprites[kHeroLongIdle];
        if (g_idleMs > 60000 && !hero->bob.locked && hero->bob.sprite != longIdle) {
            hero->bob.setSprite(longIdle);
            hero->bob.frame = 0;
            hero->bob.timer = 0;
            hero->bob.finished = 0;
        }
    }
    updateEyeCandy(g_frameDeltaMs);
    updateGlints(g_frameDeltaMs);
    g_discoveryPictureMs -= g_frameDeltaMs;
    if (g_discoveryPictureMs < 0) g_discoveryPictureMs = 0;
    g_cursorBob.animate(g_frameDeltaMs);
    g_skillTomeLearnBob.animate(g_frameDeltaMs);
    for (int i = 0; i < kOverlayBobCount; ++i) {
        // Oiled creatures show the first frame of the oil only.
        if (i != kBobOil) g_overlayBobs[i].animate(g_frameDeltaMs);
    }
    if (g_player) g_player->destinationMarker.animate(g_frameDeltaMs);
    if (Level* level = g_currentLevel) {
        for (size_t i = 0; i < level->allObjects.size(); ++i) level->allObjects[i]->animate(g_frameDeltaMs);
        advanceSquareAnimations(level, g_frameDeltaMs);
        if (BranchDef* branch = level->getBranch()) branch->updateTileAnimations(g_frameDeltaMs);
    }
    g_tooltipAllowed = 1;
}
