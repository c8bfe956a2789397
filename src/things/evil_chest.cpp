/*
 * Runs a chest that can be opened once, with an even chance of a named monster or a dark artifact
 * weapon. activate() swaps the picture, runs one of the two outcomes and then marks the chest
 * opened, which makes later calls do nothing. The opened flag is all it saves beyond the base
 * record.
 */
#include "things/evil_chest.h"

#include "creatures/hero_hand.h"
#include "creatures/monster.h"
#include "creatures/population.h"
#include "engine/message_log.h"
#include "engine/sound.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "platform/random.h"
#include "things/furniture.h"
#include "things/item_factory.h"
#include "things/weapon.h"
#include "world/buff.h"
#include "world/text_generators.h"

namespace {

const SerializableRegistrar<EvilChest> registerEvilChest("EvilChest");

int currentDepth() { return g_currentLevel ? g_currentLevel->depth : 0; }

}  // namespace

EvilChest::EvilChest() {
    tall = 0;
    setUp();
}

EvilChest::EvilChest(SaveReader& in) : GameObj(in) {
    opened = in.readInt();
    if (in.failed()) return;
    // Must follow the read of the flag, since the picture and the blocking depend on it.
    setUp();
}

void EvilChest::setUp() {
    anchorMode = 1;
    bob.setSprite(loadFurnitureSpr(opened ? "dungeon/crate_of_evil_opened.spr" : "dungeon/crate_of_evil.spr"));
    blocksMovement = opened ? 0 : 1;
    bob.animating = 1;
    bob.loop = 1;
    bob.frame = 0;
    blocksSight = 0;
}

void EvilChest::save(SaveWriter& out) { saveWithStateWord(out, opened); }
int EvilChest::getTypeId() { return getSerializableRegistry()->findTypeId("EvilChest"); }
std::string EvilChest::getName() { return "Chest of Evil"; }
bool EvilChest::isLockable() { return true; }
const char* EvilChest::getActionName() { return "Open"; }
void EvilChest::destroy() { queueDestroy(this); }

int EvilChest::activate() {
    if (opened) return 0;
    bob.setSprite(loadFurnitureSpr("dungeon/crate_of_evil_opened.spr"));
    bob.frame = 0;
    bob.animating = 0;
    blocksSight = 0;
    if (oneChanceIn(2)) {
        releaseMonster();
    } else {
        giveDarkArtifact();
    }
    playSound("naughty");
    // A released monster or a dropped artifact is placed on this square, so the chest must stop
    // blocking it.
    blocksMovement = 0;
    opened = 1;
    return 1;
}

void EvilChest::releaseMonster() {
    const std::string name = makeRandomName();
    Monster* monster = level ? createNamedMonster(level, name, 2) : nullptr;
    // With no level or no monster to be had the chest still opens, just without a release.
    if (!monster) return;
    monster->placeAt(x, y, level, 0);
    addMessage("You have accidentally released the monster " + name + " from its slumber!");
}

void EvilChest::giveDarkArtifact() {
    ItemDef* definition = pickRandomWeaponDef(true, 2);
    if (!definition) return;
    auto* weapon = new Weapon(definition);
    const int depth = currentDepth();
    weapon->isArtifactFlag = 1;
    makeArtifact(&weapon->artifactInfo, depth + 2, weapon);
    // Must follow makeArtifact(), which fills the record. The artifact's own damage bonuses are
    // cleared, so the dark damage added below takes their place; its other stats stay.
    if (Buff* stats = weapon->artifactInfo.stats) {
        for (int& bonus : stats->damage) bonus = 0;
    }
    // Added to what the weapon already deals of that kind: depth 3 gives 8 more, depth 0 gives 2.
    weapon->damage[oneChanceIn(2) ? kNecromantic : kToxic] += 2 * depth + 2;
    if (g_heldItem) {
        // A full hand keeps its item; the artifact lands at the chest.
        weapon->placeAt(x, y, level, 0);
    } else {
        g_heldItem = weapon;
    }
    addMessage("You have discovered the dark artifact, " + weapon->artifactInfo.artifactName + "!");
}
