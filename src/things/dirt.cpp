/*
 * Runs a patch of dirt that can be planted with a spore pouch, and restores smoke and roots from
 * save records. Planting spends one pouch and starts a timer, which onTurn counts down until the
 * patch is bare again or removed. Smoke and roots share one set-up routine, and smoke also
 * confuses monsters that step on it.
 */
#include "things/dirt.h"

#include "creatures/hero_hand.h"
#include "creatures/monster.h"
#include "creatures/player.h"
#include "engine/message_log.h"
#include "engine/sprite_cache.h"
#include "levels/object_queues.h"
#include "things/furniture.h"
#include "things/item.h"

namespace {

const SerializableRegistrar<Dirt> registerDirt("Dirt");
const SerializableRegistrar<Smoke> registerSmoke("Smoke");
const SerializableRegistrar<Roots> registerRoots("Roots");

constexpr int kSporePouchMisc = 1;
constexpr int kSmokeConfusion = 10;
// The Fungal Arts level at which a patch outlives its harvest.
constexpr int kKeepsPatchLevel = 2;

// Both the offer in canUseItemOn and the act in useItemOn rest on this test, so they agree on what
// counts as a pouch.
bool isSporePouch(const Item* item) { return item && item->type == kItemMisc && item->kind == kSporePouchMisc; }

// What smoke and roots share: tall, in front of everything, seen through by nobody.
void setUpEffect(GameObj& object, const char* key, const char* path) {
    object.tall = 1;
    object.anchorMode = 2;
    object.drawLayer = 3;
    object.bob.setSprite(getOrLoadSprSprite(key, path, "", false, false, false));
    object.bob.animating = 1;
    object.bob.loop = 1;
    object.blocksSight = 1;
    object.blocksMovement = 0;
}

}  // namespace

Dirt::Dirt() { setUp(); }

Dirt::Dirt(SaveReader& in) : GameObj(in) {
    planted = in.readInt();
    growthTimer = in.readInt();
    if (in.failed()) return;
    setUp();
}

void Dirt::setUp() {
    bob.setSprite(getOrLoadSprSprite("Dirt", "dungeon/patch_of_dirt.spr", "", false, false, false));
    anchorMode = 1;
    bob.animating = 0;
    bob.loop = 0;
    bob.frame = 0;
    blocksMovement = 0;
    blocksSight = 0;
}

void Dirt::save(SaveWriter& out) { saveWithTwoWords(out, planted, growthTimer); }
int Dirt::getTypeId() { return getSerializableRegistry()->findTypeId("Dirt"); }
std::string Dirt::getName() { return "Patch of Dirt"; }
void Dirt::destroy() { queueDestroy(this); }
bool Dirt::canUseItemOn(Item* item) { return isSporePouch(item); }

bool Dirt::useItemOn(Item* item) {
    // A planted patch refuses a second pouch, so none is wasted and the timer is not restarted.
    if (planted || !isSporePouch(item)) return false;
    if (--item->count < 1) {
        // The hand must let go of the last pouch before it is destroyed, or it would keep pointing
        // at a dead item.
        if (g_heldItem == item) g_heldItem = nullptr;
        queueDestroy(item);
    }
    planted = 1;
    growthTimer = kDirtGrowthTurns;
    return true;
}

int Dirt::activate() {
    addMessage("The dirt looks at you, dirtily.");
    return 0;
}

void Dirt::onTurn() {
    if (!planted) return;
    // A timer of 1 drops to 0 and falls through, so the patch ripens on that very tick.
    if (--growthTimer > 0) return;
    planted = 0;
    // The mushroom of the harvest is queued onto this square here once mushrooms exist.
    if (!g_player || g_player->skillLevel[kSkillFungalArts] < kKeepsPatchLevel) queueDestroy(this);
}

Smoke::Smoke(SaveReader& in) : GameObj(in) {
    word = in.readInt();
    if (in.failed()) return;
    setUpEffect(*this, "smoke", "sprites/sfx/purplehaze.spr");
}

void Smoke::save(SaveWriter& out) { saveWithStateWord(out, word); }
int Smoke::getTypeId() { return getSerializableRegistry()->findTypeId("Smoke"); }

void Smoke::onSteppedOnBy(GameObj* creature) {
    // Monsters keep a confusion timer; the hero's confusion is a buff of a spell.
    if (!creature || !creature->isMonster()) return;
    // Adds to the timer instead of setting it: a monster with 4 turns left ends with 14.
    if (Monster* victim = dynamic_cast<Monster*>(creature)) victim->confusedTurns += kSmokeConfusion;
}

Roots::Roots(SaveReader& in) : GameObj(in) {
    word = in.readInt();
    if (in.failed()) return;
    setUpEffect(*this, "Roots", "sprites/sfx/roots.spr");
}

void Roots::save(SaveWriter& out) { saveWithStateWord(out, word); }
int Roots::getTypeId() { return getSerializableRegistry()->findTypeId("Roots"); }
