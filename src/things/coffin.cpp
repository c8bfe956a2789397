/*
 * Gives a coffin loaded from a save its picture, makes it block movement, and lifts the lid when
 * the hero activates it from one step away.
 */
#include "things/coffin.h"

#include "levels/object_queues.h"
#include "things/furniture.h"

namespace {

const SerializableRegistrar<Coffin> registerCoffin("Coffin");

constexpr int kLidOpenFrame = 1;

}  // namespace

Coffin::Coffin(SaveReader& in) : GameObj(in) {
    if (in.failed()) return;
    anchorMode = 1;
    bob.setSprite(loadFurnitureSpr("dungeon/coffin-1.spr"));
    bob.animating = 0;
    blocksMovement = 1;
    // Set after the base record is read, so a lid left open is down again.
    bob.frame = 0;
}

void Coffin::save(SaveWriter& out) { GameObj::save(out); }
int Coffin::getTypeId() { return getSerializableRegistry()->findTypeId("Coffin"); }
std::string Coffin::getName() { return "Coffin"; }
void Coffin::destroy() { queueDestroy(this); }

int Coffin::activate() {
    if (heroDistanceTo(level, x, y) != 1) return 0;
    bob.frame = kLidOpenFrame;
    return 1;
}
