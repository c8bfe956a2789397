/*
 * Carries out one cast of a spell on the current level. castSpell picks a handler by the spell's
 * target type; the handler plays the animation, settles which squares are struck and passes each
 * to strike or strikeWithBuffs. Burst, cone and beam squares come back from the visual effects
 * functions, while the area and the beam missile's path are worked out here. Blocking animations
 * run whole game frames inside the cast. The handlers' result, 1 or 0, travels back to the caller,
 * and playerCastSpell starts a spell's rest only on a result other than 0.
 */
#include "magic/spell_casting.h"

#include "creatures/man_template_db.h"
#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "magic/spell_on_square.h"
#include "magic/spell_buffs.h"
#include "engine/animation_queue.h"
#include "engine/frame_port.h"
#include "engine/message_log.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "levels/visual_effects.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "things/item.h"
#include "world/spell_db.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kMustBeAdjacent = "You must be next to your target to use this ability!";

// The cosine limit of every cone spell: 60 degrees either side of the aim.
constexpr float kConeCosineLimit = 0.5f;
// A beam missile's glide between squares per drawn frame.
constexpr float kBeamMissileGlide = 0.4f;
// A beam missile is drawn this far right of and below its square's corner.
constexpr int kBeamMissileInset = 16;

// Kept squared so that reach tests stay in whole numbers: a sideways neighbour is 1 away, a
// diagonal one 2, the square itself 0.
int squaredDistance(int fromX, int fromY, int toX, int toY) {
    return (toX - fromX) * (toX - fromX) + (toY - fromY) * (toY - fromY);
}

// The bounds test comes first because squareAt is only read for squares of the level. Handlers use
// this to hold back animations, not strikes: a spell still works on a square that is not shown.
bool isShown(Level* level, int x, int y) { return level->inMap(x, y) && level->squareAt(x, y)->shown; }

// The spell's animation on a square (not blocking unless asked).
void playSpellAnimationAt(const SpellDef& spell, int x, int y, int blocking) {
    spawnEffectAt(x, y, spell.animSprite.c_str(), spell.animFrames, spell.animFrameRate, spell.animCenter, blocking);
}

// The effects alone, with no item and without calling applySpellBuffsAt. Handlers that also put
// buffs on the square's creatures go through strikeWithBuffs.
void strike(SpellDef* spell, int x, int y, Hittable* caster, const char* cause) {
    applySpellEffect(spell, x, y, caster, false, nullptr, cause);
}

// Effects come before buffs, and applySpellBuffsAt looks up the monsters on the square only when
// called, so the buffs go to those standing there once the effects are done.
void strikeWithBuffs(SpellDef* spell, int x, int y, Hittable* caster, const char* cause) {
    strike(spell, x, y, caster, cause);
    applySpellBuffsAt(spell, x, y, caster);
}

// The spell strikes each square of an area in order, then the animations its strikes asked for
// start.
void strikeArea(SpellDef* spell, const std::vector<SquarePos>& squares, Hittable* caster) {
    // Uses strike, not strikeWithBuffs, so bursts, cones and beams do not call applySpellBuffsAt
    // for their squares.
    for (const SquarePos& square : squares) strike(spell, square.first, square.second, caster, nullptr);
    finishAnimationQueue();
}

// A burst of the spell's radius around (x, y).
void castBurst(SpellDef* spell, int x, int y, Hittable* caster) {
    // The argument is evaluated before strikeArea starts, so the blocking animation is over before
    // the first square is struck. The radius is inclusive here: with radius 2 the square two to
    // the side is struck, whereas castArea leaves it out.
    strikeArea(spell,
               playFireballSpellEffect(x, y, static_cast<float>(spell->radius), spell->animSprite.c_str(),
                                       spell->animFrames, spell->animFrameRate),
               caster);
}

// A cone aimed at its own square holds nothing: nothing plays and nothing is struck.
void castCone(SpellDef* spell, int fromX, int fromY, int toX, int toY, Hittable* caster) {
    if (fromX == toX && fromY == toY) return;
    strikeArea(spell,
               playConeSpellEffect(fromX, fromY, toX, toY, static_cast<float>(spell->radius), kConeCosineLimit,
                                   spell->animSprite.c_str(), spell->animFrames, spell->animFrameRate),
               caster);
}

// A beam aimed at its own square strikes it without waiting for its animation; a digging beam
// rebuilds the tiles around its line afterwards.
void castBeam(SpellDef* spell, Level* level, int fromX, int fromY, int toX, int toY, Hittable* caster) {
    const std::vector<SquarePos> beam = playBeamSpellEffect(fromX, fromY, toX, toY, spell->animSprite.c_str(),
                                                            spell->animFrames, spell->animFrameRate, spell);
    if (fromX == toX && fromY == toY) {
        for (const SquarePos& square : beam) strike(spell, square.first, square.second, caster, nullptr);
        return;
    }
    // Every square of the beam is struck before the tiles are rebuilt below, so the new graphics
    // show what the strikes left behind.
    strikeArea(spell, beam, caster);
    // For a beam from (5, 5) to (9, 3) the call is (4, 2, 11, 7), which covers columns 4 to 10 and
    // rows 2 to 6: the upper limits are one past the last square.
    if (spell->targetType == kTargetDiggingBeam) {
        // The rectangle of the two ends with a square's margin, both edges included.
        level->buildTileGraphics(std::min(fromX, toX) - 1, std::min(fromY, toY) - 1, std::max(fromX, toX) + 2,
                                 std::max(fromY, toY) + 2);
    }
}

// Reads the square without a bounds test, so callers must pass a square of the level: castArea
// clamps its loops and castTemplate drops outside squares first.
bool holdsHittable(Level* level, int x, int y) {
    for (GameObj* object : level->squareAt(x, y)->objects) {
        if (object->isHittable()) return true;
    }
    return false;
}

// The first monster of the level's list on the square that passes the test; null when none.
template <class Test>
Monster* firstMonsterOn(Level* level, int x, int y, Test test) {
    // Compares positions only and never reads the square itself, so the corpse and zombie handlers
    // need no bounds test of their own. Dead monsters still in the list are candidates too, which
    // castOnCorpse relies on.
    for (Monster* monster : level->monsters) {
        if (monster->x == x && monster->y == y && test(*monster)) return monster;
    }
    return nullptr;
}

// The buffs go straight to the caster through applySpellBuffsTo, so they reach him whatever the
// templates' applyToPlayer says and whoever else stands on the square.
int castSelf(SpellDef* spell, int fromX, int fromY, Hittable* caster) {
    if (!spell->animSprite.empty()) playSpellAnimationAt(*spell, fromX, fromY, 0);
    strike(spell, fromX, fromY, caster, nullptr);
    applySpellBuffsTo(spell, caster);
    return 1;
}

int castMissile(SpellDef* spell, Level* level, int fromX, int fromY, int toX, int toY, Hittable* caster) {
    Sprite* sprite = spell->animSprite.empty()
                         ? nullptr
                         : getOrLoadAnimation(spell->animSprite.c_str(), spell->animSprite.c_str(), spell->animFrames,
                                              0, spell->animFrameRate, true);
    // playMissileEffect writes nothing when both squares are the same. The -1 values then remain,
    // fail the level test below, and the cast returns 0 without striking.
    int hitX = -1, hitY = -1;
    playMissileEffect(fromX, fromY, toX, toY, &hitX, &hitY, sprite);
    if (!level->inMap(hitX, hitY)) return 0;
    // Only the impact picture depends on the square being shown; the strike after it happens
    // either way.
    if (spell->impactFrames > 0 && isShown(level, hitX, hitY)) {
        spawnEffectAt(hitX, hitY, spell->impactSprite.c_str(), spell->impactFrames, spell->impactFrameRate,
                      spell->impactCenter, 0);
    }
    strikeWithBuffs(spell, hitX, hitY, caster, nullptr);
    return 1;
}

// The reach message is for the player's own casts from where the hero stands: a monster's or a
// trap's adjacent spell aimed too far fails without a word.
void tellHeroOutOfReach(int fromX, int fromY, Hittable* caster) {
    if (g_player && caster == g_player && fromX == g_player->x && fromY == g_player->y) addMessage(kMustBeAdjacent);
}

int castAdjacent(SpellDef* spell, int fromX, int fromY, int toX, int toY, Hittable* caster) {
    // Only the four sideways neighbours and the caster's own square pass. From (3, 3), the square
    // (4, 3) gives 1 and is accepted, while the diagonal (4, 4) gives 2 and is refused.
    if (squaredDistance(fromX, fromY, toX, toY) >= 2) {
        tellHeroOutOfReach(fromX, fromY, caster);
        return 0;
    }
    playSpellAnimationAt(*spell, toX, toY, 0);
    strikeWithBuffs(spell, toX, toY, caster, nullptr);
    finishAnimationQueue();
    return 1;
}

// Numbered pictures over the whole game screen, each shown for the spell's frame time: centred on
// the caster when asked, else on the screen. A missing picture leaves its frames bare.
void playAreaAnimation(const SpellDef& spell, Hittable* caster) {
    // castOnce leaves out the sound of an area spell, so it is played here, once, as the pictures
    // begin.
    if (!spell.sfx.empty()) playSound(spell.sfx.c_str());
    // Pictures are numbered from 1 with four digits: frame 7 adds "0007.png" to the spell's
    // animation name. Without frames nothing is drawn and the cast goes straight on to its
    // strikes.
    for (int frame = 1; frame <= spell.animFrames; ++frame) {
        char number[16];
        std::snprintf(number, sizeof number, "%04d.png", frame);
        SDL_Surface* image = loadImage(dataPath(spell.animSprite + number).c_str());
        // The 0 does not make the picture invisible: for a surface with its own alpha channel SDL
        // blends by pixel and ignores this value.
        if (image) SDL_SetAlpha(image, SDL_SRCALPHA | SDL_RLEACCEL, 0);
        const Uint32 start = getTicksLogged();
        // The test comes last, so each picture gets at least one game frame even with a frame time
        // of 0 or less. The unsigned subtraction stays right when the tick counter wraps.
        do {
            g_framePort.drawGameScreen();
            if (image && g_screen) {
                // Centres the picture on a 64-pixel figure: one 192 wide starts (192 - 64) / 2 =
                // 64 pixels left of the caster's bob. The position is read anew each frame, so the
                // picture follows him.
                const int left = spell.animCenter ? caster->bob.x - (image->w - 64) / 2 : (g_screenWidth - image->w) / 2;
                const int top = spell.animCenter ? caster->bob.y - (image->h - 64) / 2 : (g_screenHeight - image->h) / 2;
                SDL_Rect at = {static_cast<Sint16>(left), static_cast<Sint16>(top), 0, 0};
                blitSurface(image, nullptr, g_screen, &at);
            }
            g_framePort.endFrame();
        } while (getTicksLogged() - start < static_cast<Uint32>(std::max(0, spell.animFrameRate)));
        // Each picture is loaded for its own turn and released here, so no more than one is held
        // at a time; these do not go through the sprite cache.
        if (image) SDL_FreeSurface(image);
    }
}

int castArea(SpellDef* spell, Level* level, int fromX, int fromY, Hittable* caster) {
    playAreaAnimation(*spell, caster);
    const int radius = spell->radius;
    // Both loops are cut to the level: from column 1 with radius 3 they run from 0, not -2, to 4.
    // This keeps squareAt and the strikes inside the map.
    for (int x = std::max(0, fromX - radius); x <= std::min(level->width - 1, fromX + radius); ++x) {
        for (int y = std::max(0, fromY - radius); y <= std::min(level->height - 1, fromY + radius); ++y) {
            // The limit is strict. Radius 2 takes the diagonal neighbours (2 is below 4) but not
            // the square two to the side (4); radius 1 leaves just the caster's own square, and
            // radius 0 leaves none.
            if (squaredDistance(fromX, fromY, x, y) >= radius * radius) continue;
            if (spell->affectOnlyHittables && !holdsHittable(level, x, y)) continue;
            strikeWithBuffs(spell, x, y, caster, nullptr);
        }
    }
    finishAnimationQueue();
    return 1;
}

int castLockable(SpellDef* spell, Level* level, int toX, int toY, Hittable* caster) {
    if (!level->inMap(toX, toY)) return 0;
    bool found = false;
    // Goes through the whole list instead of stopping at the first match, so a consuming spell
    // queues every lockable object on the square for destruction.
    for (GameObj* object : level->squareAt(toX, toY)->objects) {
        if (!object->isLockable()) continue;
        found = true;
        if (spell->consumeItem) queueDestroy(object);
    }
    if (!found) return 0;
    // The burst is centred on the target, so with a radius of 1 or more it also strikes the
    // neighbouring squares, lockable or not.
    castBurst(spell, toX, toY, caster);
    return 1;
}

int castOnZombie(SpellDef* spell, Level* level, int toX, int toY, Hittable* caster) {
    Monster* zombie = firstMonsterOn(level, toX, toY, [](const Monster& m) { return m.def && m.def->zomby; });
    if (!zombie) return 0;
    playSpellAnimationAt(*spell, toX, toY, 0);
    strikeWithBuffs(spell, toX, toY, caster, nullptr);
    return 1;
}

int castOnSquare(SpellDef* spell, Level* level, int toX, int toY, Hittable* caster, const char* cause) {
    if (!level->inMap(toX, toY)) return 0;
    // The spell's sync decides whether the cast waits for the animation before striking. On a
    // square that is not shown there is nothing to wait for and the strike follows at once.
    if (isShown(level, toX, toY)) playSpellAnimationAt(*spell, toX, toY, spell->sync);
    strikeWithBuffs(spell, toX, toY, caster, cause);
    return 1;
}

int castOnCorpse(SpellDef* spell, Level* level, int toX, int toY, Hittable* caster) {
    Monster* corpse = firstMonsterOn(level, toX, toY, [](const Monster& m) { return m.dead != 0; });
    if (!corpse) return 0;
    // A resurrection raises the corpse; every other corpse spell uses it up.
    const bool raises = !spell->effects.empty() && spell->effects[0].code == kEffectResurrection;
    // Only the first effect in the list is consulted, so a resurrection listed later does not
    // spare the corpse from being queued.
    if (!raises) queueDestroy(corpse);
    playSpellAnimationAt(*spell, toX, toY, 0);
    strike(spell, toX, toY, caster, nullptr);
    return 1;
}

// The squares of the line from (fromX, fromY) to (toX, toY), the start excepted: the longer axis
// moves a whole square a step and the other by the slope, truncated toward zero.
std::vector<std::pair<int, int>> lineSquares(int fromX, int fromY, int toX, int toY) {
    const int dx = toX - fromX, dy = toY - fromY;
    // A tie counts as along y, so an exact diagonal steps in y with a slope of 1 or -1.
    const bool alongX = std::abs(dx) > std::abs(dy);
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const float step = alongX ? (dx > 0 ? 1.0f : -1.0f) : (dy > 0 ? 1.0f : -1.0f);
    // The slope is multiplied by the step's sign below, which makes it right in both directions:
    // for dx = -4, dy = 2 it is -0.5, times -1 gives +0.5 a step. Equal ends give 0 steps, so the
    // slope is then never used.
    const float slope = alongX ? static_cast<float>(dy) / static_cast<float>(dx) : static_cast<float>(dx) / static_cast<float>(dy);
    std::vector<std::pair<int, int>> squares;
    float px = static_cast<float>(fromX), py = static_cast<float>(fromY);
    for (int i = 0; i < steps; ++i) {
        if (alongX) {
            px += step;
            py += slope * step;
        } else {
            py += step;
            px += slope * step;
        }
        // From (2, 2) to (6, 4) the exact rows are 2.5, 3, 3.5 and 4, giving (3, 2), (4, 3), (5,
        // 3) and (6, 4).
        squares.emplace_back(static_cast<int>(px), static_cast<int>(py));
    }
    return squares;
}

// Draws the missile gliding from one square towards the next until it arrives.
void glideBeamMissile(Bob& bob, std::pair<int, int> from, std::pair<int, int> to) {
    const int t = g_tileWidth;
    const int w = bob.sprite ? bob.sprite->width : 0;
    const int h = bob.sprite ? bob.sprite->height : 0;
    Uint32 last = getTicksLogged();
    // Draws at 0, 0.4 and 0.8 of the way, three frames a square. The arrival itself is not drawn
    // here: the next glide begins at that point.
    for (float along = 0.0f; along < 1.0f; along += kBeamMissileGlide) {
        const float sx = from.first + along * (to.first - from.first);
        const float sy = from.second + along * (to.second - from.second);
        g_framePort.drawGameScreen();
        // Taking off half the sprite's size puts its middle on the inset point: a sprite 20 wide
        // is drawn 16 - 10 = 6 pixels right of the square's corner.
        bob.x = static_cast<int>((sx - g_cameraX) * t) - g_scrollPixelX + kBeamMissileInset - w / 2;
        bob.y = static_cast<int>((sy - g_cameraY) * g_tileHeight) - g_scrollPixelY + kBeamMissileInset - h / 2;
        bob.draw();
        g_framePort.endFrame();
        const Uint32 now = getTicksLogged();
        // This bob is local to the cast and on none of the level's lists, so its pictures are
        // advanced by hand with the time the frame took.
        bob.animate(static_cast<int>(now - last));
        last = now;
    }
}

int castBeamMissile(SpellDef* spell, Level* level, int fromX, int fromY, int toX, int toY, Hittable* caster,
                    const char* cause) {
    if (fromX == toX && fromY == toY) return 0;
    Bob bob;
    if (!spell->animSprite.empty()) {
        startAnimation(&bob, getOrLoadAnimation(spell->animSprite.c_str(), spell->animSprite.c_str(), spell->animFrames,
                                                1, spell->animFrameRate, true));
    }
    bob.loop = 1;
    std::pair<int, int> at(fromX, fromY);
    // The missile glides first and strikes on arrival, one square at a time, and creatures do not
    // stop it. A wall ends the flight with 0, but the squares before it have already been struck.
    for (const std::pair<int, int>& next : lineSquares(fromX, fromY, toX, toY)) {
        glideBeamMissile(bob, at, next);
        // Beyond the level's edge the flight ends as at a wall.
        if (!level->inMap(next.first, next.second)) return 0;
        if (level->squareAt(next.first, next.second)->terrain == kTerrainWall) return 0;
        strikeWithBuffs(spell, next.first, next.second, caster, cause);
        at = next;
    }
    return 1;
}

// The anchored spell turns with the hero's facing, whoever casts it.
int castTemplate(SpellDef* spell, Level* level, int fromX, int fromY, int toX, int toY, Hittable* caster) {
    // An unknown template, or one without an anchor, ends the cast before anything is drawn or
    // struck.
    const ManTemplate* area = chooseManTemplate(spell->templateId);
    int anchorColumn = 0, anchorRow = 0;
    if (!area || !area->findAnchor(&anchorColumn, &anchorRow)) return 0;
    const bool anchored = spell->anchored == 1;
    const int facing = g_player ? g_player->facing : kFacingUp;
    std::vector<SquarePos> squares;
    // An anchored template is laid on the caster's square, any other on the target. The facing
    // falls back to up when there is no hero.
    for (const auto& square : templateStruckSquares(*area, anchored ? fromX : toX, anchored ? fromY : toY, anchored, facing)) {
        if (level->inMap(square.first, square.second)) squares.push_back(square);
    }
    // Only the target square is tested for being shown; when it is, the animation plays over all
    // the kept squares, and it finishes before the first strike.
    if (isShown(level, toX, toY) && !spell->animSprite.empty()) {
        Sprite* sprite = getOrLoadAnimation(spell->animSprite.c_str(), spell->animSprite.c_str(), spell->animFrames,
                                            spell->animFirstFrame, spell->animFrameRate, true);
        playAnimationOnSquares(sprite, squares);
    }
    for (const auto& square : squares) {
        // A template without effects is the hero's blow on each of its squares.
        if (spell->effects.empty()) {
            if (g_player) g_player->attackCell(square.first, square.second);
        } else if (!spell->affectOnlyHittables || holdsHittable(level, square.first, square.second)) {
            strikeWithBuffs(spell, square.first, square.second, caster, nullptr);
        }
    }
    return 1;
}

// The spell works on the item from the caster's own square.
int castOnItem(SpellDef* spell, int fromX, int fromY, Hittable* caster, Item* item) {
    if (!item || !spellTakesItem(*spell, *item)) return 0;
    applySpellEffect(spell, fromX, fromY, caster, false, item, nullptr);
    return 1;
}

}  // namespace

// A spell that consumes nothing accepts any item, and so does a consuming spell whose sort is none
// of the four names below.
bool spellTakesItem(const SpellDef& spell, Item& item) {
    if (!spell.consumeItem) return true;
    const std::string& sort = spell.consumeItemType;
    if (sort == "wand") return item.type == kItemWand;
    if (sort == "gem") return item.type == kItemGem;
    if (sort == "mushroom") return item.type == kItemMushroom;
    if (sort == "artifact") return item.isArtifact() != 0;
    return true;
}

int castSpell(SpellDef* spell, int fromX, int fromY, int toX, int toY, Hittable* caster, const char* cause,
              Item* item) {
    Level* level = g_currentLevel;
    if (!spell || !level) return 0;
    // The handlers count on a caster, and playAreaAnimation reads his bob without a test, so a
    // cast with neither a caster nor a hero stops here.
    if (!caster) caster = g_player;
    if (!caster) return 0;
    switch (spell->targetType) {
    case kTargetSelf:
        return castSelf(spell, fromX, fromY, caster);
    case kTargetMissile:
        return castMissile(spell, level, fromX, fromY, toX, toY, caster);
    case kTargetAdjacent:
        return castAdjacent(spell, fromX, fromY, toX, toY, caster);
    case kTargetArea:
        return castArea(spell, level, fromX, fromY, caster);
    case kTargetLockable:
        return castLockable(spell, level, toX, toY, caster);
    case kTargetZombie:
        return castOnZombie(spell, level, toX, toY, caster);
    // Burst, cone and beam casts always count as having come off, even when no square was struck.
    case kTargetFireball:
        castBurst(spell, toX, toY, caster);
        return 1;
    case kTargetCone:
        castCone(spell, fromX, fromY, toX, toY, caster);
        return 1;
    case kTargetSquare:
    case kTargetFloor:
    case kTargetEmptyFloor:
        // Only this handler and the beam missile's pass the cause on to the effects; the others
        // strike with none.
        return castOnSquare(spell, level, toX, toY, caster, cause);
    case kTargetAdjacentCorpse:
        // Same reach as castAdjacent, written as above 1 instead of 2 or more: a corpse on a
        // diagonal square is too far.
        if (squaredDistance(fromX, fromY, toX, toY) > 1) {
            tellHeroOutOfReach(fromX, fromY, caster);
            return 0;
        }
        return castOnCorpse(spell, level, toX, toY, caster);
    case kTargetCorpse:
        return castOnCorpse(spell, level, toX, toY, caster);
    case kTargetBeam:
    case kTargetDiggingBeam:
        castBeam(spell, level, fromX, fromY, toX, toY, caster);
        return 1;
    case kTargetBeamMissile:
        return castBeamMissile(spell, level, fromX, fromY, toX, toY, caster, cause);
    case kTargetTemplate:
        return castTemplate(spell, level, fromX, fromY, toX, toY, caster);
    case kTargetItem:
        return castOnItem(spell, fromX, fromY, caster, item);
    default:
        return 0;
    }
}

// For casts that involve no item: a spell aimed at an item then returns 0 from castOnItem.
int castSpell(SpellDef* spell, int fromX, int fromY, int toX, int toY, Hittable* caster, const char* cause) {
    return castSpell(spell, fromX, fromY, toX, toY, caster, cause, nullptr);
}
