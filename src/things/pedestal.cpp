/*
 * Sets up a still object that blocks movement but not sight; activating it just posts a game event
 * that carries the pedestal itself.
 */
#include "things/pedestal.h"

#include "creatures/game_events.h"
#include "things/furniture.h"

namespace {

const SerializableRegistrar<Pedestal> registerPedestal("Pedestal");

}  // namespace

Pedestal::Pedestal() { setUp(); }

Pedestal::Pedestal(SaveReader& in) : GameObj(in) {
    // A failed read skips setUp, so no picture is loaded for a refused record.
    if (in.failed()) return;
    // The flags and picture are set again here after the base record is read.
    setUp();
}

void Pedestal::setUp() {
    anchorMode = 2;
    blocksMovement = 1;
    blocksSight = 0;
    bob.setSprite(loadFurniturePng("dungeon/podium_scroll.png"));
    bob.animating = 0;
    bob.frame = 0;
}

void Pedestal::save(SaveWriter& out) { GameObj::save(out); }
int Pedestal::getTypeId() { return getSerializableRegistry()->findTypeId("Pedestal"); }
std::string Pedestal::getName() { return name; }
const char* Pedestal::getActionName() { return "Read Book"; }

int Pedestal::activate() {
    postGameEvent({GameEventKind::kReadPedestal, this});
    return 1;
}
