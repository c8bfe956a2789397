#pragma once
// The last tooltip of a game-screen frame, for whatever lies under the mouse that has none of its
// own: the add-skill button, a quick-bar ability, a buff of the column, the item held on the
// cursor, or what stands on the map square under the mouse (an item, a creature with how hurt it
// looks, furniture), with the action a click would take and its outline.

#include <string>

class Buff;
class GameObj;
class Item;
class Monster;
struct AbilityDef;

// What the hover tooltip shows with the mouse at a point, decided without drawing.
struct HoverTooltip {
    enum class Kind {
        None,       // nothing (also while the ability pop-up shows its own)
        AddSkill,   // "Click to Add Skill"
        Ability,    // a quick-bar ability
        Buff,       // a buff of the column
        Item,       // an item's own tooltip: lying on the square, or held over the hero
        Text,       // title, subtitle and body
        Creature,   // the same with the creature's injury line in red and its buffs
    };
    Kind kind = Kind::None;
    std::string title;
    std::string subtitle;
    std::string injury;
    std::string body;
    Item* item = nullptr;
    // The line over an item's tooltip: shop goods show their name and price.
    std::string itemTitle;
    const AbilityDef* ability = nullptr;
    Buff* buff = nullptr;
    Monster* creature = nullptr;
    // The object whose outline the tooltip asks for; null for none.
    GameObj* outlined = nullptr;
};

// The tooltip for the mouse at screen point (x, y) over the current level.
HoverTooltip hoverTooltipAt(int x, int y);
// Shows hoverTooltipAt the mouse, outlining its object; nothing when the frame has shown a
// tooltip already.
void showHoverTooltip();
