/*
 * Keeps an object, its square's list and its level's list in agreement, and saves, loads and draws
 * it. placeAt makes the links and the destructor undoes them; both report each change of a
 * square's list to the level, whose sight data depends on it. Drawing, highlighting and measuring
 * first run placeBob, which turns map position, camera and anchor mode into screen pixels. A
 * container stores an object as a type id followed by its record, and the registry picks the class
 * to build from that id.
 */
#include "levels/game_obj.h"

#include "engine/sprite.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "engine/screen_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

const SerializableRegistrar<GameObj> registerGameObj("GameObj");

// Truncation toward zero that stays defined for any float a save file may hold.
int64_t truncatedOffset(float value) {
    // Written as a negated range test so that NaN, which fails both comparisons, also gives 0.
    if (!(value > -1.0e9f && value < 1.0e9f)) return 0;
    return static_cast<int64_t>(value);
}

int clampToInt(int64_t value) {
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(value, INT32_MIN), INT32_MAX));
}

}  // namespace

GameObj::GameObj() = default;

GameObj::GameObj(SaveReader& in) {
    anchorMode = in.readInt();
    pixelOffsetX = in.readFloat();
    pixelOffsetY = in.readFloat();
    int branch = in.readInt();
    int savedDepth = in.readInt();
    int savedX = in.readInt();
    int savedY = in.readInt();
    tall = in.readInt();
    blocksMovement = in.readInt();
    blocksSight = in.readInt();
    allied = in.readInt();
    drawLayer = in.readInt();
    // A failed read leaves the object unplaced, at (-1, -1) with no level, so garbage coordinates
    // never reach a square list.
    if (in.failed()) return;
    x = savedX;
    y = savedY;
    // The level must already be in g_levels when its objects are read. If none matches, the object
    // keeps the saved x and y but has neither square nor level.
    for (Level* candidate : g_levels) {
        if (candidate->depth == savedDepth && candidate->branchId == branch) {
            GameObj::placeAt(savedX, savedY, candidate, 0);
            break;
        }
    }
}

void GameObj::save(SaveWriter& out) {
    // The order and types of these writes must match the reads in the SaveReader constructor,
    // since the record carries no field names.
    out.writeInt(anchorMode);
    out.writeFloat(pixelOffsetX);
    out.writeFloat(pixelOffsetY);
    out.writeInt(level ? level->branchId : -1);
    out.writeInt(level ? level->depth : -1);
    out.writeInt(x);
    out.writeInt(y);
    out.writeInt(tall);
    out.writeInt(blocksMovement);
    out.writeInt(blocksSight);
    out.writeInt(allied);
    out.writeInt(drawLayer);
}

void GameObj::saveWithStateWord(SaveWriter& out, int32_t stateWord) {
    // The qualified call matters: a subclass whose save() uses this helper would otherwise call
    // itself without end.
    GameObj::save(out);
    out.writeInt(stateWord);
}

void GameObj::saveWithTwoWords(SaveWriter& out, int32_t first, int32_t second) {
    GameObj::save(out);
    out.writeInt(first);
    out.writeInt(second);
}

GameObj::~GameObj() {
    forgetQueuedObject(this);
    if (square) {
        auto it = std::find(square->objects.begin(), square->objects.end(), this);
        if (it != square->objects.end()) square->objects.erase(it);
        // The object must be off the list by now, because noteObjectsChanged passes on whether the
        // list is empty.
        if (level) level->noteObjectsChanged(square);
        square = nullptr;
    }
    if (level) {
        auto it = std::find(level->allObjects.begin(), level->allObjects.end(), this);
        if (it != level->allObjects.end()) level->allObjects.erase(it);
        level = nullptr;
    }
}

// writeObject stores this id, so a saveable subclass has to override it to be read back as its own
// class.
int GameObj::getTypeId() { return getSerializableRegistry()->findTypeId("GameObj"); }
bool GameObj::isHittable() { return false; }
bool GameObj::isLockable() { return false; }
bool GameObj::isAnvil() { return false; }
bool GameObj::isItem() { return false; }
int GameObj::skipsTileClick() { return 0; }
bool GameObj::isCreature() { return false; }
int GameObj::isLiving() { return 0; }
int GameObj::isMonster() { return 0; }
std::string GameObj::getName() { return "GameObj"; }
std::string GameObj::getDescription() { return std::string(); }
void GameObj::destroy() {}
void GameObj::endAttackAnimation() {}
void GameObj::onSteppedOnBy(GameObj*) {}
void GameObj::onPlayerStep() {}
void GameObj::drawOverlay() {}
bool GameObj::takeDamage(int, std::string, int, int) { return false; }
bool GameObj::takeDamage2(Hittable*, int, std::string, int, int) { return false; }
void GameObj::onStruck() {}
void GameObj::shatter() {}
void GameObj::animate(int ms) { bob.animate(ms); }
bool GameObj::useItemOn(Item*) { return false; }
bool GameObj::canUseItemOn(Item*) { return false; }
const char* GameObj::getActionName() { return nullptr; }
bool GameObj::isSpellTarget() { return true; }
bool GameObj::isClosed() { return false; }
int GameObj::activate() { return 0; }
int GameObj::onMousePress() { return 0; }
void GameObj::onTurn() {}
int GameObj::addParalysedTurns(int) { return 0; }
int GameObj::passThrough() { return 0; }
int GameObj::showsAttackCursor() { return 0; }

void GameObj::placeBob() {
    const int64_t tile = g_tileWidth;
    // Summed in 64 bits so a huge saved coordinate does not overflow an int. With x 12, camera 10,
    // tile 32, offset 4.7 and scroll 5, sx is 2 * 32 + 4 - 5 = 63.
    int64_t sx = (int64_t(x) - g_cameraX) * tile + truncatedOffset(pixelOffsetX) - g_scrollPixelX;
    int64_t sy = (int64_t(y) - g_cameraY) * tile + truncatedOffset(pixelOffsetY) - g_scrollPixelY;
    const int64_t w = bob.sprite->width;
    const int64_t h = bob.sprite->height;
    int64_t left, top;
    switch (anchorMode) {
        case 0:
            // Uses the tile size, not the sprite's: with 32-pixel tiles a 64-pixel picture starts
            // 16 left of and 32 above the square's corner, so it is centred and its bottom meets
            // the square's.
            left = sx - tile / 2;
            top = sy - tile;
            break;
        case 1:
            // For a 20 by 40 sprite on a 32-pixel tile, left is sx + 6 and top is sy - 8, so tall
            // pictures rise above their square.
            left = sx + tile / 2 - w / 2;
            top = sy + tile - h;
            break;
        case 2:
        case 5:
            left = sx + tile - w;
            top = sy + tile - h;
            break;
        case 3:
            left = sx;
            top = sy;
            break;
        case 4:
            left = sx;
            top = sy + tile - h;
            break;
        default:
            return;
    }
    bob.x = clampToInt(left);
    bob.y = clampToInt(top);
}

void GameObj::draw() {
    if (!bob.sprite) return;
    placeBob();
    bob.draw();
}

SDL_Rect GameObj::placedArea() {
    SDL_Rect area = {0, 0, 0, 0};
    if (!bob.sprite) return area;
    placeBob();
    // One pixel is added on each side for the outline: a 32 by 32 picture at (100, 50) gives (99,
    // 49) with size 34 by 34.
    area.x = static_cast<Sint16>(bob.x - 1);
    area.y = static_cast<Sint16>(bob.y - 1);
    area.w = static_cast<Uint16>(bob.sprite->width + 2);
    area.h = static_cast<Uint16>(bob.sprite->height + 2);
    return area;
}

void GameObj::highlight() {
    if (!bob.sprite) return;
    placeBob();
    bob.highlight();
}

void GameObj::placeAt(int newX, int newY, Level* newLevel, int) {
    // The old square is left while `level` still names the old level, which is the one that has to
    // hear of the change.
    if (square) {
        auto it = std::find(square->objects.begin(), square->objects.end(), this);
        if (it != square->objects.end()) square->objects.erase(it);
        if (level) level->noteObjectsChanged(square);
    }
    x = newX;
    y = newY;
    if (newLevel != level) {
        // addObject appends without looking for duplicates, so the object leaves the old level's
        // list before it joins the new one.
        if (level) level->removeObject(this);
        newLevel->addObject(this);
        level = newLevel;
    } else if (std::find(level->allObjects.begin(), level->allObjects.end(), this) == level->allObjects.end()) {
        level->addObject(this);
    }
    if (level->inMap(x, y)) {
        square = level->squareAt(x, y);
        // Placing an object again must not list it twice, because the destructor erases only one
        // entry.
        if (std::find(square->objects.begin(), square->objects.end(), this) == square->objects.end()) {
            square->objects.push_back(this);
            level->noteObjectsChanged(square);
        }
    } else {
        // Off the map the object still belongs to the level and keeps x and y, but no square lists
        // it.
        square = nullptr;
    }
}

bool pointInRect(int x, int y, int x1, int y1, int x2, int y2) { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }

void writeObject(SaveWriter& out, GameObj* object) {
    out.writeInt(object->getTypeId());
    object->save(out);
}

GameObj* readObject(SaveReader& in) {
    int typeId = in.readInt();
    Serializable* loaded = getSerializableRegistry()->create(typeId, in);
    if (!loaded) return nullptr;
    GameObj* object = dynamic_cast<GameObj*>(loaded);
    // The registry can build any Serializable, so an id of some other class is caught here. That
    // object is deleted at once, as the caller only gets null and could not free it.
    if (!object) {
        in.fail("the save file holds a " + getSerializableRegistry()->classNameOf(typeId) + " where an object belongs");
        delete loaded;
    }
    return object;
}

void writeOptionalObject(SaveWriter& out, GameObj* object) {
    out.writeByte(object ? 1 : 0);
    if (object) writeObject(out, object);
}

GameObj* readOptionalObject(SaveReader& in) {
    if (in.readByte() == 0) return nullptr;
    return readObject(in);
}
