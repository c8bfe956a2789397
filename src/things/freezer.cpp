/*
 * Lets a hero beside the fridge roll for a potion, with the sprite frame as the only record that
 * it has been opened. activate moves the frame from 0 to kOpenFrame, while setUp puts it back to 0
 * for a new or loaded fridge.
 */
#include "things/freezer.h"

#include "creatures/hero_hand.h"
#include "engine/message_log.h"
#include "engine/sound.h"
#include "platform/random.h"
#include "things/consumables.h"
#include "things/furniture.h"
#include "things/item_factory.h"

namespace {

const SerializableRegistrar<Freezer> registerFreezer("Freezer");

constexpr int kOpenFrame = 1;

}  // namespace

Freezer::Freezer() : ClickFurniture("Freezer") { setUp(); }

Freezer::Freezer(SaveReader& in) : ClickFurniture("Freezer", in) {
    if (in.failed()) return;
    setUp();
}

void Freezer::setUp() {
    anchorMode = 1;
    bob.setSprite(loadFurnitureSpr("dungeon/minifridge.spr"));
    blocksMovement = 1;
    blocksSight = 0;
    bob.frame = 0;
    bob.animating = 0;
}

void Freezer::save(SaveWriter& out) { GameObj::save(out); }
std::string Freezer::getName() { return "Mini Fridge"; }
const char* Freezer::getActionName() { return "Raid Fridge"; }

int Freezer::activate() {
    if (heroDistanceTo(level, x, y) != 1) return 0;
    playSound("fridge_open");
    ItemDef* potion = nullptr;
    // All three tests must pass, else potion stays null and the click reports nothing found, as it
    // does for a fridge that is already open.
    if (oneChanceIn(2) && !g_heldItem && bob.frame == 0) potion = pickRandomPotionDef();
    if (potion) {
        g_heldItem = new Potion(potion);
        addMessage("You find a potion in the mini-fridge.");
    } else {
        addMessage("You find nothing in the mini-fridge.");
    }
    // The open frame also bars later potions, so a first click that found nothing uses up the
    // chance as well.
    bob.frame = kOpenFrame;
    bob.animating = 0;
    return 1;
}
