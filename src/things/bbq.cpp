/*
 * A barbecue that may hold food once. `activate` shows it open and plays its sound at each visit,
 * then uses the saved `searched` word to tell the first search from later ones.
 */
#include "things/bbq.h"

#include "creatures/hero_hand.h"
#include "engine/message_log.h"
#include "engine/sound.h"
#include "platform/random.h"
#include "things/consumables.h"
#include "things/furniture.h"
#include "things/item_factory.h"

namespace {

const SerializableRegistrar<BBQ> registerBBQ("BBQ");

}  // namespace

BBQ::BBQ() : ClickFurniture("BBQ") { setUp(); }

BBQ::BBQ(SaveReader& in) : ClickFurniture("BBQ", in) {
    searched = in.readInt();
    if (in.failed()) return;
    setUp();
}

void BBQ::setUp() {
    anchorMode = 1;
    bob.setSprite(loadFurnitureSpr("dungeon/bbq_closed.spr"));
    blocksMovement = 1;
    blocksSight = 0;
    bob.frame = 0;
}

void BBQ::save(SaveWriter& out) { saveWithStateWord(out, searched); }
std::string BBQ::getName() { return "BBQ"; }
const char* BBQ::getActionName() { return "Search BBQ"; }

int BBQ::activate() {
    // The distance must be exactly 1, so standing on its own square does not count.
    if (heroDistanceTo(level, x, y) != 1) return 0;
    bob.setSprite(loadFurnitureSpr("dungeon/bbq_open.spr"));
    playSound("bbq");
    if (searched) {
        addMessage("The grill is empty.");
        return 1;
    }
    // A hero with a full hand finds nothing, and the search is spent all the same, since
    // `searched` is set below in either case.
    if (oneChanceIn(2) && !g_heldItem) {
        if (ItemDef* food = pickRandomFoodDef()) {
            g_heldItem = new Food(food);
            addMessage("You find some food in the BBQ.");
        }
    }
    searched = 1;
    return 1;
}
