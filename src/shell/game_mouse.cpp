#include "shell/game_mouse.h"

#include <SDL.h>

#include <algorithm>
#include <list>
#include <cstdlib>
#include <string>
#include <vector>

#include "creatures/ability_quick_slots.h"
#include "creatures/hero_hand.h"
#include "creatures/man_template_db.h"
#include "creatures/player.h"
#include "creatures/world_tick.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/tooltip_frame.h"
#include "engine/ui_resources.h"
#include "interface/ability_quickbar.h"
#include "interface/belt.h"
#include "interface/buff_column.h"
#include "interface/char_panel.h"
#include "interface/hud.h"
#include "interface/inventory_window.h"
#include "interface/minimap.h"
#include "interface/toolkit_windows.h"
#include "levels/level.h"
#include "levels/visual_effects.h"
#include "magic/hero_casting.h"
#include "magic/spell_casting.h"
#include "platform/file_util.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "shell/game_flow.h"
#include "shell/game_input.h"
#include "shell/game_screen.h"
#include "shell/spell_targeting.h"
#include "things/inventory.h"
#include "things/item.h"
#include "world/spell_db.h"
#include "world/stat_tooltips.h"
#include "world/text_db.h"

namespace {

// Screenshots are numbered from 0 to this, less one.
constexpr int kScreenshotNumbers = 999;


// The hero's portrait in the bottom bar: a held item let go there goes into the pack.
bool onPortrait(int x, int y) {
    const int barTop = hudBarTop();
    return pointInRect(x, y, g_hudX + 464, barTop + 20, g_hudX + 560, barTop + 116);
}

bool keyboardStepUnderWay() { return g_stepUp || g_stepDown || g_stepLeft || g_stepRight; }

// The add-skill button shown over an empty quick-bar slot.
bool onAddSkillButton(int x, int y) {
    const int barTop = hudBarTop();
    return inQuickbarColumns(x) && y >= barTop + 59 && y <= barTop + 83;
}

// A press offered to the square's objects, front to back, those that block movement first; true
// once one takes it.
bool offerPress(Square* square) {
    const std::vector<GameObj*> objects(square->objects.begin(), square->objects.end());
    for (bool blocking : {true, false}) {
        for (GameObj* object : objects) {
            if ((object->blocksMovement != 0) == blocking && object->onMousePress()) return true;
        }
    }
    return false;
}

// A click on the map is the hero's action on the square under it. While the keys move him the
// click only drops them: a step under way, or, for a square beside him, a key merely held down.
void clickMap(int x, int y) {
    // The bar hides the squares under it; a click there is the bar's, taken or not.
    if (pointOnHud(x, y)) return;
    Level* map = g_currentLevel;
    int squareX, squareY;
    squareUnderPoint(x, y, &squareX, &squareY);
    if (!map || !map->inMap(squareX, squareY)) return;
    if (keyboardStepUnderWay() || (g_player->isBeside(squareX, squareY) && !g_heldKeys.empty())) {
        g_heldKeys.clear();
        return;
    }
    g_player->actOnClickedSquare(squareX, squareY);
}

// The facing toward a square: up or down when it lies farther that way than sideways.
int facingTowardSquare(const Player& hero, int x, int y) {
    const int dx = x - hero.x, dy = y - hero.y;
    if (std::abs(dy) > std::abs(dx)) return dy >= 0 ? kFacingDown : kFacingUp;
    return dx >= 0 ? kFacingRight : kFacingLeft;
}

void markSquares(Level* map, const std::vector<std::pair<int, int>>& squares) {
    for (const auto& square : squares) map->markScratch(square.first, square.second);
}

// The template spell's area: he turns toward the mouse square, and the area is laid from his
// square (anchored) or from the mouse square, as he faces; nothing for a square out of view, or
// without a template with an anchor.
void previewTemplate(Level* map, SpellDef* spell, int mouseX, int mouseY) {
    Player* hero = g_player;
    hero->facing = facingTowardSquare(*hero, mouseX, mouseY);
    hero->setIdleSprite();
    const ManTemplate* area = chooseManTemplate(spell->templateId);
    if (!area || !map->squareAt(mouseX, mouseY)->inView) return;
    const bool anchored = spell->anchored != 0;
    const int baseX = anchored ? hero->x : mouseX;
    const int baseY = anchored ? hero->y : mouseY;
    markSquares(map, templateStruckSquares(*area, baseX, baseY, anchored, hero->facing));
}

// The BMP file of a surface, in memory.
bool encodeBmp(SDL_Surface* surface, std::string* bytes) {
    // Headers and a palette, then at most four bytes a pixel with each row padded.
    const size_t capacity = 2048 + static_cast<size_t>(surface->h) * (static_cast<size_t>(surface->w) * 4 + 4);
    std::vector<char> buffer(capacity);
    SDL_RWops* stream = SDL_RWFromMem(buffer.data(), static_cast<int>(capacity));
    if (!stream) return false;
    const bool saved = SDL_SaveBMP_RW(surface, stream, 0) == 0;
    const int length = SDL_RWtell(stream);
    SDL_RWclose(stream);
    if (!saved || length <= 0) return false;
    bytes->assign(buffer.data(), static_cast<size_t>(length));
    return true;
}

// A click on a quick slot holding a skill item readies it; true when one was hit.
bool readyQuickSlotAt(int x, int y) {
    const int slot = quickSlotAt(x, y);
    Item* item = slot >= 0 && g_player ? g_player->quickSlots[slot] : nullptr;
    if (!item || !item->isSkillItem()) return false;
    readyQuickSlot(slot);
    return true;
}

// A readied item aimed at the map square under the point: one used on squares is used there;
// any other is offered, front to back, to the objects of the square that stand in the way, can
// be hit or want it, the object taking it first. The first that answers ends the turn.
void useReadiedItemAt(Item* item, int x, int y) {
    Level* map = g_currentLevel;
    Player* hero = g_player;
    int squareX, squareY;
    squareUnderPoint(x, y, &squareX, &squareY);
    if (!map || !hero || !map->inMap(squareX, squareY)) return;
    if (item->def && item->def->canTargetFloor) {
        if (item->useAtSquare(squareX, squareY, hero)) endTurn();
        return;
    }
    const std::vector<GameObj*> objects(map->squareAt(squareX, squareY)->objects.begin(),
                                        map->squareAt(squareX, squareY)->objects.end());
    for (GameObj* object : objects) {
        if (!object->blocksMovement && !object->isHittable() && !object->canUseItemOn(item)) continue;
        if (object->useItemOn(item) || item->useOn(object, hero)) {
            endTurn();
            return;
        }
    }
}

// A help marker of the bottom bar opens its help box at the marker.
bool openBottomBarHelpAt(int x, int y) {
    const std::vector<HelpBlock>* blocks = getQuestionBlocks("bottomthing");
    if (blocks == nullptr) return false;
    const int barTop = hudBarTop();
    for (const HelpBlock& block : *blocks) {
        const int left = g_hudX + block.x, top = barTop + block.y;
        if (x < left || x > left + 12 || y < top || y > top + 12) continue;
        showModalTooltip(block.text.c_str(), left, top, tooltipBorder());
        return true;
    }
    return false;
}

// The open character panel takes the releases on its background; its close box closes it.
bool clickCharPanel(int x, int y) {
    if (!g_charPanelOpen || !charPanelContains(x, y)) return false;
    if (onCharPanelCloseBox(x - kCharPanelX, y - kCharPanelY)) {
        g_charPanelOpen = 0;
    } else {
        handleCharPanelClick(x - kCharPanelX, y - kCharPanelY);
    }
    return true;
}

// The pack item (strictly inside the open window) or belt item under the point when the selected
// spell works on items and takes that one; null otherwise, and the item is used as it would be.
Item* itemForItemSpellAt(int x, int y) {
    SpellDef* spell = g_selectedSpell;
    if (!spell || spell->targetType != kTargetItem || !g_player) return nullptr;
    Item* item = nullptr;
    if (pointInsideInventoryWindow(x, y)) {
        item = inventoryItemAtPoint(x, y);
    } else if (beltSlotAt(x, y) >= 0) {
        item = g_player->belt[beltSlotAt(x, y)];
    }
    return item && spellTakesItem(*spell, *item) ? item : nullptr;
}

// A right release casts a selected item spell on the item under it when the spell takes it,
// readies the skill of a quick slot under it, uses the item of the pack cell or belt slot under
// it, aims a readied item at the square under it, or casts the selected spell there: a readied
// skill item readies its own spell again first.
void rightRelease(int x, int y) {
    if (Item* item = itemForItemSpellAt(x, y)) {
        useAbilityAtTarget(x, y, item);
        return;
    }
    if (readyQuickSlotAt(x, y)) return;
    if (useInventoryItemAtPoint(x, y)) return;
    const int slot = beltSlotAt(x, y);
    if (slot >= 0) {
        useBeltSlot(slot);
        return;
    }
    Item* readied = g_targetingItem;
    if (readied && !readied->isSkillItem()) {
        useReadiedItemAt(readied, x, y);
        return;
    }
    if (readied) readied->use();
    useAbilityAtTarget(x, y);
}

}  // namespace

void squareUnderPoint(int x, int y, int* squareX, int* squareY) {
    // Floor division, so points left of or above the map's first square fall outside it.
    auto square = [](int pixels, int tile) { return pixels >= 0 ? pixels / tile : (pixels - tile + 1) / tile; };
    *squareX = square(x + g_scrollPixelX, g_tileWidth) + g_cameraX;
    *squareY = square(y + g_scrollPixelY, g_tileHeight) + g_cameraY;
}

void handleMouseButtonDown(int x, int y) {
    // The pop-up takes the release that follows.
    if (g_abilityPopupOpen) return;
    g_rightButtonHeld = (getMouseStateLogged(nullptr, nullptr) & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0;
    if (!g_player || g_player->hp < 1) return;
    Level* map = g_currentLevel;
    if (g_rightButtonHeld && g_selectedSpell && map) {
        g_targetPreviewActive = 1;
        map->clearScratchMap();
        previewTargeting(x, y);
    }
    if (beginToolkitWindowDrag(x, y)) return;
    if (startInventoryDrag(x, y)) return;
    int squareX, squareY;
    squareUnderPoint(x, y, &squareX, &squareY);
    if (map && map->inMap(squareX, squareY) && !g_heldItem && !pointOnHud(x, y)) offerPress(map->squareAt(squareX, squareY));
}

void handleMouseButtonUp(int x, int y) {
    g_draggingInventory = 0;
    if (clickMinimapZoom(x, y)) return;
    if (!g_player || g_player->hp < 1) return;
    if (g_currentLevel) g_currentLevel->clearScratchMap();
    g_targetPreviewActive = 0;
    if (g_abilityPopupOpen) {
        pickAbilityForQuickSlot(g_hoveredQuickSlot);
        return;
    }
    if (g_rightButtonHeld) {
        rightRelease(x, y);
        return;
    }
    if (getModStateLogged() & KMOD_CTRL) {
        if (ctrlClickInventoryWindow(x, y)) return;
        if (pointOnHud(x, y)) return;
        int squareX, squareY;
        squareUnderPoint(x, y, &squareX, &squareY);
        g_player->walkTo(squareX, squareY);
        return;
    }
    if (openBottomBarHelpAt(x, y)) return;
    if (g_addSkillButtonShown && onAddSkillButton(x, y)) {
        if (countUsableAbilityTrees() > 0) g_abilityPopupOpen = 1;
        return;
    }
    if (onHudButtonRow(x, y)) {
        if (clickHudButton(x, y)) g_endSession = true;
        return;
    }
    if (readyQuickSlotAt(x, y)) return;
    if (clickCharPanel(x, y)) return;
    if (g_heldItem && onPortrait(x, y) && addItemToInventory(g_heldItem, 0)) {
        g_heldItem = nullptr;
        return;
    }
    if (clickInventoryWindow(x, y)) return;
    if (clickBuffColumn(x, y)) return;
    const int slot = beltSlotAt(x, y);
    if (slot >= 0) {
        clickBeltSlot(slot);
        return;
    }
    // The rest of the quick bar is no way onto the map.
    if (quickSlotAt(x, y) >= 0) return;
    if (handleToolkitWindowClick(x, y)) return;
    clickMap(x, y);
}

void previewTargeting(int x, int y) {
    Level* map = g_currentLevel;
    SpellDef* spell = g_selectedSpell;
    Player* hero = g_player;
    int mouseX, mouseY;
    squareUnderPoint(x, y, &mouseX, &mouseY);
    if (!map || !spell || !hero || !map->inMap(mouseX, mouseY)) return;
    switch (spell->targetType) {
    case kTargetSelf:
        map->markScratch(hero->x, hero->y);
        break;
    case kTargetMissile:
    case kTargetAdjacent:
    case kTargetSquare:
        map->markScratch(mouseX, mouseY);
        break;
    case kTargetFireball: {
        const int r = spell->radius;
        for (int dx = -r; dx <= r; ++dx) {
            for (int dy = -r; dy <= r; ++dy) {
                if (dx * dx + dy * dy <= r * r) map->markScratch(mouseX + dx, mouseY + dy);
            }
        }
        break;
    }
    case kTargetBeam:
    case kTargetDiggingBeam:
        markSquares(map, beamSquares(hero->x, hero->y, mouseX, mouseY, spell->targetType == kTargetDiggingBeam));
        break;
    case kTargetTemplate:
        previewTemplate(map, spell, mouseX, mouseY);
        break;
    default:
        break;
    }
}

bool clickWouldAttackAt(int x, int y) {
    const Player* hero = g_player;
    Level* map = g_currentLevel;
    if (!hero || hero->dead || hero->hp < 1 || !map || g_heldItem || g_abilityPopupOpen) return false;
    if (pointOnHud(x, y) || pointOnInventoryWindow(x, y)) return false;
    int squareX, squareY;
    squareUnderPoint(x, y, &squareX, &squareY);
    if (!map->inMap(squareX, squareY)) return false;
    const Square* square = map->squareAt(squareX, squareY);
    if (!square->inView) return false;
    for (GameObj* object : square->objects) {
        if (object->blocksMovement && !object->allied && object->showsAttackCursor()) return true;
    }
    return false;
}

bool saveScreenshot() {
    SDL_Surface* screen = g_screen;
    if (!screen) return false;
    const std::string folder = getSaveFolder();
    for (int n = 0; n < kScreenshotNumbers; ++n) {
        const std::string path = folder + "bitmap_" + std::to_string(n) + ".bmp";
        if (fileExists(path)) continue;
        std::string bytes;
        return encodeBmp(screen, &bytes) && writeFileReplacing(path, bytes);
    }
    return false;
}
