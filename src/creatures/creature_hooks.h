#pragma once
// What the hero's code asks of the interface above it, installed at start-up
// (installGameHooks). Until then a dialog is only written to the log and answered with its
// first button, a new hero forgets nothing, no item waits for a target, a level-up shows nothing
// and the quick bar is left as it is.

class Item;

struct CreatureHooks {
    // A modal message dialog over the game screen with one image button, or two; the result is
    // the button pressed (1 for the only or the right one, 0 for the left one).
    int (*showMessageDialog)(const char* text, const char* buttonBase, const char* secondButtonBase);
    // A new hero was made: whatever the interface held for the last one (the item on the cursor,
    // the open panels) is let go.
    void (*newHeroMade)();
    // The hero died: the item on the cursor is let go.
    void (*emptyHand)();
    // The item the hero is about to throw or use on a square; null when none waits.
    Item* (*targetingItem)();
    // The hero has just gained a level: the notice, then the skill tome to spend the new point.
    void (*showLevelUpDialog)();
    // The hero's skills were just chosen: the abilities they reach go on the quick bar.
    void (*addNewAbilitiesToQuickbar)();
};

extern CreatureHooks g_creatureHooks;
