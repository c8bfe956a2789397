#include "interface/hover_tooltip.h"

#include "things/shop.h"

#include <cstdlib>
#include <vector>

#include "creatures/hero_hand.h"
#include "creatures/monster.h"
#include "creatures/player.h"
#include "engine/screen_layout.h"
#include "engine/tooltip_frame.h"
#include "interface/ability_quickbar.h"
#include "interface/ability_tooltip.h"
#include "interface/buff_column.h"
#include "interface/creature_tooltip.h"
#include "interface/hud.h"
#include "interface/item_tooltips.h"
#include "levels/game_obj.h"
#include "levels/level.h"
#include "platform/input.h"
#include "things/item.h"
#include "things/skill_item.h"
#include "world/buff.h"
#include "world/stat_tooltips.h"

namespace {

using Kind = HoverTooltip::Kind;

constexpr SDL_Color kInjuryColour = {255, 0, 0, 0};

const char* orNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// The quick-bar ability whose icon holds the point; null when none does.
const AbilityDef* quickBarAbilityAt(int x, int y) {
    const Player* hero = g_player;
    if (!hero) return nullptr;
    const int barTop = hudBarTop();
    for (int i = 0; i < kQuickSlots; ++i) {
        const auto* token = dynamic_cast<const SkillItem*>(hero->quickSlots[i]);
        if (!token || !token->ability) continue;
        const int left = g_hudX + 626 + 36 * i;
        if (x >= left && x <= left + 32 && y >= barTop + 47 && y <= barTop + 79) return token->ability;
    }
    return nullptr;
}

// The name, description and injury line of an object of the square. An item gives its own
// tooltip at once: true then, and the look ends.
bool takeObjectTexts(GameObj* object, HoverTooltip& tip, bool withShopGoods) {
    tip.title = object->getName();
    tip.body = object->getDescription();
    if (object->isMonster()) {
        tip.creature = dynamic_cast<Monster*>(object);
        tip.injury = tip.creature ? tip.creature->getInjuryText() : "";
        return false;
    }
    tip.injury.clear();
    auto* pedestal = withShopGoods ? dynamic_cast<ShopPedestal*>(object) : nullptr;
    if (pedestal && pedestal->stock) {
        tip.title.clear();
        tip.body.clear();
        tip.kind = Kind::Item;
        tip.item = pedestal->stock;
        tip.itemTitle = pedestal->stock->getName() + " (" + std::to_string(buyingPrice(pedestal->stock)) + " groats)";
        return true;
    }
    if (object->isItem()) {
        tip.kind = Kind::Item;
        tip.item = static_cast<Item*>(object);
        return true;
    }
    return false;
}

// The first look, top object first: the first with a name, or a closed door with its action
// and outline. True when it found an item.
bool firstPass(const std::vector<GameObj*>& topFirst, HoverTooltip& tip) {
    for (GameObj* object : topFirst) {
        const char* action = object->getActionName();
        if (takeObjectTexts(object, tip, true)) return true;
        if (action && object->isClosed()) {
            tip.outlined = object;
            tip.subtitle = action;
            return false;
        }
        if (!tip.title.empty()) return false;
    }
    return false;
}

// Next to the hero: the first object with an action that blocks, else the first with an action
// that does not; it is outlined and its action becomes the subtitle. Kind stays None when there
// is none.
HoverTooltip actionPass(const std::vector<GameObj*>& topFirst) {
    HoverTooltip tip;
    for (bool blocking : {true, false}) {
        for (GameObj* object : topFirst) {
            const char* action = object->getActionName();
            if (!action || (object->blocksMovement != 0) != blocking) continue;
            if (takeObjectTexts(object, tip, false)) return tip;
            tip.kind = Kind::Text;
            tip.outlined = object;
            tip.subtitle = action;
            return tip;
        }
    }
    return tip;
}

// Text, or with an injury line the creature's box; nothing without a title or subtitle.
void settleKind(HoverTooltip& tip) {
    if (tip.title.empty() && tip.subtitle.empty()) {
        tip.kind = Kind::None;
    } else {
        tip.kind = tip.injury.empty() || !tip.creature ? Kind::Text : Kind::Creature;
    }
    if (tip.kind != Kind::Creature) tip.creature = nullptr;
}

// The item held on the cursor over any square: its own tooltip over the hero, else what a click
// would do with it.
HoverTooltip heldItemTooltip(Item* held, const Square& square) {
    HoverTooltip tip;
    for (GameObj* object : square.objects) {
        if (object->blocksMovement && object == g_player) {
            tip.kind = Kind::Item;
            tip.item = held;
            return tip;
        }
    }
    tip.title = held->getName();
    tip.subtitle = held->isSkillItem() ? "Remove Skill" : "Drop Item";
    tip.body = held->getDescription();
    settleKind(tip);
    return tip;
}

HoverTooltip squareTooltip(Level& level, int column, int row) {
    const Square& square = *level.squareAt(column, row);
    if (!square.inView) return {};
    const std::vector<GameObj*> topFirst(square.objects.rbegin(), square.objects.rend());
    HoverTooltip tip;
    if (firstPass(topFirst, tip)) return tip;
    const Player* hero = g_player;
    const bool nextToHero = hero && std::abs(column - hero->x) <= 1 && std::abs(row - hero->y) <= 1;
    if (tip.subtitle.empty() && nextToHero) {
        HoverTooltip action = actionPass(topFirst);
        if (action.kind == Kind::Item) return action;
        if (action.kind != Kind::None) tip = action;
    }
    settleKind(tip);
    return tip;
}

}  // namespace

HoverTooltip hoverTooltipAt(int x, int y) {
    HoverTooltip tip;
    if (g_addSkillButtonShown && !g_abilityPopupOpen) {
        tip.kind = Kind::AddSkill;
        return tip;
    }
    // The pop-up shows the tooltip of its ability under the mouse itself.
    if (g_abilityPopupOpen) return tip;
    if ((tip.ability = quickBarAbilityAt(x, y))) {
        tip.kind = Kind::Ability;
        return tip;
    }
    if ((tip.buff = buffIconAt(x, y))) {
        tip.kind = Kind::Buff;
        return tip;
    }
    Level* level = g_currentLevel;
    if (!level) return tip;
    const int column = (x + g_scrollPixelX) / g_tileWidth + g_cameraX;
    const int row = (y + g_scrollPixelY) / g_tileHeight + g_cameraY;
    if (!level->inMap(column, row)) return tip;
    if (Item* held = g_heldItem) return heldItemTooltip(held, *level->squareAt(column, row));
    return squareTooltip(*level, column, row);
}

void showHoverTooltip() {
    if (!g_tooltipAllowed) return;
    pumpEventsLogged();
    int mouseX = 0, mouseY = 0;
    getMouseStateLogged(&mouseX, &mouseY);
    const HoverTooltip tip = hoverTooltipAt(mouseX, mouseY);
    if (tip.outlined) tip.outlined->highlight();
    switch (tip.kind) {
    case Kind::None: break;
    case Kind::AddSkill: showTextTooltip("Click to Add Skill", nullptr, nullptr, tooltipBorder()); break;
    case Kind::Ability: showAbilityTooltip(*tip.ability, 1); break;
    case Kind::Buff: tip.buff->drawTooltip(); break;
    case Kind::Item: showItemTooltip(tip.item, tip.itemTitle.c_str(), 0); break;
    case Kind::Text:
        showTextTooltip(tip.title.c_str(), orNull(tip.subtitle), orNull(tip.body), tooltipBorder());
        break;
    case Kind::Creature:
        showCreatureTooltip(*tip.creature, tip.title.c_str(), kInjuryColour, orNull(tip.subtitle), tip.injury.c_str(),
                            orNull(tip.body));
        break;
    }
    if (tip.kind != Kind::None) g_tooltipAllowed = 0;
}
