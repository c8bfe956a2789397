/*
 * A dungeon anvil that blesses or curses one weapon or suit of armour and is then spent.
 * Activating it only shows a message; useItemOn does the work, picks the verdict through
 * anvilBlesses and hands the item to bless or curse, which post the result as a game event. The
 * used and dead flags carry the state, and setUp must follow each change to them because it picks
 * the picture. performRitual makes the anvil usable one more time.
 */
#include "things/anvil.h"

#include "creatures/game_events.h"
#include "creatures/player.h"
#include "engine/modal_dialog.h"
#include "engine/sound.h"
#include "levels/object_queues.h"
#include "platform/random.h"
#include "things/armour.h"
#include "things/artifact.h"
#include "things/furniture.h"
#include "things/weapon.h"
#include "world/buff.h"

namespace {

const SerializableRegistrar<Anvil> registerAnvil("Anvil");

const char* const kDepleted = "The Anvil of Vorrun sits, depleted, as a testament to your poor crafting ability.";
const char* const kBlessed = "Blessed be you, for Vorrun has added new powers to your artifact!";
const char* const kCursed = "Woe unto you, for Vorrun has encrusted your artifact with potent runes of cursing!";

void notice(const char* text) {
    stopHeroForDialog();
    showMessageDialog(text, "ui/dialog_but_OK", nullptr);
}

void postVerdict(Item* item, bool pleased, const char* text) {
    GameEvent event{GameEventKind::kAnvilVerdict};
    event.item = item;
    event.flag = pleased;
    event.text = text;
    postGameEvent(event);
}

}  // namespace

// With the count raised before the call, a hero's first use has uses 1 and is blessed whatever the
// roll. From the second use on, rolls 0 to 4 bless and higher ones curse.
bool anvilBlesses(int uses, int r) { return r < 5 || uses < 2; }

Anvil::Anvil() { setUp(); }

Anvil::Anvil(SaveReader& in) : GameObj(in) {
    used = in.readInt();
    dead = in.readInt();
    // After a failed read the flags cannot be relied on, so no picture is chosen from them.
    if (in.failed()) return;
    setUp();
}

// An unused anvil looks whole even when dead is set, so one restored by the ritual shows the
// intact sprite; the dead picture appears once it is used again.
void Anvil::setUp() {
    anchorMode = 1;
    if (!used) {
        bob.setSprite(loadFurnitureSpr("dungeon/anvil.spr"));
    } else if (dead) {
        bob.setSprite(loadFurniturePng("dungeon/vorrun_anvil_broken.png"));
    } else {
        bob.setSprite(loadFurnitureSpr("dungeon/anvil_broken.spr"));
    }
    blocksMovement = 1;
    blocksSight = 0;
    bob.frame = 0;
    bob.animating = 0;
    bob.loop = 0;
}

void Anvil::save(SaveWriter& out) { saveWithTwoWords(out, used, dead); }
int Anvil::getTypeId() { return getSerializableRegistry()->findTypeId("Anvil"); }
bool Anvil::isAnvil() { return true; }
std::string Anvil::getName() { return "Anvil of Vorrun"; }
const char* Anvil::getActionName() { return "Perform Feats of Crafting"; }
void Anvil::destroy() { queueDestroy(this); }

int Anvil::activate() {
    // The hero must be exactly one step away; 0 tells the caller nothing happened.
    if (heroDistanceTo(level, x, y) != 1) return 0;
    if (used) {
        notice(kDepleted);
    } else {
        playSound("anvil");
        notice("Place your equipment on the Sacred Anvil of Vorrun...");
    }
    return 1;
}

bool Anvil::useItemOn(Item* item) {
    if (used) {
        notice(kDepleted);
        return true;
    }
    // Counted before the verdict, and for unsuitable items too: trying food first makes the next
    // anvil use number 2, which can be cursed.
    if (g_player) ++g_player->anvilUses;
    if (auto* weapon = dynamic_cast<Weapon*>(item)) {
        if (anvilBlesses(g_player ? g_player->anvilUses : 1, static_cast<int>(randomBelowMT(7)))) {
            bless(item, weapon->artifactInfo, weapon->isArtifactFlag);
        } else {
            curse(item, weapon->artifactInfo, weapon->isArtifactFlag);
        }
    } else if (auto* armour = dynamic_cast<Armour*>(item)) {
        if (anvilBlesses(g_player ? g_player->anvilUses : 1, static_cast<int>(randomBelowMT(7)))) {
            bless(item, armour->artifactInfo, armour->isArtifactFlag);
        } else {
            curse(item, armour->artifactInfo, armour->isArtifactFlag);
        }
    } else if (item && item->type == kItemFood) {
        notice("A glowing phantasmal hammer crashes down on your food, and it goes flying everywhere.");
    } else {
        notice("The powers of the Anvil of Vorrun cannot work on this item. The anvil seems to decay before your eyes.");
    }
    // Every path that gets here spends the anvil, including food, unsuitable items and a null
    // item, which fails both casts.
    used = 1;
    setUp();
    return true;
}

void Anvil::bless(Item* item, ArtifactInfo& info, int& artifactFlag) {
    const bool weapon = item->type == kItemWeapon;
    // One or two points, with weapons and armour drawing from different generators.
    const int points = weapon ? randomBelow(2) + 1 : static_cast<int>(randomBelowMT(2)) + 1;
    artifactFlag = 1;
    // An item without stats is made an artifact from scratch; one that has them keeps them and
    // gains powers on top.
    if (!info.stats) {
        makeArtifact(&info, points, item);
        // A weapon just made an artifact may be granted an on-hit power, as a blessing grants one.
        if (weapon) addArtifactPowers(&info, 0, item);
    } else {
        addArtifactPowers(&info, points, item);
    }
    playSound("anvil");
    postVerdict(item, true, kBlessed);
}

void Anvil::curse(Item* item, ArtifactInfo& info, int& artifactFlag) {
    playSound("magicbzzt");
    // An item with no stats first gets an artifact identity and a permanent, otherwise empty buff,
    // so that the removal below has stats to work on. Existing artifacts keep their name and
    // description.
    if (!info.stats) {
        artifactFlag = 1;
        makeArtifact(&info, 0, item);
        const std::string name = randomArtifactName();
        info.artifactName = name;
        info.buffName = name;
        info.artifactDescription = "It is made of shame and disgrace.";
        Buff* stats = new Buff(name, "");
        stats->permanent = 1;
        stats->turnsLeft = 1;
        stats->artifact = 1;
        stats->iconSprite = item->icon;
        info.replaceStats(stats);
    }
    // Takes 2 to 4: a draw of 0, 1 or 2, plus 2.
    removeArtifactPowers(&info, randomBelow(3) + 2);
    postVerdict(item, false, kCursed);
}

void Anvil::performRitual() {
    if (dead) {
        notice("The Ancient Vorrunic Ritual has already been performed on this Anvil.");
        return;
    }
    // Clearing used allows one more item, while dead, which is not reset here, blocks a second
    // ritual.
    used = 0;
    dead = 1;
    setUp();
}
