#pragma once
// The hero's portrait in the bottom bar: his face by health (full, hurt, badly hurt), an
// expression that idles between staring, blinking and glancing aside as it is drawn, a wince
// when he is hurt, and closed eyes laid over it while he is dead.

#include <SDL.h>

enum PortraitExpression {
    kPortraitStare,
    kPortraitLookLeft,
    kPortraitLookRight,
    kPortraitBlink,
    kPortraitGrin,
    kPortraitOoo,
    kPortraitOw,
    kPortraitSad,
    kPortraitExpressionCount
};

// The face shown, and the tick count its time window began (-1 until the first drawing). They
// last for the run, from one game to the next, and are not saved.
extern int g_portraitExpression;
extern Sint64 g_portraitExpressionTime;

// The 24 faces: "ui/portrait/portrait_<100|50|25>_<expression>.png". Loading again first frees
// the last load.
void loadPortraitImages();
void freePortraitImages();

// Shows the expression from now; a grin, an "ooo" and a sad face stay a second longer.
void setPortraitExpression(int expression);

// Which of the three faces a life of hp out of maxHp shows: 100 above a half, 50 above a
// quarter, 25 at a quarter or less, and 25 for a maximum of 0 or less.
int portraitHealthFace(int hp, int maxHp);

// At (g_hudX + 464, bar top + 20); nothing without a hero. Moves the idle expression on.
void drawPortrait();
