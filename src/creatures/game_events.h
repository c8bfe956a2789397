#pragma once
// What the rules want the screen to show. An action of the rules never opens a window itself: it
// posts a game event, a small value (its kind, and the object or numbers the kind needs), and the
// shell, which delivers the queue after each action, opens the window or notice for it.
//
// Where the player must see a notice before the turn goes on (the level-up's, which comes before
// life and mana fill and before the monsters act), the rules deliver the queue at that point
// themselves; a walk, many turns in one action, delivers after each of its squares as the keys'
// steps are delivered after each.

#include <vector>

enum class GameEventKind {
    // The hero has just gained a level: the level-up notice, then the skill tome.
    kLevelUp,
    // A monster zoo was found: its picture over the game screen for a while.
    kMonsterZooFound,
    // A new hero was made: the panels the last one left open close.
    kNewHero,
    // Harm left the hero alive: his portrait winces.
    kHeroHurt,
    // A dispenser (object) was used: its vending window.
    kDispenserUsed,
    // A fountain (object) was used: the question whether to drink, then what the drink did.
    kFountainUsed,
    // The herring god counts the tithe (number) offered since his last gift.
    kHerringTithe,
    // The herring god gave his gift (item, now on the cursor).
    kHerringGift,
    // The anvil blessed (flag) or cursed the item, saying text.
    kAnvilVerdict,
    // A toolkit was used: its window (number: its place in g_toolkitWindows) opens or closes.
    kToggleToolkitWindow,
    // A toolkit was put down: its window (number) closes.
    kCloseToolkitWindow,
    // A bookshelf taught a recipe (number: its index): the recipe-found dialog shows it.
    kRecipeFound,
    // A pedestal (object) was read: its text over the game screen until a release.
    kReadPedestal,
    // The hero asks to buy a pedestal's good (object: the pedestal): the shop dialog.
    kShopPurchase,
    // The hero offers an item (item) on an empty pedestal (object): the shop dialog.
    kShopSale,
    // A statue offers a quest (object: the statue): the quest offer dialog.
    kQuestOffer,
    // A quest is done and its reward (item) handed out: the quest complete dialog.
    kQuestComplete,
    // The tutorial lesson's last step is done: the lesson-complete dialog, whose answer ends it.
    kTutorialComplete,
};

class GameObj;
class Item;

// The object, item, number, flag and text are those the kind names; the rest stay unset. The
// objects outlive the delivery, which follows the action that posted them.
struct GameEvent {
    GameEventKind kind;
    GameObj* object = nullptr;
    Item* item = nullptr;
    int number = 0;
    bool flag = false;
    const char* text = nullptr;
};

// An event of that kind whose number says which one.
inline GameEvent numberedEvent(GameEventKind kind, int number) {
    GameEvent event{kind};
    event.number = number;
    return event;
}

// Who opens the window for an event: the shell installs its answer at start-up
// (installGameHooks); until then a delivered event is dropped, as if no screen were shown.
using GameEventHandler = void (*)(const GameEvent& event);
extern GameEventHandler g_gameEventHandler;

// Queues the event behind those not yet delivered.
void postGameEvent(const GameEvent& event);
// Hands every queued event to the handler, oldest first, those posted meanwhile included, and
// leaves the queue empty.
void deliverGameEvents();
// Drops every queued event undelivered: a game that ends takes its events with it.
void clearGameEvents();
// The events queued and not yet delivered, oldest first.
const std::vector<GameEvent>& pendingGameEvents();
