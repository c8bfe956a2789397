/*
 * Runs two separate kinds of effect: a list of eye candies, each allocated when spawned and
 * destroyed when done, and a fixed array of glints whose slots are reused. Both are spawned, then
 * advanced by elapsed milliseconds, then drawn; an eye candy keeps screen coordinates, while a
 * glint keeps its map square and gets screen coordinates at each draw. Most sprites are borrowed
 * from the sprite cache, so the release functions here must run before the cache drops them.
 */
#include "engine/eye_candy.h"

#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "platform/platform.h"
#include "platform/random.h"

std::list<std::unique_ptr<EyeCandy>>& g_eyeCandy = *new std::list<std::unique_ptr<EyeCandy>>;

Sprite* g_iconDodge = nullptr;
Sprite* g_iconResist = nullptr;
Sprite* g_iconCounter = nullptr;
Sprite* g_iconTheft = nullptr;
Sprite* g_iconAlert = nullptr;
Sprite* g_iconCrit = nullptr;
Sprite* g_iconLockpicked = nullptr;
Sprite* g_iconHaywire = nullptr;
Sprite* g_iconCorruption = nullptr;
Sprite* g_iconBlock = nullptr;
Sprite* g_iconOutOfAmmo = nullptr;
Sprite* g_iconNoCrossbow = nullptr;
Sprite* g_iconHeroicVandalism = nullptr;
SDL_Surface* g_tooltipHotspotImages[2] = {nullptr, nullptr};

Glint g_glints[kGlintSlots];
Sprite* g_glintSprite = nullptr;
Sprite* g_zalgoGlintSprite = nullptr;
Sprite* g_raindropGlintSprite = nullptr;

namespace {

// Rising speed: one pixel per this many milliseconds.
constexpr int kRiseMs = 20;

int widthOf(const Bob* bob) { return bob->sprite ? bob->sprite->width : 0; }
int heightOf(const Bob* bob) { return bob->sprite ? bob->sprite->height : 0; }

// The spawn functions turn away sprites that fail this test, because updateEyeCandy releases an
// eye candy only once its animation has finished.
bool canFinish(const Sprite* sprite) { return sprite && sprite->frameCount > 0; }

bool purgeable(const Sprite* sprite) { return sprite && sprite->purgeOnLevelChange; }

// The list owns the new eye candy; the returned pointer is good only until a release takes it off
// the list.
EyeCandy* addEyeCandy(Sprite* sprite) {
    auto candy = std::make_unique<EyeCandy>();
    candy->animating = 1;
    candy->loop = 0;
    candy->setSprite(sprite);
    candy->frame = 0;
    candy->finished = 0;
    g_eyeCandy.push_back(std::move(candy));
    return g_eyeCandy.back().get();
}

// Tests only the Bob's top left corner, and strictly: a Bob at x = 0 counts as off screen.
bool onScreen(const Bob* bob) { return bob->x > 0 && bob->x < g_screenWidth && bob->y > 0 && bob->y < g_screenHeight; }

// Takes the matching eye candies off the list before any is destroyed: a destructor may look
// through the list again.
template <class Match>
void releaseEyeCandy(Match match) {
    std::list<std::unique_ptr<EyeCandy>> released;
    for (auto it = g_eyeCandy.begin(); it != g_eyeCandy.end();) {
        auto next = std::next(it);
        // The splice moves the node without destroying it. The next position is taken beforehand,
        // since afterwards the iterator walks the other list. The destructors run when `released`
        // goes out of scope, with g_eyeCandy already in its final state.
        if (match(**it)) released.splice(released.end(), g_eyeCandy, it);
        it = next;
    }
}

}  // namespace

EyeCandy::~EyeCandy() {
    // This body runs before Bob's destructor, which therefore finds a null sprite and not a
    // deleted one.
    if (ownsSprite) delete sprite;
    sprite = nullptr;
}

void EyeCandy::update(int ms) {
    // While the target is off screen the eye candy keeps its last position and goes on animating
    // and rising from there.
    if (target && onScreen(target)) {
        x = target->x + widthOf(target) / 2 - widthOf(this) / 2;
        y = target->y + offsetY;
        placed = 1;
    }
    animate(ms);
    riseElapsed += ms;
    // The remainder is carried over to the next call: 50 ms gives two pixels and leaves 10.
    // offsetY must fall together with y, because the next update works y out afresh from the
    // target and would undo the rise.
    while (riseElapsed > kRiseMs && rises) {
        riseElapsed -= kRiseMs;
        --y;
        --offsetY;
    }
}

EyeCandy* spawnEyeCandyAt(int x, int y, Sprite* sprite, int rises, int ownsSprite) {
    if (!canFinish(sprite)) {
        // The caller has already handed the sprite over, so it would leak if it were not deleted
        // here.
        if (ownsSprite) delete sprite;
        return nullptr;
    }
    EyeCandy* candy = addEyeCandy(sprite);
    candy->x = x;
    candy->y = y;
    candy->rises = rises;
    candy->ownsSprite = ownsSprite;
    return candy;
}

EyeCandy* spawnEyeCandyOn(Bob* target, Sprite* sprite, int rises, int centreVertically) {
    if (!target || !canFinish(sprite)) return nullptr;
    EyeCandy* candy = addEyeCandy(sprite);
    candy->rises = rises;
    candy->target = target;
    candy->x = target->x + widthOf(target) / 2 - sprite->width / 2;
    // A target 64 high and a sprite 20 high give 32 - 10 = 22 pixels below the target's top;
    // without vertical centring the two tops line up.
    candy->offsetY = centreVertically ? heightOf(target) / 2 - sprite->height / 2 : 0;
    candy->y = target->y + candy->offsetY;
    return candy;
}

void updateEyeCandy(int ms) {
    for (auto& candy : g_eyeCandy) candy->update(ms);
    // Releasing is a second pass, so that no node leaves the list while the loop above walks it.
    releaseEyeCandy([](const EyeCandy& candy) { return candy.finished != 0; });
}

void drawEyeCandy() {
    for (auto& candy : g_eyeCandy) {
        // `placed` stays set after the first update with the target on screen, so a follower is
        // still drawn when its target later leaves the screen.
        if (!candy->target || candy->placed) candy->draw();
    }
}

void removeEyeCandyFor(Bob* target) {
    releaseEyeCandy([target](const EyeCandy& candy) { return candy.target == target; });
}

void clearEyeCandy() {
    releaseEyeCandy([](const EyeCandy&) { return true; });
}

void releaseEyeCandyOfPurgedSprites() {
    releaseEyeCandy([](const EyeCandy& candy) {
        // An owned sprite belongs to its eye candy and not to the cache, so its own mark is
        // ignored; the target's sprite counts in either case.
        return (!candy.ownsSprite && purgeable(candy.sprite)) || (candy.target && purgeable(candy.target->sprite));
    });
    // Free slots are checked too, since a finished glint keeps its sprite pointer.
    for (Glint& glint : g_glints) {
        if (!purgeable(glint.bob.sprite)) continue;
        glint.active = 0;
        glint.bob.sprite = nullptr;
    }
}

void loadStatusIcons() {
    struct Icon {
        const char* path;
        Sprite** global;
    };
    const Icon icons[] = {
        {"ui/dodge.png", &g_iconDodge},
        {"ui/resist.png", &g_iconResist},
        {"ui/counter.png", &g_iconCounter},
        {"ui/theft.png", &g_iconTheft},
        {"ui/alert.png", &g_iconAlert},
        {"ui/crit.png", &g_iconCrit},
        {"ui/lockpicked.png", &g_iconLockpicked},
        {"ui/haywire.png", &g_iconHaywire},
        {"ui/corruption.png", &g_iconCorruption},
        {"ui/block.png", &g_iconBlock},
        {"ui/outofammo.png", &g_iconOutOfAmmo},
        {"ui/no_crossbow.png", &g_iconNoCrossbow},
        {"ui/heroic_vandalism.png", &g_iconHeroicVandalism},
    };
    for (const Icon& icon : icons) *icon.global = getOrLoadPngSprite(icon.path, icon.path, false);
    g_tooltipHotspotImages[0] = loadImage(dataPath("ui/gameplay/tooltip_hotspot0.png").c_str());
    g_tooltipHotspotImages[1] = loadImage(dataPath("ui/gameplay/tooltip_hotspot1.png").c_str());
}

void spawnGlint(int x, int y, Sprite* sprite) {
    for (Glint& glint : g_glints) {
        if (glint.active) continue;
        glint.active = 1;
        glint.squareX = x;
        glint.squareY = y;
        // The offsets stay within 0 to 63 as long as gameRand returns 0 to 32767: 32767 / 512 is
        // 63.
        glint.offsetX = gameRand() / 512;
        glint.offsetY = gameRand() / 512;
        // The slot may have been used before, so the whole animation state is set again; a
        // leftover `finished` could free the slot at the next update.
        glint.bob.setSprite(sprite ? sprite : g_glintSprite);
        glint.bob.frame = 0;
        glint.bob.loop = 0;
        glint.bob.finished = 0;
        glint.bob.animating = 1;
        return;
    }
}

void updateGlints(int ms) {
    for (Glint& glint : g_glints) {
        if (!glint.active) continue;
        glint.bob.animate(ms);
        // A glint whose sprite cannot advance would hold its slot for ever.
        if (glint.bob.finished || !canFinish(glint.bob.sprite)) glint.active = 0;
    }
}

void drawGlints() {
    const int t = g_tileWidth;
    for (Glint& glint : g_glints) {
        if (!glint.active || !glint.bob.sprite) continue;
        // The far edges are included because scrolling can uncover part of one more column or row.
        // With an 800 pixel screen, 64 pixel tiles and the camera at 10, columns 10 to 22 pass.
        const bool inWindow = glint.squareX >= g_cameraX && glint.squareX <= g_cameraX + g_screenWidth / t &&
                              glint.squareY >= g_cameraY && glint.squareY <= g_cameraY + g_screenHeight / t;
        if (!inWindow) continue;
        // With 64 pixel tiles, square 12, camera 10, offset 5 and scroll 3, x is 2 * 64 + 5 - 3 =
        // 130.
        glint.bob.x = (glint.squareX - g_cameraX) * t + glint.offsetX - g_scrollPixelX;
        glint.bob.y = (glint.squareY - g_cameraY) * t + glint.offsetY - g_scrollPixelY;
        glint.bob.draw();
    }
}

void clearGlints() {
    for (Glint& glint : g_glints) glint.active = 0;
}

void forgetCachedEyeCandySprites() {
    clearEyeCandy();
    for (Glint& glint : g_glints) {
        glint.active = 0;
        glint.bob.sprite = nullptr;
    }
    // With the icons null, spawnEyeCandyOn and spawnEyeCandyAt simply return null until
    // loadStatusIcons has run again.
    for (Sprite** held : {&g_glintSprite, &g_zalgoGlintSprite, &g_raindropGlintSprite, &g_iconDodge, &g_iconResist,
                          &g_iconCounter, &g_iconTheft, &g_iconAlert, &g_iconCrit, &g_iconLockpicked, &g_iconHaywire,
                          &g_iconCorruption, &g_iconBlock, &g_iconOutOfAmmo, &g_iconNoCrossbow, &g_iconHeroicVandalism}) {
        *held = nullptr;
    }
}

void loadGlintAnimations() {
    clearGlints();
    g_glintSprite = getOrLoadAnimation("glints", "sprites/sfx/glintA/glintA", 5, 0, 100, true);
    g_zalgoGlintSprite = getOrLoadAnimation("zalgo", "sprites/sfx/zalgoA/zalgoA", 10, 0, 100, true);
    g_raindropGlintSprite = getOrLoadAnimation("raindrop", "sprites/sfx/raindrop/raindrop", 6, 0, 100, true);
}
