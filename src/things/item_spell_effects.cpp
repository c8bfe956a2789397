#include "things/item_spell_effects.h"

#include <algorithm>
#include <string>
#include <vector>

#include "creatures/hero_hand.h"
#include "creatures/hero_skills.h"
#include "creatures/player.h"
#include "engine/eye_candy.h"
#include "engine/message_log.h"
#include "engine/modal_dialog.h"
#include "engine/sprite_cache.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "platform/random.h"
#include "things/armour.h"
#include "things/artifact.h"
#include "things/consumables.h"
#include "things/goods.h"
#include "things/inventory.h"
#include "things/item_factory.h"
#include "things/misc_item.h"
#include "things/wand.h"
#include "things/weapon.h"
#include "world/buff.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"

namespace {

ArtifactInfo* artifactRecordOf(Item* item) {
    if (Weapon* weapon = asWeapon(item)) return &weapon->artifactInfo;
    if (Armour* armour = asArmour(item)) return &armour->artifactInfo;
    return nullptr;
}

bool isArtifactItem(Item* item) {
    return item && (item->type == kItemWeapon || item->type == kItemArmour) && item->isArtifact();
}

// Gone from the pack, the belt and the hand, then deleted with the turn's other leftovers.
void useUp(Item* item) {
    removeItemFromInventory(item);
    clearItemReferences(item);
    queueDestroy(item);
}

// One of the artifacts in the hero's hands loses powers and is cursed; it may lose its on-hit
// power too. Its stat block comes off him while it changes and goes back on after.
void corruptHeldArtifact(Player& hero, int amount) {
    std::vector<Item*> artifacts;
    for (Item* held : {hero.weaponInSlot2, hero.weaponInSlot1}) {
        if (held && held->isArtifact()) artifacts.push_back(held);
    }
    if (artifacts.empty()) return;
    Item* chosen = artifacts[static_cast<size_t>(randomBelow(static_cast<int>(artifacts.size())))];
    ArtifactInfo* record = artifactRecordOf(chosen);
    if (!record) return;
    Sprite* picture = getOrLoadPngSprite("ui/corruption.png", "ui/corruption.png", false);
    spawnEyeCandyOn(&hero.bob, picture, 1, 0);
    addMessage(("Oh no! Your " + chosen->getDisplayName() + " has been corrupted!").c_str());
    const bool wasOn = record->stats && std::find(hero.buffs.begin(), hero.buffs.end(), record->stats) != hero.buffs.end();
    takeArtifactBuffOffHero(*record);
    hero.recomputeStats();
    removeArtifactPowers(record, amount);
    if (oneChanceIn(4) && record->power) {
        record->power = nullptr;
        if (record->stats) record->stats->targetHitEffect = nullptr;
    }
    // Only a stat block he wore goes back on: one he did not carry stays with the item.
    if (wasOn) applyArtifactBuffToHero(*record, chosen);
    hero.recomputeStats();
}

EffectOutcome corruptEffect(const EffectCall& call) {
    Player* hero = g_player;
    if (!hero) return EffectOutcome::Continue;
    for (GameObj* object : objectsOnSquare(call.x, call.y)) {
        if (object == hero) corruptHeldArtifact(*hero, call.effect->amount);
    }
    return EffectOutcome::Continue;
}

ItemDef* definitionNamedIn(const std::vector<ItemDef*>& list, const std::string& name) {
    for (ItemDef* def : list) {
        if (def->name == name) return def;
    }
    return nullptr;
}

void makeStackOf(Item* item, int count) {
    item->stackable = 1;
    item->count = count;
}

// A conjured throwing weapon goes onto the first free belt slot, readied to throw.
bool readyOnFreeBeltSlot(Player& hero, Item* item) {
    for (Item*& slot : hero.belt) {
        if (slot) continue;
        slot = item;
        item->inInventory = 0;
        g_targetingItem = item;
        return true;
    }
    return false;
}

// The goods of the last rule: lockpicks, a random gem or a random mushroom, or nothing.
Item* makeSpawnedGoods(const std::string& name, int amount, Item* given) {
    Item* made = nullptr;
    if (name == "Lockpick") {
        made = new Misc(kMiscLockpick);
    } else if (name == "randomgem") {
        made = createItem(pickRandomGemDef());
    } else if (name == "randommushroom") {
        made = createItem(pickRandomMushroomDef());
    }
    if (!made) return nullptr;
    if (amount > 0) makeStackOf(made, amount);
    if (name == "randommushroom" && given) makeStackOf(made, given->count);
    return made;
}

// Null when nothing is to be made; the given item is used up by the goods rule either way.
Item* makeSpawnedItem(const EffectCall& call, Player& hero, bool* done) {
    const std::string& name = call.effect->itemName;
    const int amount = call.effect->amount;
    if (ItemDef* weaponDef = definitionNamedIn(g_weaponDefs, name)) {
        auto* weapon = new Weapon(weaponDef);
        if (amount > 1) makeStackOf(weapon, amount);
        if (weaponDef->weaponClass == kWeaponThrown && readyOnFreeBeltSlot(hero, weapon)) *done = true;
        return weapon;
    }
    if (ItemDef* potionDef = definitionNamedIn(g_potionDefs, name)) return new Potion(potionDef);
    if (name == "Mushroom Spores") {
        const int count = amount * hero.skillLevel[kSkillFungalArts];
        // A pouch of no spores is no item: a hero without the skill gets nothing.
        if (count <= 0) return nullptr;
        auto* spores = new Misc(kMiscSpores);
        makeStackOf(spores, count);
        return spores;
    }
    if (name == "Powder Landmine" || name == "Thorn Snapbox" || name == "Sleep Mist Sprayer") return nullptr;
    Item* made = makeSpawnedGoods(name, amount, call.item);
    if (call.item) useUp(call.item);
    return made;
}

EffectOutcome spawnEffect(const EffectCall& call) {
    Player* hero = g_player;
    if (!hero) return EffectOutcome::Continue;
    bool done = false;
    Item* made = makeSpawnedItem(call, *hero, &done);
    if (!made || done) return EffectOutcome::Continue;
    if (!g_heldItem) {
        g_heldItem = made;
    } else if (!addItemToInventory(made, 0)) {
        // No room anywhere: it falls at his feet.
        if (g_currentLevel) made->placeAt(hero->x, hero->y, g_currentLevel, 0);
        else delete made;
    }
    return EffectOutcome::Continue;
}

Wand* unburntWand(Item* item) {
    if (!item || item->type != kItemWand) return nullptr;
    Wand* wand = dynamic_cast<Wand*>(item);
    return wand && !wand->burntOut ? wand : nullptr;
}

EffectOutcome rechargeWandEffect(const EffectCall& call) {
    if (Wand* wand = unburntWand(call.item)) wand->entropy = 0;
    return EffectOutcome::Continue;
}

EffectOutcome randomizeWandEffect(const EffectCall& call) {
    Wand* wand = unburntWand(call.item);
    if (!wand || g_wandDefs.empty()) return EffectOutcome::Continue;
    wand->kind = randomBelow(static_cast<int>(g_wandDefs.size()));
    wand->def = g_wandDefs[static_cast<size_t>(wand->kind)];
    wand->setupSprite();
    return EffectOutcome::Continue;
}

EffectOutcome sacrificeArtifactEffect(const EffectCall& call) {
    Player* hero = g_player;
    Item* item = call.item;
    if (!hero || !isArtifactItem(item)) return EffectOutcome::Continue;
    if (showMessageDialog("Are you sure you want to send this to the warehouse?", "ui/dialog_but_Yea",
                          "ui/dialog_but_Nay") != 0) {
        return EffectOutcome::Continue;
    }
    const ArtifactInfo* record = artifactRecordOf(item);
    const int reward = getTweakInt("artifact quality museum multiplier") * (record ? record->powersAdded : 0);
    hero->experience += reward;
    hero->score += reward;
    hero->levelUpIfDue();
    useUp(item);
    return EffectOutcome::Continue;
}

// The artifact is made anew with as many powers as it had, then cursed once by as many points
// as its curses had taken.
void remakeArtifact(Item* item, ArtifactInfo& record) {
    const int powers = record.powersAdded;
    const int curses = record.curseCount;
    // The old stat block goes (off the hero first, should he carry it) with the rest of the record.
    record.replaceStats(nullptr);
    record.artifactName.clear();
    record.buffName.clear();
    record.artifactDescription.clear();
    record.extraText.clear();
    record.reservedWord = 0;
    record.powersAdded = 0;
    record.curseCount = 0;
    record.power = nullptr;
    record.secondPower = nullptr;
    makeArtifact(&record, powers, item);
    removeArtifactPowers(&record, curses);
    if (Weapon* weapon = asWeapon(item)) weapon->setupSprite();
    if (Armour* armour = asArmour(item)) armour->initFromDef();
}

EffectOutcome randomizeArtifactEffect(const EffectCall& call) {
    Item* item = call.item;
    if (!isArtifactItem(item)) return EffectOutcome::Continue;
    if (showMessageDialog("Send for the smiths of old to make this artifact anew?", "ui/dialog_but_Yea",
                          "ui/dialog_but_Nay") != 0) {
        return EffectOutcome::Continue;
    }
    if (ArtifactInfo* record = artifactRecordOf(item)) remakeArtifact(item, *record);
    return EffectOutcome::Continue;
}

}  // namespace

EffectOutcome runItemSpellEffect(const EffectCall& call) {
    if (!call.effect) return EffectOutcome::Continue;
    switch (call.effect->code) {
    case kEffectCorrupt: return corruptEffect(call);
    case kEffectSpawn: return spawnEffect(call);
    case kEffectRechargeWand: return rechargeWandEffect(call);
    case kEffectRandomizeWand: return randomizeWandEffect(call);
    case kEffectSacrificeArtifact: return sacrificeArtifactEffect(call);
    case kEffectRandomizeArtifact: return randomizeArtifactEffect(call);
    default: return EffectOutcome::Continue;
    }
}
