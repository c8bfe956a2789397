/*
 * Collects herring in a counter on the player and, by a roll against that counter, turns them into
 * one artifact weapon or armour. The counter, g_player->herringTithe, is shared by all statues,
 * while spent belongs to a single one. useItemOn consumes the herring and raises the counter, then
 * either posts the new count or calls giveGift, which resets the counter and marks the statue
 * spent.
 */
#include "things/herring_statue.h"

#include "creatures/game_events.h"
#include "creatures/hero_hand.h"
#include "creatures/player.h"
#include "engine/modal_dialog.h"
#include "engine/sound.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "platform/random.h"
#include "things/armour.h"
#include "things/furniture.h"
#include "things/item.h"
#include "things/item_factory.h"
#include "things/weapon.h"

#include <algorithm>

namespace {

const SerializableRegistrar<HerringStatue> registerHerringStatue("HerringStatue");

const char* const kAnswers[7] = {
    "The Herring God is silent.",
    "The Statue of the Herring God stares at you with sad, fishy eyes.",
    "The Herring God is not happy with you. He is not unhappy with you, either.",
    "The Herring God is secretly enraged by your worthless sacrifice... but he keeps it to himself.",
    "The Herring God wonders if you are secretly worshipping Vorrun. If so, you want the Anvil.",
    "The Herring God thinks that this sacrifice would be much better if it was... fishier. And with more lye.",
    "The Herring God pouts.",
};

// A tithe above this is a big one: the weapon comes from a level higher.
constexpr int kBigTithe = 80;

// Herring are known by the definition's name, so renaming that entry in the item database would
// make the statue refuse them.
bool isHerring(const Item* item) { return item && item->type == kItemFood && item->def && item->def->name == "Herring"; }

void postTithe(int amount) {
    GameEvent event{GameEventKind::kHerringTithe};
    event.number = amount;
    postGameEvent(event);
}

}  // namespace

// Integer division sets the steps: 24 gives 1, 25 gives 2, 99 gives 4, and only a full 100 gives
// 5.
int herringGiftPowers(int tithe) { return std::min(std::max(tithe, 0), 100) / 25 + 1; }

HerringStatue::HerringStatue() : ClickFurniture("HerringStatue") { setUp(); }

HerringStatue::HerringStatue(SaveReader& in) : ClickFurniture("HerringStatue", in) {
    spent = in.readInt();
    if (in.failed()) return;
    setUp();
}

void HerringStatue::setUp() {
    anchorMode = 1;
    bob.setSprite(loadFurniturePng(spent ? "dungeon/shrine_herring_god_used.png" : "dungeon/shrine_herring_god.png"));
    blocksMovement = 1;
    blocksSight = 0;
    bob.frame = 0;
}

void HerringStatue::save(SaveWriter& out) { saveWithStateWord(out, spent); }
std::string HerringStatue::getName() { return "Herring Statue"; }

int HerringStatue::activate() {
    if (spent || !g_player) return 0;
    playSound("prayer");
    postTithe(g_player->herringTithe);
    return 1;
}

bool HerringStatue::useItemOn(Item* item) {
    if (spent || !item || !g_player) return false;
    if (!isHerring(item)) {
        stopHeroForDialog();
        // Each run of 4682 values picks one answer: 0 to 4681 the first, 28092 and above the last.
        // The min keeps higher rolls inside the array.
        showMessageDialog(kAnswers[std::min(gameRand() / 4682, 6)], "ui/dialog_but_OK", nullptr);
        return true;
    }
    // The hand lets go first, so that it is not left pointing at an item due for deletion. The
    // count read below relies on the queue not deleting at once.
    if (g_heldItem == item) g_heldItem = nullptr;
    queueDestroy(item);
    // A count of 0 or less still adds one herring.
    g_player->herringTithe += item->count > 0 ? item->count : 1;
    // The rolls run from 0 to 99, so the tithe is the chance in percent: with 5 herring the rolls
    // 0 to 4 earn the gift, and from 100 on every roll does.
    if (randomBelow(100) >= g_player->herringTithe) {
        playSound("prayer");
        postTithe(g_player->herringTithe);
        return true;
    }
    giveGift();
    return true;
}

void HerringStatue::giveGift() {
    const int tithe = std::min(g_player->herringTithe, 100);
    const int powers = herringGiftPowers(tithe);
    // The tithe and the powers are worked out above because the counter is cleared here, before it
    // is known whether a gift can be made.
    g_player->herringTithe = 0;
    Item* gift = nullptr;
    // The else below belongs to this roll: when it chooses a weapon and no definition turns up,
    // armour is not tried and gift stays null.
    if (oneChanceIn(2)) {
        if (ItemDef* definition = pickRandomWeaponDef(true, tithe > kBigTithe ? 2 : 1)) {
            auto* weapon = new Weapon(definition);
            // A weapon that is an artifact from the start keeps its own powers and gets only the
            // flag and the text. The test must come before the flag is set.
            if (!weapon->isArtifact()) makeArtifact(&weapon->artifactInfo, powers, weapon);
            weapon->isArtifactFlag = 1;
            weapon->artifactInfo.extraText = "It smells mildly of fish.";
            gift = weapon;
        }
    } else if (ItemDef* definition = pickRandomArmourDef(0)) {
        auto* armour = new Armour(definition);
        makeArtifact(&armour->artifactInfo, powers, armour);
        armour->isArtifactFlag = 1;
        armour->artifactInfo.extraText = "It smells mildly of fish.";
        gift = armour;
    }
    spent = 1;
    setUp();
    // No definition to make a gift of: the god is spent all the same.
    if (!gift) return;
    // With a full hand and a level to lay it on, the gift goes to the hero's square, so that the
    // held item is not overwritten.
    if (g_heldItem && g_currentLevel) {
        gift->placeAt(g_player->x, g_player->y, g_currentLevel, 0);
    } else {
        g_heldItem = gift;
    }
    GameEvent event{GameEventKind::kHerringGift};
    event.item = gift;
    postGameEvent(event);
}
