/*
 * Holds the life of one monster: it is built from a definition or a save record, given stats,
 * dressed in sprites, drawn, moved between squares and finally unlinked. A new monster takes its
 * stat groups from the definition and recomputeStats turns them into totals, while a restored one
 * takes the saved totals as they are. Both ways end in resetAi, which loads pictures from a sprite
 * cache keyed by name and colouring, so monsters coloured alike share them. placeAt keeps the
 * monster's square, its level and their lists in step, and the destructor undoes the links other
 * objects hold to it. The save record has no field names, so save and the reading constructor must
 * keep the same order.
 */
#include "creatures/monster.h"

#include "creatures/hero_skills.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "engine/animation_queue.h"
#include "engine/eye_candy.h"
#include "magic/spell_on_square.h"
#include "engine/fonts.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "engine/text.h"
#include "engine/ui_resources.h"
#include "levels/level.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "things/item.h"
#include "world/serializable.h"
#include "world/tweak_db.h"
#include "things/quest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The name has to stay equal to the one getTypeId looks up.
const SerializableRegistrar<Monster> registerMonster("Monster");

// Overlays sit this far left of the sprite's middle (they, like every map sprite, are doubled
// when loaded) and on the figure's head, found in its picture: pictures differ in height and
// in the margin above the figure, so no fixed rise fits them all.
constexpr int kOverlayShift = 32;
constexpr int kHealthBarWidth = 62;
constexpr int kHealthBarHeight = 3;
// Between the head and the life bar, and between the bar and a spoken line.
constexpr int kHealthBarGap = 4;
// Far above what a definition and the level adder can give, far below an overflow of the stats.
constexpr int kMaxSavedGroup = 100000;

// Four-way arrays do not share one facing order: the definition's names and the monster's sprites
// each use one of these three. Code that copies between them must go through slotOf, never index
// to index.
const char* const kLeftRightUpDown[4] = {"left", "right", "up", "down"};
const char* const kRightLeftUpDown[4] = {"right", "left", "up", "down"};
const char* const kUpRightDownLeft[4] = {"up", "right", "down", "left"};

// Finds a facing's index in one of the orders above: "left" is 3 in kUpRightDownLeft but 1 in
// kRightLeftUpDown. A facing that is not listed gives 0, the first slot, without any error.
int slotOf(const char* const order[4], const char* facing) {
    for (int i = 0; i < 4; ++i) {
        if (std::strcmp(order[i], facing) == 0) return i;
    }
    return 0;
}

// The sprite file with its own colours, under its name: read once while its kind lives around
// the depth; every other colouring of the file is a copy of it.
Sprite* plainMonsterSprite(const char* name) {
    return getOrLoadSprSprite(name, dataPath(name).c_str(), nullptr, false, false, true);
}

// The cache is asked first, so the key must carry everything that changes the colours; two
// colourings under one key would show whichever was made first. On a cache hit `turns` is not
// touched.
Sprite* recolouredMonsterSprite(const char* key, const char* name, const char* palettePath, int hueShift,
                                HueTurns* turns = nullptr) {
    if (Sprite* cached = findCachedSprite(key)) return cached;
    Sprite* sprite = new Sprite();
    sprite->copyRecoloured(*plainMonsterSprite(name), palettePath, hueShift, turns);
    sprite->purgeOnLevelChange = 1;
    cacheSprite(key, sprite);
    return sprite;
}

// Loads one sprite; an empty name has none. A variant's sprites share their hue turns.
using SpriteLoader = Sprite* (*)(const MonsterDef& def, const std::string& name, HueTurns& variant);

Sprite* kindPaletteSprite(const MonsterDef& def, const std::string& name) {
    if (name.empty()) return nullptr;
    if (def.palette.empty()) return plainMonsterSprite(name.c_str());
    // addKindSpriteKeys builds the same string for the same sprite, so the two have to change
    // together.
    const std::string key = name + def.palette;
    return recolouredMonsterSprite(key.c_str(), name.c_str(), dataPath(def.palette).c_str(), -1);
}

// Fits kindPaletteSprite to the SpriteLoader signature; the hue turns go unused because the
// colours come from the definition's palette.
Sprite* spriteThroughPalette(const MonsterDef& def, const std::string& name, HueTurns&) {
    return kindPaletteSprite(def, name);
}

Sprite* spriteAsVariant(const MonsterDef&, const std::string& name, HueTurns& variant) {
    return name.empty() ? nullptr : loadPalettedSprite(name.c_str(), variant.hueShift(), &variant);
}

// Fills a four-way array kept in `order` from names kept in `nameOrder`.
void loadFacings(Sprite* sprites[4], const char* const order[4], const std::string names[4],
                 const char* const nameOrder[4], const MonsterDef& def, SpriteLoader load, HueTurns& variant) {
    // Matches by facing, not by index. Filling a kLeftRightUpDown array from kRightLeftUpDown
    // names, slot 0 is "left", which slotOf finds at 1, so sprites[0] comes from names[1].
    for (int i = 0; i < 4; ++i) sprites[i] = load(def, names[slotOf(nameOrder, order[i])], variant);
}

// An action's four sprites, or none at all when the name facing left is empty.
void loadActionFacings(Sprite* sprites[4], const std::string names[4], const char* const nameOrder[4],
                       const MonsterDef& def, SpriteLoader load, HueTurns& variant) {
    // The left name alone decides for the whole action. When it is set, another facing with an
    // empty name still gets a null sprite from the loader.
    if (names[slotOf(nameOrder, "left")].empty()) {
        std::fill(sprites, sprites + 4, nullptr);
        return;
    }
    loadFacings(sprites, kRightLeftUpDown, names, nameOrder, def, load, variant);
}

// Every sprite of the definition into the monster's arrays.
void fillSpriteSet(Monster& m, SpriteLoader load, int hueShift) {
    const MonsterDef& d = *m.def;
    // One object serves the whole set, so every sprite of this monster is turned by the same hue.
    HueTurns variant(hueShift);
    loadFacings(m.idleSprites, kLeftRightUpDown, d.idleSprite, kRightLeftUpDown, d, load, variant);
    // Attack names are kept in another order than the idle and hit names; passing the wrong table
    // would show the monster striking in a wrong direction. The left name, for one, is at index 3
    // here.
    loadActionFacings(m.attackSprites, d.attackSprite, kUpRightDownLeft, d, load, variant);
    loadActionFacings(m.hitSprites, d.hitSprite, kRightLeftUpDown, d, load, variant);
    loadActionFacings(m.beamSprites, d.beamSprite, kLeftRightUpDown, d, load, variant);
    m.castSprite = load(d, d.castSpellSprite, variant);
    m.dieSprite = load(d, d.dieSprite, variant);
    // Shares the pointer of the idle sprite facing down, so it must be set after the idle sprites
    // are loaded.
    m.restSprite = m.idleSprites[kLrudDown];
}

// Every sprite name a monster of the kind shows, as fillSpriteSet meets them.
template <class Visit>
void forEachShownName(const MonsterDef& d, Visit visit) {
    auto visitNames = [&](const std::string names[4]) {
        for (int i = 0; i < 4; ++i) {
            if (!names[i].empty()) visit(names[i]);
        }
    };
    // Follows the rule of loadActionFacings: without a name facing left the action shows nothing,
    // so its other names are not visited either.
    auto visitAction = [&](const std::string names[4], const char* const nameOrder[4]) {
        if (!names[slotOf(nameOrder, "left")].empty()) visitNames(names);
    };
    visitNames(d.idleSprite);
    visitAction(d.attackSprite, kUpRightDownLeft);
    visitAction(d.hitSprite, kRightLeftUpDown);
    visitAction(d.beamSprite, kLeftRightUpDown);
    if (!d.castSpellSprite.empty()) visit(d.castSpellSprite);
    if (!d.dieSprite.empty()) visit(d.dieSprite);
}

// A hue drawn for each monster cannot be made ahead.
constexpr int kHuePerMonster = -1;

// The overlay Bobs are shared by all monsters, so the position is set anew right before each draw
// and means nothing afterwards.
void drawOverlayBob(OverlayBob which, int x, int y) {
    Bob& overlay = g_overlayBobs[which];
    overlay.x = x;
    overlay.y = y;
    overlay.draw();
}

// Zero for an overlay without a sprite keeps the centring sums valid.
int spriteWidth(OverlayBob which) { return g_overlayBobs[which].sprite ? g_overlayBobs[which].sprite->width : 0; }
int spriteHeight(OverlayBob which) { return g_overlayBobs[which].sprite ? g_overlayBobs[which].sprite->height : 0; }

void fillScreenRect(int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    // The width is cast to an unsigned 16-bit value below, where -1 would turn into 65535; an
    // empty or negative width must stop here.
    if (!g_screen || w <= 0) return;
    SDL_Rect rect = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    SDL_FillRect(g_screen, &rect, SDL_MapRGB(g_screen->format, r, g, b));
}

// Timed spells point at their caster, so a creature that outlives the caster must lose them before
// the caster is gone.
void eraseTimedSpellsOf(Hittable* creature, const Hittable* caster) {
    creature->timedSpells.remove_if([caster](const TimedSpell& t) { return t.caster == caster; });
}

}  // namespace

// Needs a definition, which is read without a check. The order matters: groups first, then the
// stats derived from them, then life and mana filled from the totals, and resetAi last because it
// chooses the picture by hp.
Monster::Monster(MonsterDef* definition) : def(definition) {
    zomby = def->zomby;
    // A definition that gives no experience counts as 20.
    xpValue = def->xpValue != 0 ? def->xpValue : 20;
    groupF = def->numFig;
    groupW = def->numWiz;
    groupR = def->numRog;
    int adder = getTweakInt("monster level adder");
    int* groups[3] = {&groupF, &groupW, &groupR};
    // Each point of the adder goes to a randomly drawn group, or is taken from one when the adder
    // is negative. The quotient must stay within 0 to 2 to index the three groups: a draw of 32767
    // gives 2, while 32769 would already give 3.
    for (int i = 0; i < std::abs(adder); ++i) *groups[gameRand() / 10923] += adder > 0 ? 1 : -1;
    // Clamped only after all draws: a group of 1 that loses 3 points passes through -2 and ends at
    // 0, and the missing points are not taken from the other groups.
    for (int* group : groups) *group = std::max(0, *group);
    std::copy(def->damage, def->damage + kDamageTypeCount, damage);
    std::copy(def->resistances, def->resistances + kDamageTypeCount, resistance);
    recomputeStats();
    hp = secondaryTotal[kStatLife];
    mp = secondaryTotal[kStatMana];
    tall = 1;
    anchorMode = 1;
    blocksSight = 0;
    resetAi();
}

// Reads the fields in exactly the order save writes them. On a failure it returns early with the
// monster only partly filled in, and the reader's failed state is what tells of it.
Monster::Monster(SaveReader& in) : Hittable(in) {
    int definitionIndex = in.readInt();
    if (in.readByte() != 0) {
        const int savedQuest = in.readInt();
        // The quests were read before the levels.
        if (in.failed() || savedQuest < 0 || savedQuest >= static_cast<int>(g_quests.size())) {
            in.fail("the save file gives a monster the quest " + std::to_string(savedQuest) + ", which does not exist");
            return;
        }
        quest = g_quests[savedQuest];
    }
    def = findMonsterDefByIndex(definitionIndex);
    // Raised only when reading itself went well, so an earlier read error is not reported as an
    // unknown kind.
    if (!def && !in.failed()) {
        in.fail("the save file holds a monster of kind " + std::to_string(definitionIndex) +
                ", which the monster database does not have");
        return;
    }
    insolent = in.readInt();
    aware = in.readInt();
    hordeMember = in.readInt();
    awareTurns = in.readInt();
    zomby = in.readInt();
    reservedA = in.readInt();
    reservedB = in.readInt();
    paralysedTurns = in.readInt();
    statusCounter = in.readInt();
    rootTurns = in.readInt();
    tameTurns = in.readInt();
    tame = in.readInt();
    hasCustomName = in.readInt();
    // The name is in the record only when the flag is set; reading it under any other condition
    // would shift every field after it.
    if (hasCustomName) customName = readString(in);
    xpValue = in.readInt();
    groupF = in.readInt();
    groupW = in.readInt();
    groupR = in.readInt();
    // The stats are derived from the groups again whenever a buff comes or goes.
    for (int group : {groupF, groupW, groupR}) {
        if (group < 0 || group > kMaxSavedGroup) {
            in.fail("the save file gives a monster a stat group of " + std::to_string(group));
            return;
        }
    }
    // Totals are taken as saved rather than derived here; the next recomputeStats replaces them
    // with values worked out from the groups.
    for (int& total : primaryTotal) total = in.readInt();
    for (int& total : secondaryTotal) total = in.readInt();
    hp = in.readInt();
    mp = in.readInt();
    deathMark = in.readInt();
    turnsDead = in.readInt();
    sleepTurns = in.readInt();
    fearTurns = in.readInt();
    confusedTurns = in.readInt();
    blindTurns = in.readInt();
    dead = in.readInt();
    burning = in.readInt();
    burningTurns = in.readInt();
    bleeding = in.readInt();
    bleedingTurns = in.readInt();
    xpAwarded = in.readInt();
    blindRadius = in.readInt();
    zooMonster = in.readInt();
    if (in.failed()) return;
    midas = 0;
    // Must come after the definition and hp are read: it loads the definition's sprites and shows
    // a dead monster as a corpse.
    resetAi();
    blocksSight = 0;
    // Reached only when the whole record was read without failure, so a half-read monster does not
    // join the level's list.
    if (level) level->monsters.push_back(this);
}

// The monster owns its stolen item. All links back to it are cut here, since spells, groups and
// level lists hold plain pointers that would otherwise dangle.
Monster::~Monster() {
    // A thief gone with its level takes the loot with it.
    delete stolenItem;
    stolenItem = nullptr;
    forgetEverywhere();
    // The group link runs both ways: this monster leaves its commander's list, and its own
    // followers are left without a commander.
    if (commander) commander->groupMembers.remove(this);
    for (Monster* member : groupMembers) member->commander = nullptr;
    groupMembers.clear();
}

// Removes the references to this monster from the hero, the level's spells and the other monsters.
// The hero comes before the level check because he may hold some even when the monster has no
// level.
void Monster::forgetEverywhere() {
    if (g_player) {
        eraseTimedSpellsOf(g_player, this);
        if (g_player->charmedAlly == this) g_player->charmedAlly = nullptr;
    }
    if (!level) return;
    // The monster's own spells are gathered first, because deleting one may change the list being
    // walked.
    std::vector<SquareSpell*> mines;
    for (SquareSpell* spell : level->spells) {
        if (spell->caster == this) mines.push_back(spell);
    }
    for (SquareSpell* mine : mines) level->deleteSquareSpell(mine);
    // Leaving the list first means the loop below meets only the other monsters.
    leaveMonsterList();
    for (Monster* other : level->monsters) {
        eraseTimedSpellsOf(other, this);
        if (other->tameTarget == this) other->tameTarget = nullptr;
    }
}

// The level must not be null, which both callers check. A monster that is not in the list is left
// as it is.
void Monster::leaveMonsterList() {
    auto self = std::find(level->monsters.begin(), level->monsters.end(), this);
    if (self != level->monsters.end()) level->monsters.erase(self);
}

void Monster::save(SaveWriter& out) {
    // Saving also changes the live monster: its current tame target is dropped.
    tameTarget = nullptr;
    Hittable::save(out);
    out.writeInt(def ? def->index : -1);
    // A quest is stored as a byte telling whether there is one, then its index only if there is,
    // just as the constructor reads it.
    const int savedQuest = questIndex(quest);
    out.writeByte(savedQuest >= 0 ? 1 : 0);
    if (savedQuest >= 0) out.writeInt(savedQuest);
    // The order of these words is the file format. A field added, dropped or moved here needs the
    // same change in the reading constructor.
    for (int word : {insolent, aware, hordeMember, awareTurns, zomby, reservedA, reservedB, paralysedTurns,
                     statusCounter, rootTurns, tameTurns, tame, hasCustomName}) {
        out.writeInt(word);
    }
    if (hasCustomName) writeString(out, customName);
    for (int word : {xpValue, groupF, groupW, groupR}) out.writeInt(word);
    for (int total : primaryTotal) out.writeInt(total);
    for (int total : secondaryTotal) out.writeInt(total);
    for (int word : {hp, mp, deathMark, turnsDead, sleepTurns, fearTurns, confusedTurns, blindTurns, dead, burning,
                     burningTurns, bleeding, bleedingTurns, xpAwarded, blindRadius, zooMonster}) {
        out.writeInt(word);
    }
}

int Monster::getTypeId() { return getSerializableRegistry()->findTypeId("Monster"); }
int Monster::isLiving() { return 1; }
int Monster::isMonster() { return 1; }
int Monster::showsAttackCursor() { return 1; }
int Monster::isAllyTargetable() { return 1; }

const char* Monster::getActionName() { return hp > 0 && !dead ? "Attack Monster" : nullptr; }

// An invisible kind is seen only within the hero's kStatTrapSense, counted in steps along rows and
// columns. With a value of 3, a monster 2 columns and 1 row away is seen and one 2 columns and 2
// rows away is hidden. Without a hero it stays hidden.
bool Monster::hiddenFromHero() const {
    if (!def || !def->invisible) return false;
    if (!g_player) return true;
    int distance = std::abs(g_player->x - x) + std::abs(g_player->y - y);
    return distance > g_player->secondaryTotal[kStatTrapSense];
}

std::string Monster::getName() {
    // Tested before the custom name, so a named monster is not given away either.
    if (hiddenFromHero()) return "";
    if (hasCustomName) return customName;
    return def ? def->displayName : "Monster";
}

std::string Monster::getDescription() {
    std::string text = (def ? def->infoText : std::string()) + " ";
    if (hp > 0) {
        // Only the first matching attitude is told, so peaceful wins over insolent, tame and
        // aware. The conditions after it add up, and each sentence ends in a space so they can be
        // joined.
        if (statusBits & kStatusPeaceful) text += "It is peaceful and not attacking you at the moment. ";
        else if (insolent) text += "Oh, no! This monster is insolent! ";
        else if (tame) text += "This monster is a tame monster, and fights alongside you. ";
        else if (aware) text += "This monster is trying to kill you! ";
        else text += "This monster has not noticed your presence. ";
        if (statusBits & kStatusConfused) text += "This monster is confused. ";
        if (burning) text += "This monster is on fire. ";
        if (bleeding) text += "This monster is bleeding. ";
        if (blindTurns > 0) text += "This monster is blinded. ";
        if (statusBits & kStatusAfraid) text += "This monster is afraid and running in fear. ";
        if (statusBits & kStatusAsleep) text += "This monster is asleep. ";
        if (statusBits & kStatusRooted) text += "This monster is rooted to the ground. ";
        if (paralysedTurns > 0) text += "This monster is paralyzed and unable to move or act. ";
    }
    if (!groupMembers.empty()) text += "This monster is the commander of " + groupName + ". ";
    return text;
}

std::string Monster::getInjuryText() {
    if (hp < 1 || dead) return "It is dead. ";
    const int life = secondaryTotal[kStatLife];
    if (hp == life) return "";
    // The limits below are exclusive: 10 of 40 life is exactly 0.25, which reads as somewhat, not
    // very, injured. A life total of zero counts as a full ratio to avoid dividing by it.
    const float ratio = life > 0 ? static_cast<float>(hp) / static_cast<float>(life) : 1.0f;
    if (ratio < 0.15f) return "It is critically injured. ";
    if (ratio < 0.25f) return "It is very injured. ";
    if (ratio < 0.5f) return "It is somewhat injured. ";
    return "It is lightly injured. ";
}

// Derives everything anew from the groups: primary base, primary totals, secondary base, secondary
// totals. Each stage uses the one before it, so the order is fixed. Current hp and mp are not
// touched; the constructor fills them afterwards.
void Monster::recomputeStats() {
    // The same shares of the groups as the hero's archetypes give him.
    primaryStatsForArchetypes(groupF, groupW, groupR, primaryBase);
    for (int i = 0; i < kPrimaryStatCount; ++i) {
        if (def) primaryBase[i] += def->primaryBuffs[i];
        // The bonus is added before the percentage is taken, and the division drops the fraction:
        // base 10, bonus 2 and 150 percent give 12 * 150 / 100 = 18. Heavy penalties stop at zero.
        primaryTotal[i] = std::max(0, (primaryBase[i] + primaryBonus[i]) * primaryPercent[i] / 100);
    }
    secondaryStatsFromPrimaries(primaryTotal, secondaryBase);
    if (def) {
        for (int i = 0; i < kSecondaryStatCount; ++i) secondaryBase[i] += def->secondaryBuffs[i];
    }
    // Deeper levels make tougher monsters, by the depth of the level being played.
    const int depth = g_currentLevel ? g_currentLevel->depth : 0;
    if (depth > 0) {
        int& life = secondaryBase[kStatLife];
        // Scale, share per level, then flat points per level, with the fraction dropped after each
        // multiplication. Life 20 with a scale of 1.5 is 30; at depth 2 with a share of 0.5 it
        // doubles to 60; 4 points per level make it 68. Bonus and percentage are applied to that
        // result below.
        life = static_cast<int>(getTweakFloat("monster HP global scale") * static_cast<float>(life));
        life = static_cast<int>((getTweakFloat("monster additional HP percent per level") * static_cast<float>(depth) + 1.0f) *
                                static_cast<float>(life));
        life += getTweakInt("monster additional HP per level") * depth;
    }
    for (int i = 0; i < kSecondaryStatCount; ++i) {
        secondaryTotal[i] = std::max(0, (secondaryBase[i] + secondaryBonus[i]) * secondaryPercent[i] / 100);
    }
}

void Monster::loadSprites() {
    if (!def) return;
    // A hue already drawn comes first, so reloading keeps the monster's colour instead of drawing
    // another. After it the definition's tint goes before its palette, which is used only when the
    // tint is 0.
    if (drawnHue >= 0) {
        loadPalettedSprites(drawnHue);
        return;
    }
    if (def->tint != 0) {
        loadPalettedSprites(def->tint);
        return;
    }
    fillSpriteSet(*this, spriteThroughPalette, 0);
    showRestingSprite();
}

void Monster::loadPalettedSprites(int variant) {
    if (!def) return;
    if (variant == -1) {
        // Draws a hue for this monster alone, 32767 / 92 giving 356, and remembers it so that
        // loadSprites finds it next time.
        variant = gameRand() / 92;
        drawnHue = variant;
    }
    fillSpriteSet(*this, spriteAsVariant, variant);
    showRestingSprite();
}

// Drops every sprite pointer the monster holds, so the sprites can be freed. The drawn hue is
// kept, and loadSprites fills the arrays again in the same colours.
void Monster::forgetSprites() {
    // Effects and queued animations are tied to the address of the Bob, so they go before its
    // sprites do.
    removeEyeCandyFor(&bob);
    cancelAnimationsOf(&bob);
    dieSprite = castSprite = restSprite = nullptr;
    for (Sprite** set : {idleSprites, attackSprites, hitSprites, beamSprites}) std::fill(set, set + 4, nullptr);
    // Past the lock too: a locked Bob would keep showing a freed sprite.
    bob.sprite = nullptr;
}

void Monster::showRestingSprite() {
    // A dead monster without a death sprite falls back to its idle picture.
    if (hp > 0 || !dieSprite) {
        bob.setSprite(idleSprites[kLrudDown]);
        bob.loop = 1;
        return;
    }
    bob.setSprite(dieSprite);
    // The corpse lies in the last frame of its death, frame 7 of 8, and is marked finished so the
    // animation does not play again.
    bob.frame = dieSprite->frameCount > 0 ? dieSprite->frameCount - 1 : 0;
    bob.loop = 0;
    bob.finished = 1;
}

void Monster::resetAi() {
    statusBits = 0;
    paralysedTurns = 0;
    statusCounter = 0;
    rootTurns = 0;
    loadSprites();
    // loadSprites returns at once when there is no definition, and this call then still settles
    // what the Bob shows.
    showRestingSprite();
}

void Monster::endAttackAnimation() {
    // A dead monster is left alone, as the idle picture would replace its death.
    if (!attacking || hp <= 0) return;
    attacking = 0;
    bob.setSprite(restSprite);
    bob.loop = 1;
}

void Monster::animate(int ms) {
    Hittable::animate(ms);
    // A queued move waits until no Bobs are left on the monster's square.
    if (!moveQueued || (square && !square->bobs.empty())) return;
    // Cleared before the target is tested, so a move that turns out to be blocked is dropped and
    // not tried again on later frames.
    moveQueued = 0;
    Level* current = g_currentLevel;
    if (!current || !current->inMap(moveX, moveY) || current->isSquareOccupied(moveX, moveY, true)) return;
    // With a flag of 0 the monster really arrives: mines and objects on the new square react.
    placeAt(moveX, moveY, current, 0);
}

void Monster::draw() {
    if (!bob.sprite) return;
    const bool alive = hp > 0;
    // Only a living invisible monster is treated this way, as a bare outline without glow or
    // status marks; its corpse is drawn like any other.
    if (def && def->invisible && alive) {
        if (hiddenFromHero()) return;
        placeBob();
        bob.drawOutline();
        return;
    }
    placeBob();
    if (hasCustomName && alive) {
        // Drawn before the body, so the glow lies behind it.
        drawOverlayBob(kBobHeroGlow, bob.x + bob.sprite->width / 2 - spriteWidth(kBobHeroGlow) / 2, bob.y);
    }
    Hittable::draw();
    drawStatusOverlays();
}

// The screen row where the figure begins in the current frame, below the empty margin of its
// picture. Needs a sprite in the Bob, which draw and drawOverlay check before anything gets here.
int Monster::headTop() const { return bob.y + bob.sprite->topInkRow(bob.frame); }

void Monster::drawStatusOverlays() {
    const bool alive = hp > 0;
    const int midX = bob.x + bob.sprite->width / 2;
    const int foot = bob.y + bob.sprite->height;
    const int head = headTop();
    // The marks stand on the head.
    auto above = [head](OverlayBob which) { return head - spriteHeight(which); };
    if (tame && alive) drawOverlayBob(kBobHearts, midX - kOverlayShift, above(kBobHearts));
    // Stands at the feet instead of the head, and unlike the other marks it also shows on a corpse
    // while the burning lasts.
    if (burning && burningTurns > 0) drawOverlayBob(kBobBurn, midX - kOverlayShift, foot - spriteHeight(kBobBurn));
    if (oiled && alive) drawOverlayBob(kBobOil, midX - 4, head);
    if (bleeding && bleedingTurns > 0 && alive) drawOverlayBob(kBobBleeding, midX - kOverlayShift, above(kBobBleeding));
    if (((statusBits & kStatusConfused) || paralysedTurns > 0) && alive) {
        drawOverlayBob(kBobDaze, midX - kOverlayShift, above(kBobDaze));
    }
    if ((statusBits & kStatusAsleep) && alive) drawOverlayBob(kBobSleep, midX - kOverlayShift, above(kBobSleep));
    // A small creature behind a wall gets an arrow, so it is not lost from sight.
    if (alive && def && def->tiny && level && level->inMap(x, y + 1) && level->squareAt(x, y + 1)->terrain == kTerrainWall) {
        drawOverlayBob(kBobHelpfulArrow, midX - 32, above(kBobHelpfulArrow));
    }
}

void Monster::drawOverlay() {
    if (hiddenFromHero() || !bob.sprite) return;
    const bool alive = hp > 0;
    if (alive && speechTurns >= 1) {
        const TextStyle speech = {g_fontSmall, SDL_Color{255, 255, 255, 0}, TextAlign::Centre};
        // Above the head and the life bar's place.
        const int lineTop = headTop() - kHealthBarGap - kHealthBarHeight - kHealthBarGap - (g_fontSmall ? TTF_FontLineSkip(g_fontSmall) : 0);
        drawStyledText(bob.x + bob.sprite->width / 2, lineTop, speechLine.c_str(), speech);
    }
    int mouseX = 0, mouseY = 0;
    getMouseStateLogged(&mouseX, &mouseY);
    // Turns the mouse position into a map cell. With tiles 48 wide, a scroll of 14 and the camera
    // at column 10, mouse position 130 gives 144 / 48 + 10 = column 13.
    const int hoverX = (mouseX + g_scrollPixelX) / g_tileWidth + g_cameraX;
    const int hoverY = (mouseY + g_scrollPixelY) / g_tileHeight + g_cameraY;
    if (alive && hoverX == x && hoverY == y) drawHealthBar();
}

void Monster::drawHealthBar() {
    const int left = bob.x + bob.sprite->width / 2 - kHealthBarWidth / 2;
    const int top = headTop() - kHealthBarGap - kHealthBarHeight;
    // The black background goes first at full width; the red part is laid over it.
    fillScreenRect(left, top, kHealthBarWidth, kHealthBarHeight, 0, 0, 0);
    const int life = secondaryTotal[kStatLife];
    // A monster without life shows an empty bar.
    if (life <= 0) return;
    // The multiplication is done in floating point, so 15 of 30 life gives 31 of 62 pixels where
    // an integer division would give none. More life than the total is held to the bar's width.
    const int filled = std::min(kHealthBarWidth, static_cast<int>(static_cast<float>(hp) / static_cast<float>(life) * kHealthBarWidth));
    fillScreenRect(left, top, filled, kHealthBarHeight, 255, 0, 0);
}

// Moves the monster to a cell, on its own level or another, and must be given a level. It leaves
// the old square, enters the new level's lists, enters the new square and, when `flag` is 0, sets
// off what waits there. A non-zero flag only places it.
void Monster::placeAt(int newX, int newY, Level* newLevel, int flag) {
    if (square) {
        square->objects.remove(this);
        // The level is told of the square that was left as well, not only of the one entered.
        if (level) level->noteObjectsChanged(square);
        square = nullptr;
    }
    x = newX;
    y = newY;
    if (newLevel == level) {
        // On the same level the lists are searched first, so a repeated placement adds no second
        // entry, and a monster missing from them is put back.
        if (std::find(level->allObjects.begin(), level->allObjects.end(), this) == level->allObjects.end()) level->addObject(this);
        if (std::find(level->monsters.begin(), level->monsters.end(), this) == level->monsters.end()) level->monsters.push_back(this);
    } else {
        if (level) {
            // Both lists of the old level are left while `level` still points to it;
            // leaveMonsterList works on that pointer.
            level->removeObject(this);
            leaveMonsterList();
        }
        newLevel->addObject(this);
        level = newLevel;
        level->monsters.push_back(this);
    }
    // Off the map the monster stays in the level's lists but stands on no square, and nothing
    // reacts to it.
    if (!level->inMap(x, y)) return;
    square = level->squareAt(x, y);
    if (std::find(square->objects.begin(), square->objects.end(), this) == square->objects.end()) {
        square->objects.push_back(this);
        // The field of view keeps what stands on each square.
        level->noteObjectsChanged(square);
    }
    if (flag != 0) return;
    // A mine that moves it on has met it on its new square already.
    Square* arrival = square;
    // May call placeAt again for this monster. That inner call has then dealt with the new square,
    // so the outer one must not go on with the old one.
    setOffMinesUnder(this, nullptr);
    if (square != arrival) return;
    // Whatever lies there may remove itself or others while it reacts: walk a copy.
    std::list<GameObj*> here = square->objects;
    // The walk includes the monster itself, since it was put on the square above.
    for (GameObj* object : here) object->onSteppedOnBy(this);
}

Sprite* loadPalettedSprite(const char* path, int variant, HueTurns* turns) {
    // A path with variant 120 is cached under the path followed by "_120"; addKindSpriteKeys must
    // form the same key.
    const std::string key = std::string(path) + "_" + std::to_string(variant);
    return recolouredMonsterSprite(key.c_str(), path, nullptr, variant, turns);
}

// Fills the cache with the sprites of a kind, so that loadSprites later finds them there. The
// returned pointers can be ignored because the cache keeps the sprites.
void prepareKindSprites(const MonsterDef& def) {
    forEachShownName(def, [&](const std::string& name) {
        // Needed for tinted and recoloured kinds too, since their copies are made from the plain
        // sprite.
        plainMonsterSprite(name.c_str());
        if (def.tint == kHuePerMonster) return;
        if (def.tint != 0) {
            loadPalettedSprite(name.c_str(), def.tint);
        } else {
            kindPaletteSprite(def, name);
        }
    });
}

// Lists the cache keys prepareKindSprites uses for the kind, making the same choice in the same
// order: the plain name always, then tint before palette. If the two drift apart, the keys no
// longer name the sprites that were made.
void addKindSpriteKeys(const MonsterDef& def, std::set<std::string>& keys) {
    forEachShownName(def, [&](const std::string& name) {
        keys.insert(name);
        if (def.tint == kHuePerMonster) return;
        if (def.tint != 0) {
            keys.insert(name + "_" + std::to_string(def.tint));
        } else if (!def.palette.empty()) {
            keys.insert(name + def.palette);
        }
    });
}

float sqrtFloat(float value) { return std::sqrt(value); }

// Straight-line distance with the fraction dropped: 3 columns and 4 rows apart is 5, and a
// diagonal neighbour, at about 1.41, counts as 1. hiddenFromHero counts steps instead, so the two
// are not interchangeable.
int gridDistance(int x1, int y1, int x2, int y2) {
    const float dx = static_cast<float>(x1 - x2), dy = static_cast<float>(y1 - y2);
    return static_cast<int>(sqrtFloat(dx * dx + dy * dy));
}
