/*
 * Gives the map two animated objects that act through engine callbacks. A glyph stays passive
 * until the hero steps on it, then checks the stored destination and moves him there in the same
 * call. A rift blocks movement and sight while its counter runs down each turn, then queues its
 * own removal.
 */
#include "things/teleporter.h"

#include "creatures/player.h"
#include "engine/sound.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "things/furniture.h"

namespace {

// The registered name must match the string getTypeId() looks up.
const SerializableRegistrar<Teleporter> registerTeleporter("Teleporter");
const SerializableRegistrar<Rift> registerRift("Rift");

}  // namespace

Teleporter::Teleporter(int toX, int toY) {
    if (toX != -1 || toY != -1) {
        destX = toX;
        destY = toY;
    }
    setUp();
}

Teleporter::Teleporter(SaveReader& in) : GameObj(in) {
    destX = in.readInt();
    destY = in.readInt();
    if (in.failed()) return;
    setUp();
}

void Teleporter::setUp() {
    anchorMode = 1;
    bob.setSprite(loadFurnitureSeries("portalb", "dungeon/portalB/portalB", 5, 0, 150));
    bob.animating = 1;
    bob.loop = 1;
    blocksMovement = 0;
    blocksSight = 0;
}

// Writes destX before destY, the order in which the loading constructor reads them.
void Teleporter::save(SaveWriter& out) { saveWithTwoWords(out, destX, destY); }
int Teleporter::getTypeId() { return getSerializableRegistry()->findTypeId("Teleporter"); }
std::string Teleporter::getName() { return "Displacement Glyph"; }

void Teleporter::onPlayerStep() {
    Player* hero = heroOn(level);
    // The destination may lie anywhere a save file says: outside the map it leads nowhere.
    if (!hero || !level->inMap(destX, destY) || level->squareAt(destX, destY)->terrain != kTerrainFloor) return;
    // A creature or other blocker on the partner glyph would share its square with the hero.
    if (level->isSquareBlockedForStep(destX, destY, false)) return;
    // Ends the walk under way, which was planned from the square he is about to leave.
    hero->interrupted = true;
    hero->destinationMarker.removeFromTiles();
    playSound("teleport");
    hero->placeAt(destX, destY, level, 0);
}

Rift::Rift(int turns) : turnsLeft(turns) { setUp(); }

Rift::Rift(SaveReader& in) : GameObj(in) {
    if (in.failed()) return;
    turnsLeft = 0;
    setUp();
}

void Rift::setUp() {
    anchorMode = 1;
    bob.setSprite(loadFurnitureSeries("tenebrous_rift", "sprites/sfx/tenebrous_rift/tenebrous_rift", 15, 0, 100));
    bob.animating = 1;
    bob.loop = 1;
    blocksMovement = 1;
    blocksSight = 1;
}

void Rift::save(SaveWriter& out) { GameObj::save(out); }
int Rift::getTypeId() { return getSerializableRegistry()->findTypeId("Rift"); }
std::string Rift::getName() { return "Dark Rift"; }
void Rift::destroy() { queueDestroy(this); }

void Rift::onTurn() {
    // The test follows the decrement: a rift made with 2 goes to 1, then 0, and is queued for
    // removal on the third tick at -1.
    if (--turnsLeft < 0) queueDestroy(this);
}
