#include "interface/portrait.h"

#include "creatures/player.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "interface/hud.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/random.h"

#include <cstdio>

int g_portraitExpression = kPortraitStare;
Sint64 g_portraitExpressionTime = -1;

namespace {

// Missing art draws nothing; the data checks make sure it is there.
SDL_Surface* loadPicture(const char* path) { return loadImage(dataPath(path).c_str()); }

// Slot 1 repeats the full-health face; the health test picks slots 0, 2 and 3.
enum FaceSlot { kFaceFull = 0, kFaceHurt = 2, kFaceBadlyHurt = 3, kFaceSlots = 4 };

const char* const kExpressionWords[kPortraitExpressionCount] = {"stare", "lookleft", "lookright", "blink",
                                                                "grin",  "ooo",      "ow",        "sad"};

// An expression's face holds this long before the idle animation moves on.
constexpr Sint64 kExpressionMs = 1000;
// A blink is over in half that.
constexpr Sint64 kBlinkShortening = 500;

SDL_Surface* g_portraitImages[kPortraitExpressionCount][kFaceSlots] = {};

constexpr int kPortraitLeft = 464;
constexpr int kPortraitTop = 20;

int faceSlot(int hp, int maxHp) {
    switch (portraitHealthFace(hp, maxHp)) {
    case 100:
        return kFaceFull;
    case 50:
        return kFaceHurt;
    default:
        return kFaceBadlyHurt;
    }
}

// The face that follows one that has had its time: a stare now and then blinks or glances
// aside, a glance goes back or across, everything else settles into a stare.
int nextIdleExpression(int expression, Sint64* time) {
    switch (expression) {
    case kPortraitStare:
        if (oneChanceIn(5)) {
            *time -= kBlinkShortening;
            return kPortraitBlink;
        }
        if (oneChanceIn(10)) return kPortraitLookLeft;
        if (oneChanceIn(10)) return kPortraitLookRight;
        return kPortraitStare;
    case kPortraitLookLeft:
        return oneChanceIn(2) ? kPortraitLookRight : kPortraitStare;
    case kPortraitLookRight:
        return oneChanceIn(2) ? kPortraitLookLeft : kPortraitStare;
    default:
        return kPortraitStare;
    }
}

void advanceIdleExpression(Sint64 now) {
    if (now - g_portraitExpressionTime <= kExpressionMs) return;
    g_portraitExpressionTime = now;
    g_portraitExpression = nextIdleExpression(g_portraitExpression, &g_portraitExpressionTime);
}

// Every face is drawn at the size of the full-health stare.
void blitFace(SDL_Surface* face, int x, int y) {
    SDL_Surface* frame = g_portraitImages[kPortraitStare][kFaceFull];
    if (!face || !frame || !g_screen) return;
    SDL_Rect src = {0, 0, static_cast<Uint16>(frame->w), static_cast<Uint16>(frame->h)};
    SDL_Rect dst = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    blitSurface(face, &src, g_screen, &dst);
}

}  // namespace

void freePortraitImages() {
    for (auto& faces : g_portraitImages) {
        // Slot 1 shares slot 0's surface.
        SDL_FreeSurface(faces[kFaceFull]);
        SDL_FreeSurface(faces[kFaceHurt]);
        SDL_FreeSurface(faces[kFaceBadlyHurt]);
        for (SDL_Surface*& face : faces) face = nullptr;
    }
}

void loadPortraitImages() {
    freePortraitImages();
    for (int e = 0; e < kPortraitExpressionCount; ++e) {
        auto load = [e](const char* health) {
            char path[64];
            std::snprintf(path, sizeof path, "ui/portrait/portrait_%s_%s.png", health, kExpressionWords[e]);
            return loadPicture(path);
        };
        SDL_Surface** faces = g_portraitImages[e];
        faces[kFaceFull] = load("100");
        faces[1] = faces[kFaceFull];
        faces[kFaceHurt] = load("50");
        faces[kFaceBadlyHurt] = load("25");
    }
}

void setPortraitExpression(int expression) {
    if (expression < 0 || expression >= kPortraitExpressionCount) return;
    g_portraitExpression = expression;
    g_portraitExpressionTime = getTicksLogged();
    if (expression == kPortraitGrin || expression == kPortraitOoo || expression == kPortraitSad) {
        g_portraitExpressionTime += kExpressionMs;
    }
}

int portraitHealthFace(int hp, int maxHp) {
    // Nothing to measure against: the worst face, never a division by zero.
    if (maxHp <= 0) return 25;
    // hp / maxHp above a half, above a quarter, in whole numbers.
    const long long life = hp, maximum = maxHp;
    if (2 * life > maximum) return 100;
    if (4 * life > maximum) return 50;
    return 25;
}

void drawPortrait() {
    const Player* hero = g_player;
    if (!hero) return;
    const Sint64 now = getTicksLogged();
    if (g_portraitExpressionTime == -1) g_portraitExpressionTime = now;
    const int x = g_hudX + kPortraitLeft;
    const int y = hudBarTop() + kPortraitTop;
    const int slot = faceSlot(hero->hp, hero->secondaryTotal[kStatLife]);
    blitFace(g_portraitImages[g_portraitExpression][slot], x, y);
    if (hero->dead) blitFace(g_portraitImages[kPortraitBlink][kFaceBadlyHurt], x, y);
    advanceIdleExpression(now);
}
