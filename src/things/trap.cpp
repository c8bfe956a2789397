/*
 * Implements a trap from placement to removal. Placing it picks the emitter square and queues a
 * blocker there; a step or a failed disarming then leads to castAt(), which casts the definition's
 * spell from that square or from the target's own, and to applyTriggerRule(), which decides
 * whether the trap stays. Steps are settled by one roll against the stepper's stats, while the
 * hero's click compares his trap level with the trap's. Removal is queued, so the sprung flag
 * keeps a trap inert until it is gone.
 */
#include "things/trap.h"

#include <algorithm>
#include <climits>

#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "engine/message_log.h"
#include "engine/modal_dialog.h"
#include "engine/sound.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "magic/spell_casting.h"
#include "platform/log.h"
#include "platform/random.h"
#include "things/decorations.h"
#include "things/furniture.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"

namespace {

const SerializableRegistrar<Trap> registerTrap("Trap");

// The answer of the disarm question's left button.
constexpr int kAnswerYea = 0;

// The step toward the emitter: behind the way the trap faces.
void emitterStep(int facing, int* dx, int* dy) {
    // Indexed by facing: 0 searches toward smaller y, 1 toward larger x, 2 toward larger y, 3
    // toward smaller x.
    static const int kDx[4] = {0, 1, 0, -1};
    static const int kDy[4] = {-1, 0, 1, 0};
    // A facing outside 0 to 3 is treated as 0, which keeps the table index in bounds.
    const int f = facing >= 0 && facing < 4 ? facing : 0;
    *dx = kDx[f];
    *dy = kDy[f];
}

bool isStaircase(uint8_t terrain) { return terrain == kTerrainStairsUp || terrain == kTerrainStairsDown; }

// Nothing in the way stands on the square or is on its way there: an emitter's blocker may go
// onto it.
bool emitterSquareFree(Level* level, int x, int y) {
    if (level->isSquareOccupied(x, y, true)) return false;
    // Queued blockers are not on the map yet, so without this pass two traps placed close together
    // could both claim the square.
    for (const PendingMove& move : g_pendingMoves) {
        if (move.level == level && move.x == x && move.y == y && move.object->blocksMovement) return false;
    }
    return true;
}

bool isFloorAt(Level* level, int x, int y) { return level->inMap(x, y) && level->squareAt(x, y)->terrain == kTerrainFloor; }

// A floor square with no floor on either side across the way (dx, dy) runs.
bool inNarrowPassage(Level* level, int x, int y, int dx, int dy) {
    if (!isFloorAt(level, x, y)) return false;
    // Swapping dx and dy turns the step sideways: for the way (0, -1) this looks at (x - 1, y) and
    // (x + 1, y). Squares off the map count as not floor.
    return !isFloorAt(level, x + dy, y + dx) && !isFloorAt(level, x - dy, y - dx);
}

int heroStat(int stat) { return g_player ? g_player->secondaryTotal[stat] : 0; }

// The trap roll of the C library generator's range: 0 to 99.
int trapRoll() { return gameRand() / 328; }

}  // namespace

int trapDisarmChance(int heroTrapLevel, int trapLevel) {
    // Hero level 3 against trap level 5 gives (-2 + 10) * 10 / 2 = 40. A trap ten or more levels
    // above him gives 0.
    return std::max(0, ((heroTrapLevel - trapLevel) + 10) * 10 / 2);
}

bool trapRollFails(int trapSense, int trapLevel, int sneakiness, int r) {
    // All three values belong to the stepper; the trap's own level plays no part. With 5, 3 and 2
    // the sum is 10, so rolls 11 to 99 set it off and 0 to 10 do not. From a sum of 99 up, no roll
    // does.
    return trapSense + trapLevel + sneakiness < r;
}

Trap::Trap(ItemDef* definition) {
    type = kItemTrap;
    def = definition;
    kind = definition ? definition->index : 0;
    count = 1;
    drawLayer = 0;
    charges = definition ? definition->trapCharges : 0;
    setUpHiddenPicture();
}

Trap::Trap(SaveReader& in) : Item(in) {
    readKind(in, g_trapDefs, KindMatch::First, "Trap");
    emitterX = in.readInt();
    emitterY = in.readInt();
    revealed = in.readInt();
    disarmed = in.readInt();
    // Must come before def is dereferenced, because a refused kind provides no definition to read
    // charges from.
    if (in.failed()) return;
    drawLayer = 0;
    charges = def->trapCharges;
    setUpHiddenPicture();
}

void Trap::setUpHiddenPicture() {
    anchorMode = 1;
    // The icon is loaded now but the hidden picture is what shows; draw() and activate() swap the
    // icon in later.
    if (def && !def->iconFile.empty()) setIcon(def->iconFile);
    bob.animating = 0;
    bob.loop = 0;
    blocksMovement = 0;
    blocksSight = 0;
    bob.setSprite(loadFurniturePng("dungeon/trap_hidden.png"));
    bob.frame = 0;
    stackable = 1;
    sprung = 0;
}

// The fields go out in the order the loading constructor reads them, so a change here needs the
// same change there.
void Trap::save(SaveWriter& out) {
    Item::save(out);
    out.writeInt(kind);
    out.writeInt(emitterX);
    out.writeInt(emitterY);
    out.writeInt(revealed);
    out.writeInt(disarmed);
}

int Trap::getTypeId() { return getSerializableRegistry()->findTypeId("Trap"); }

bool Trap::withinTrapSense() { return heroDistanceTo(level, x, y) <= heroStat(kStatTrapSense); }
// Strictly below: a trap of the hero's own level is not outclassed, and activate() handles that
// case separately.
bool Trap::isOutclassed() { return def && def->level < heroStat(kStatTrapLevel); }
bool Trap::isPickable() { return isOutclassed() && def->trapMount == kTrapNoEmitter; }

std::string Trap::getName() {
    if (!disarmed && !unpaid && !inInventory && !withinTrapSense()) return std::string();
    return def ? def->name : std::string();
}

std::string Trap::getDisplayName() { return nameWithCount(def ? def->name : std::string()); }
std::string Trap::getDescriptionText() { return def ? def->description : std::string(); }
std::string Trap::getTypeName() { return "Trap"; }
void Trap::destroy() { queueDestroy(this); }

const char* Trap::getActionName() {
    if (inInventory || unpaid) return Item::getActionName();
    if (!withinTrapSense()) return nullptr;
    if (disarmed || isPickable()) return "Pick Up Trap";
    return "Disarm Trap";
}

void Trap::draw() {
    if (unpaid || inInventory) {
        Item::draw();
        return;
    }
    const bool sensed = withinTrapSense();
    if (!revealed && !sensed) return;
    // Drawing is also what discovers a trap: once sensed it stays visible after the hero walks
    // away, and the flag is saved.
    if (sensed) revealed = 1;
    if (isOutclassed() && icon) bob.setSprite(icon);
    Item::draw();
}

void Trap::placeAt(int toX, int toY, Level* onLevel, int flag) {
    // The base class goes first because everything below works on the level, x and y the trap now
    // has.
    Item::placeAt(toX, toY, onLevel, flag);
    if (!level || !level->inMap(x, y)) return;
    if (level->squareAt(x, y)->terrain == kTerrainShopFloor) unpaid = 1;
    // Goods in a shop get no emitter, so no blocker appears on the shop's squares.
    if (unpaid || !def) return;
    int dx, dy;
    emitterStep(def->trapFacing, &dx, &dy);
    if (def->trapMount == kTrapWallEmitter) {
        placeWallEmitter(dx, dy);
    } else if (def->trapMount == kTrapFloorEmitter) {
        placeFloorEmitter(dx, dy);
    }
}

void Trap::placeWallEmitter(int dx, int dy) {
    // Every map edge ends the search, not only the top and left ones.
    for (int sx = x, sy = y; level->inMap(sx, sy); sx += dx, sy += dy) {
        // The search starts on the trap's own square. A trap at (5, 5) with facing 0 and a wall at
        // (5, 2) passes (5, 4) and (5, 3), then takes (5, 2) as its emitter.
        const uint8_t terrain = level->squareAt(sx, sy)->terrain;
        if (isStaircase(terrain)) break;
        if (terrain == kTerrainVoid || terrain == kTerrainWall) {
            emitterX = sx;
            emitterY = sy;
            queueEmitterBlocker();
            return;
        }
    }
    // Stairs or the map's edge came before any wall: a trap that needs a wall emitter cannot work
    // here, so it is removed.
    removeForGood();
}

void Trap::placeFloorEmitter(int dx, int dy) {
    int ex = x + dx, ey = y + dy;
    // A trap at the map's edge has no device: its spell comes from its own square. Nor has one
    // whose device would stand in a passage one square wide, walling off all beyond it.
    if (!level->inMap(ex, ey) || inNarrowPassage(level, ex, ey, dx, dy)) {
        emitterX = x;
        emitterY = y;
        return;
    }
    // Looks one square ahead, so (ex, ey) moves only onto floor that is not a narrow passage.
    while (level->inMap(ex + dx, ey + dy) && level->squareAt(ex + dx, ey + dy)->terrain == kTerrainFloor &&
           !inNarrowPassage(level, ex + dx, ey + dy, dx, dy)) {
        ex += dx;
        ey += dy;
        // Rolled after each advance, which varies the distance. On open floor the device ends up
        // two squares from the trap one time in three, three squares away two times in nine.
        if (oneChanceIn(3)) break;
    }
    emitterX = ex;
    emitterY = ey;
    queueEmitterBlocker();
}

// Needs emitterX and emitterY set beforehand.
void Trap::queueEmitterBlocker() {
    // A square already holding something in the way (a painting, a creature, another trap's
    // device) gets no second blocker; the spell comes from it all the same.
    if (!emitterSquareFree(level, emitterX, emitterY)) return;
    queueMove(new Blocker(level, 0, def->trapOrigin), emitterX, emitterY, level);
}

void Trap::spellOrigin(int targetX, int targetY, int* originX, int* originY) {
    *originX = targetX;
    *originY = targetY;
    // An emitter a save file put off the map casts from the target instead.
    if (def && def->trapMount != kTrapNoEmitter && level && level->inMap(emitterX, emitterY)) {
        *originX = emitterX;
        *originY = emitterY;
    }
}

void Trap::castAt(int targetX, int targetY, Hittable* caster, const char* cause) {
    // Traps on a level other than the current one cast nothing.
    if (!def || !level || level != g_currentLevel) return;
    SpellDef* spell = findSpellDefByName(def->trapSpellName);
    if (!spell) {
        // The callers still apply the trigger rule afterwards, so a trap whose spell is missing is
        // used up like any other.
        logLine("Couldn't find trap spell " + def->trapSpellName);
        return;
    }
    if (!spell->sfx.empty() && caster == g_player) playSound(spell->sfx.c_str());
    int ox, oy;
    spellOrigin(targetX, targetY, &ox, &oy);
    castSpell(spell, ox, oy, targetX, targetY, caster, cause);
}

void Trap::applyTriggerRule() {
    if (!def) return;
    if (def->trapTrigger == kTrapOnce) {
        removeForGood();
    } else if (def->trapTrigger == kTrapByCharges) {
        // With 3 charges the first two springings leave 2 and 1, and the third reaches 0 and
        // removes the trap. A definition with 0 charges is gone after its first.
        if (--charges < 1) removeForGood();
    }
}

void Trap::removeForGood() {
    // Set at once because the destruction is only queued: until it happens, further steps and
    // clicks on the trap are ignored.
    sprung = 1;
    queueDestroy(this);
}

void Trap::onPlayerStep() {
    if (unpaid || sprung || !g_player) return;
    const bool fails =
        trapRollFails(heroStat(kStatTrapSense), heroStat(kStatTrapLevel), heroStat(kStatSneakiness), trapRoll());
    playSound("click");
    revealed = 1;
    if (fails) spring();
}

void Trap::onSteppedOnBy(GameObj* creature) {
    Monster* monster = dynamic_cast<Monster*>(creature);
    // Of the monsters, only those whose definition says they walk can set it off.
    if (unpaid || sprung || !monster || !monster->def || monster->def->terrain != kMonsterWalks) return;
    // Only where the hero has looked, so traps far off are not used up unseen.
    if (monster->square && !monster->square->mapped) return;
    const int* stats = monster->secondaryTotal;
    const bool fails = trapRollFails(stats[kStatTrapSense], stats[kStatTrapLevel], stats[kStatSneakiness], trapRoll());
    playSound("click");
    revealed = 1;
    if (!fails) return;
    // The hero is passed as the caster although a monster stepped on it, so the spell's sound
    // plays here too.
    castAt(monster->x, monster->y, g_player, nullptr);
    applyTriggerRule();
}

// Stops the hero's walk before the spell is cast. Without a hero nothing is cast, but the trigger
// rule still applies.
void Trap::spring() {
    Player* hero = g_player;
    if (hero) {
        hero->setIdleSprite();
        hero->interrupted = true;
        hero->destinationMarker.removeFromTiles();
        const std::string cause = "by a " + (def ? def->name : std::string("trap"));
        castAt(hero->x, hero->y, hero, cause.c_str());
    }
    applyTriggerRule();
}

void Trap::gainDisarmExperience() {
    // Crafted traps give no experience, so making, laying and disarming them earns nothing.
    if (craftedMark || !g_player || !def) return;
    // The added 1 lets a level 0 trap count too: with a scale of 2, level 0 gives 2 and level 3
    // gives 8.
    g_player->gainExperience(getTweakInt("trap XP scale") * (def->level + 1));
}

int Trap::activate() {
    if (sprung || !def) return 0;
    // The hero cannot work on a trap he is standing on.
    if (g_player && heroStandsOn(level, x, y)) return 0;
    if (unpaid) return Item::activate();
    if (!revealed && !withinTrapSense()) return 0;
    const int heroTrapLevel = heroStat(kStatTrapLevel);
    if (isPickable()) {
        // The flag stays with the item, so laying the same trap again and picking it up earns
        // nothing more.
        if (!disarmed) gainDisarmExperience();
        disarmed = 1;
        return Item::activate();
    }
    // Disarming is certain here: the trap is of the hero's level, or is below it but has an
    // emitter and cannot be carried off.
    if (isOutclassed() || def->level == heroTrapLevel) {
        onDisarmed();
        return 1;
    }
    // Reached only when the trap's level is above the hero's, so the chance offered is at most 45,
    // for a difference of one level.
    const int chance = trapDisarmChance(heroTrapLevel, def->level);
    const std::string question =
        "Try to disarm the trap? You have a " + std::to_string(chance) + " percent chance of success.";
    stopHeroForDialog();
    if (showMessageDialog(question.c_str(), "ui/dialog_but_yea", "ui/dialog_but_nay") != kAnswerYea) {
        if (icon) bob.setSprite(icon);
        return 1;
    }
    // The roll runs from 0 to 99, so a chance of 40 succeeds on 0 to 39 and a chance of 0 cannot
    // succeed.
    if (randomBelow(100) < chance) {
        onDisarmed();
    } else {
        spring();
        // No walk is under way when he clicks: the flag left set would cut his next walk short.
        if (g_player) g_player->interrupted = false;
    }
    return 1;
}

void Trap::onDisarmed() {
    if (!disarmed) {
        addMessage("You disarm the trap!");
        gainDisarmExperience();
        disarmed = 1;
    }
    // Covers traps with an emitter as well as those the hero does not outclass: disarming either
    // kind yields no kit.
    if (!isPickable()) {
        removeForGood();
        return;
    }
    if (oneChanceIn(2)) {
        addMessage("The trap is destroyed when you disarm it.");
        removeForGood();
        return;
    }
    Item::activate();
}

bool holdsKnownTrap(Level* level, int x, int y) {
    if (!level || !level->inMap(x, y)) return false;
    for (GameObj* object : level->squareAt(x, y)->objects) {
        Trap* trap = dynamic_cast<Trap*>(object);
        // The disarmed flag is not consulted, because a trap laid again after disarming still
        // rolls against whoever steps on it.
        if (trap && !trap->sprung && !trap->unpaid && (trap->revealed || trap->withinTrapSense())) return true;
    }
    return false;
}
