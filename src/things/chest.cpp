/*
 * Runs a chest from placing or loading until it is emptied, with the treasure pointer deciding
 * most of its behaviour. While that pointer is set, setUp() shows the closed picture and blocks
 * the square, and activate() opens the chest, picks its lock or offers to bash it. A successful
 * attempt ends in open(), which hands the treasure to the hero, or in smash(), which destroys it;
 * both leave the pointer null and run setUp() again. useItemOn() is the other way to pick the
 * lock: it clears the lock but leaves the treasure inside.
 */
#include "things/chest.h"

#include "creatures/hero_hand.h"
#include "creatures/player.h"
#include "engine/eye_candy.h"
#include "engine/message_log.h"
#include "engine/modal_dialog.h"
#include "engine/sound.h"
#include "engine/sprite_cache.h"
#include "levels/branch_db.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "platform/random.h"
#include "things/door.h"
#include "things/furniture.h"
#include "things/item.h"
#include "things/money.h"
#include "world/tweak_db.h"

namespace {

const SerializableRegistrar<Chest> registerChest("Chest");

// The bash question's left button.
constexpr int kAnswerYea = 0;

// The values index kDefaults in chestPicture(), so both must keep the same order.
enum ChestPicture { kChestOpen, kChestClosed, kChestBroken };

// The level's branch names the chest pictures; the plain wooden chest without a branch.
std::string chestPicture(Level* level, ChestPicture which) {
    static const char* const kDefaults[3] = {"dungeon/chest1_open.png", "dungeon/chest1_closed.png",
                                             "dungeon/chest1_broken.png"};
    BranchDef* branch = branchOfLevel(level);
    if (!branch) return kDefaults[which];
    if (which == kChestOpen) return branch->chestOpen;
    return which == kChestClosed ? branch->chestClosed : branch->chestBroken;
}

bool isLockpickItem(const Item* item) { return item && item->type == kItemMisc && item->kind == 0; }

// The reward grows with depth counted from one: depth 0 gives the tweak value once, depth 4 five
// times. Without a level it counts as depth 0.
void rewardPickedLock(Player* hero, Level* level) {
    spawnEyeCandyOn(&hero->bob, getOrLoadPngSprite("ui/lockpicked.png", "ui/lockpicked.png", false), 1, 0);
    hero->gainExperience(getTweakInt("lockpick exp") * ((level ? level->depth : 0) + 1));
}

}  // namespace

// With rolls of 0 to 99, level 0 survives 89 and breaks on 90; from level 1 on, even 99 holds.
bool lockpickBreaks(int burglaryLevel, int roll) { return burglaryLevel == 0 && roll >= 90; }

void handOutContents(GameObj*& contents) {
    GameObj* treasure = contents;
    // The caller's pointer is cleared before anything else happens, so the chest's destructor
    // cannot delete a treasure that has already been handed on.
    contents = nullptr;
    Item* item = treasure && treasure->isItem() ? static_cast<Item*>(treasure) : nullptr;
    if (!item) {
        // An empty chest also lands here, since deleting null does nothing.
        delete treasure;
        return;
    }
    if (item->type == kItemMoney) {
        if (auto* money = dynamic_cast<Groats*>(item)) {
            if (g_player) g_player->gold += money->amount;
        }
        // The pile is spent once its amount is in the purse, so it is queued for deletion rather
        // than put on the cursor.
        queueDestroy(item);
        return;
    }
    // A hand already full keeps its item; the treasure then waits on the floor at his feet.
    if (g_heldItem && g_player && g_currentLevel) {
        item->placeAt(g_player->x, g_player->y, g_currentLevel, 0);
        return;
    }
    g_heldItem = item;
}

Chest::Chest(Level* onLevel) {
    // The level is set only so that setUp() can find the branch's pictures. With no contents yet
    // it picks the open picture, so setUp() must run again once a treasure is put in.
    level = onLevel;
    tall = 0;
    blocksMovement = 0;
    locked = oneChanceIn(2) ? 1 : 0;
    setUp();
    // Not yet on the level: placing it lists it there.
    level = nullptr;
}

Chest::Chest(SaveReader& in) : GameObj(in) {
    // The reads follow the order in which save() writes: contents, locked, smashed. Changing one
    // side alone misreads the record.
    contents = readOptionalObject(in);
    locked = in.readInt();
    smashed = in.readInt();
    if (contents && !contents->isItem()) in.fail("the save file holds something that is not an item in a chest");
    if (contents && contents->level) in.fail("the save file holds an item in a chest that also lies on a square");
    if (in.failed()) return;
    setUp();
}

// Frees only a treasure still inside, because handOutContents() and smash() both null the pointer
// when they take it away.
Chest::~Chest() { delete contents; }

// Derives picture and blocking from `contents` and `smashed`, so callers must change those first.
// A smashed flag shows only once the contents are gone.
void Chest::setUp() {
    anchorMode = 1;
    bob.animating = 0;
    bob.frame = 0;
    blocksSight = 0;
    if (contents) {
        bob.setSprite(loadFurniturePng(chestPicture(level, kChestClosed)));
        blocksMovement = 1;
    } else {
        bob.setSprite(loadFurniturePng(chestPicture(level, smashed ? kChestBroken : kChestOpen)));
        blocksMovement = 0;
    }
}

void Chest::save(SaveWriter& out) {
    GameObj::save(out);
    writeOptionalObject(out, contents);
    out.writeInt(locked);
    out.writeInt(smashed);
}

int Chest::getTypeId() { return getSerializableRegistry()->findTypeId("Chest"); }
std::string Chest::getName() { return "Chest"; }
bool Chest::isLockable() { return true; }
void Chest::destroy() { queueDestroy(this); }

const char* Chest::getActionName() {
    if (smashed) return "(You Smashed It Up Good)";
    return contents ? "Open" : nullptr;
}

void Chest::open() {
    bob.animating = 0;
    bob.loop = 0;
    blocksSight = 0;
    handOutContents(contents);
    setUp();
}

void Chest::smash() {
    smashed = 1;
    if (contents) queueDestroy(contents);
    contents = nullptr;
    setUp();
}

// Spends the pick before rolling, so it is used up whether the lock yields or not. `slot` is a
// reference to the place that holds the pick, which lets the last one be removed from there before
// it is queued for deletion.
bool Chest::tryLockpick(Item*& slot) {
    Item* pick = slot;
    if (pick->count >= 2) {
        --pick->count;
    } else {
        slot = nullptr;
        queueDestroy(pick);
    }
    Player* hero = g_player;
    const int burglary = hero ? hero->skillBase[kSkillBurglary] : 0;
    if (lockpickBreaks(burglary, randomBelow(100))) {
        addMessage("The lockpick breaks when you attempt to use it!");
        return false;
    }
    addMessage("The chest unlocks!");
    locked = 0;
    if (hero) rewardPickedLock(hero, level);
    return true;
}

int Chest::activate() {
    // An emptied or smashed chest stops here, so its lock flag no longer matters.
    if (!contents) return 0;
    if (!locked) {
        open();
        return 1;
    }
    if (Item** pick = findLockpick(g_player)) {
        tryLockpick(*pick);
        playSound("key");
        // The treasure comes out even when the pick broke.
        open();
        return 1;
    }
    playSound("key");
    stopHeroForDialog();
    // Declining still returns 1, with the chest left locked and full.
    if (showMessageDialog("The chest is locked! Bash it open?", "ui/dialog_but_yea", "ui/dialog_but_nay") != kAnswerYea) {
        return 1;
    }
    if (g_player) g_player->playAttackAnimation(x, y, "breakable");
    // Bashing is an even chance between getting the treasure and losing it.
    if (oneChanceIn(2)) {
        addMessage("The chest flies open!");
        open();
    } else {
        addMessage("The chest shatters into a million pieces!");
        smash();
    }
    return 1;
}

bool Chest::useItemOn(Item* item) {
    // Returning false refuses the item untouched; past this point one pick is spent and the result
    // is true, even if it breaks.
    if (!isLockpickItem(item) || !locked) return false;
    playSound("key");
    Player* hero = g_player;
    const int burglary = hero ? hero->skillBase[kSkillBurglary] : 0;
    if (lockpickBreaks(burglary, randomBelow(100))) {
        addMessage("The lockpick breaks when you attempt to use it!");
    } else {
        addMessage("The chest unlocks!");
        // Only the flag and the picture change. setUp() is not run, so the chest keeps blocking
        // its square until open() empties it.
        locked = 0;
        if (hero) rewardPickedLock(hero, level);
        // Unlocked, it shows itself open; the treasure waits inside until it is opened.
        bob.setSprite(loadFurniturePng(chestPicture(level, kChestOpen)));
    }
    if (--item->count <= 0) {
        // The cursor lets go of the last pick before it is queued, so it never points at a deleted
        // item.
        if (g_heldItem == item) g_heldItem = nullptr;
        queueDestroy(item);
    }
    return true;
}
