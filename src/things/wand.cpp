/*
 * Aims and fires wands. A use only readies the wand as the targeting item; the later aim at a
 * square or creature checks that it may fire, turns and animates the hero, casts the definition's
 * spell and then rolls for burn-out. That roll either sets the burnt flag, which blocks later zaps
 * and changes name and picture, or raises the entropy the next roll is made against. Loading reads
 * the fields in the order that saving writes them.
 */
#include "things/wand.h"

#include <algorithm>

#include "creatures/hittable.h"
#include "creatures/hero_hand.h"
#include "creatures/player.h"
#include "engine/modal_dialog.h"
#include "engine/sound.h"
#include "magic/hero_casting.h"
#include "magic/spell_casting.h"
#include "platform/random.h"
#include "things/consumables.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"
#include "creatures/world_tick.h"
#include "things/tutorial_steps.h"
#include "things/shop.h"

namespace {

// The same word is looked up in getTypeId, so the two strings must stay equal.
const SerializableRegistrar<Wand> registerWand("Wand");

constexpr const char* kBurntPicture = "items/wand_burnt.png";
constexpr int kMinimumBurn = 5;

// scale x (a draw from min up to max - 1), the three read from the tuning values.
int rollScaled(const char* scale, const char* min, const char* max) {
    // With scale 5, min 2 and max 6 the draw is 2 to 5, so the result is 10, 15, 20 or 25: a
    // multiple of the scale, with max itself not reached.
    const int low = getTweakInt(min);
    return getTweakInt(scale) * (randomBelow(getTweakInt(max) - low) + low);
}

Hittable* asHittable(GameObj* object) {
    return object && object->isHittable() ? static_cast<Hittable*>(object) : nullptr;
}

}  // namespace

Wand::Wand(ItemDef* definition) {
    def = definition;
    kind = lastPlaceOf(g_wandDefs, definition);
    type = kItemWand;
    entropy = rollScaled("entropy scale", "entropy min", "entropy max");
    burnRate = rollScaled("burn scale", "burn min", "burn max");
    setupSprite();
}

Wand::Wand(SaveReader& in) : Item(in) {
    kind = in.readInt();
    burnRate = in.readInt();
    entropy = in.readInt();
    burntOut = in.readInt();
    // After a failed read the kind means nothing, so it is not looked up and the reader keeps its
    // first error.
    if (in.failed()) return;
    def = definitionAtPlace(g_wandDefs, kind);
    if (!def) {
        in.fail("the save file holds a Wand of kind " + std::to_string(kind) + ", which no wand has");
        return;
    }
    setupSprite();
}

void Wand::setupSprite() {
    // The burnt flag outranks the definition's icon, so this must run again whenever the flag
    // changes, as rollBurnOut does.
    if (burntOut) {
        setIcon(kBurntPicture);
    } else if (def && !def->iconFile.empty()) {
        setIcon(def->iconFile);
    }
    showIconFrame(def ? def->iconNo : 0);
}

void Wand::save(SaveWriter& out) {
    Item::save(out);
    out.writeInt(kind);
    out.writeInt(burnRate);
    out.writeInt(entropy);
    out.writeInt(burntOut);
}

int Wand::getTypeId() { return getSerializableRegistry()->findTypeId("Wand"); }
int Wand::getLevel() { return 0; }
std::string Wand::getTypeName() { return "Wand"; }

std::string Wand::getDisplayName() {
    const std::string name = def ? def->name : std::string();
    return burntOut ? "Burnt out " + name : name;
}

std::string Wand::getDescriptionText() { return def ? def->description : std::string(); }

std::string Wand::getDescription() {
    // Shows the rate after the hero's reduction, so the text can change with his statistics while
    // the stored burnRate stays the same.
    return getDescriptionText() + " (Entropy: " + std::to_string(entropy) +
           ", Burn Rate: " + std::to_string(effectiveBurnRate()) + ")";
}

int Wand::effectiveBurnRate() const {
    const int reduction = g_player ? g_player->secondaryTotal[kStatWandBurn] : 0;
    // Both come from save files: the difference is taken wide.
    const long long rate = static_cast<long long>(burnRate) - reduction;
    // A stored rate of 8 with a reduction of 2 gives 6; with a reduction of 5 the difference is 3
    // and the floor lifts it to 5. The upper bound keeps the narrowing to int in range.
    return static_cast<int>(std::min<long long>(std::max<long long>(rate, kMinimumBurn), 1000000));
}

int Wand::use() {
    // Clearing the selected spell leaves the wand as the one thing being aimed.
    g_selectedSpell = nullptr;
    g_targetingItem = this;
    if (g_tutorialMode) tutorialTrigger(kTutorialEquipAbility, "Wand");
    return 0;
}

bool Wand::readyToZap() {
    // Tested before the unpaid check, so a burnt-out wand from the shop is refused without a
    // dialog.
    if (burntOut) return false;
    if (unpaid) {
        stopHeroForDialog();
        showMessageDialog("Hey, it's a store not a firing range - buy before you try... and all sales are final!",
                          "ui/dialog_but_OK", nullptr);
        return false;
    }
    return true;
}

void Wand::waveTowardColumn(int column) {
    Player* hero = g_player;
    if (!hero) return;
    // The hero's own column counts as west: at x 10, aiming at column 10 turns him left.
    const bool west = column <= hero->x;
    hero->facing = west ? kFacingLeft : kFacingRight;
    playHeroItemAnimation(west ? kHeroWandWaveLeft : kHeroWandWaveRight);
}

void Wand::rollBurnOut() {
    const int roll = gameRand() / 328;
    // The roll is made against the entropy from before this zap; a roll equal to it survives. From
    // entropy 10 and an effective rate of 6, a roll of 9 burns the wand out and a roll of 10
    // leaves it at entropy 16.
    if (roll < entropy) {
        burntOut = 1;
        setupSprite();
        return;
    }
    entropy = static_cast<int>(std::min<long long>(static_cast<long long>(entropy) + effectiveBurnRate(), 1000000));
}

int Wand::useAtSquare(int x, int y, GameObj* user) {
    if (!readyToZap()) return 0;
    Player* hero = g_player;
    if (hero && user == hero) {
        waveTowardColumn(x);
        markKindIdentified(this);
        SpellDef* spell = def ? def->spell : nullptr;
        if (spell) {
            if (!spell->sfx.empty()) playSound(spell->sfx.c_str());
            castSpell(spell, hero->x, hero->y, x, y, asHittable(user), nullptr);
        }
    }
    if (hero) hero->setIdleSprite();
    // Rolled after the cast, so the zap that burns the wand out still has its effect.
    rollBurnOut();
    return 1;
}

int Wand::useOn(GameObj* target, GameObj* user) {
    // A wand aimed at a shopkeeper is his to deal with, never zapped at him. Every caller has
    // offered it to him first (his useItemOn), so he is not asked a second time here.
    if (shopkeeperOfCurrentLevel(target)) return 0;
    // The target is tested first, so a missing one brings up no shop dialog.
    if (!target || !readyToZap()) return 0;
    Player* hero = g_player;
    if (hero && user == hero) {
        waveTowardColumn(target->x);
        markKindIdentified(this);
        if (def && def->spell) castSpell(def->spell, hero->x, hero->y, target->x, target->y, asHittable(user), nullptr);
    }
    if (hero) hero->setIdleSprite();
    rollBurnOut();
    return 1;
}
