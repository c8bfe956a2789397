/*
 * Turns a game event into its window, notice or portrait change through one switch on the event's
 * kind. The event carries its subject as an object, item or number; handlers cast or look up the
 * object first and do nothing when that gives null. Dialogs return the player's answer here, and
 * it is handed back to the fountain, pedestal or statue, which applies the outcome. Kinds without
 * a case have no effect.
 */
#include "shell/game_event_windows.h"
#include "things/tutorial_db.h"
#include "things/toolkit.h"

#include "creatures/game_events.h"
#include "creatures/world_tick.h"
#include "interface/char_panel.h"
#include "interface/inventory_window.h"
#include "interface/level_up_dialog.h"
#include "interface/pedestal_page.h"
#include "interface/portrait.h"
#include "interface/quest_dialogs.h"
#include "interface/recipe_found_dialog.h"
#include "interface/shop_dialog.h"
#include "interface/shrine_dialogs.h"
#include "interface/toolkit_windows.h"
#include "interface/tutorial_complete_dialog.h"
#include "interface/vending_window.h"
#include "shell/game_flow.h"
#include "shell/game_screen.h"
#include "things/craft_db.h"
#include "things/dispenser.h"
#include "things/fountain.h"
#include "things/pedestal.h"
#include "things/shop.h"
#include "things/statue.h"
#include "things/tutorial_steps.h"
#include "world/spell_db.h"

namespace {

// The question; a drink shows what the water does, then it does it.
void askToDrinkFrom(Fountain& fountain) {
    // Any answer other than 1 leaves the fountain untouched, with no drink chosen.
    if (showFountainDialog() != 1) return;
    // Chosen once, before the result dialog, so the text shown and the effect applied come from
    // the same entry. A negative entry shows no text but still goes to drink().
    const int entry = fountain.chooseDrink();
    if (entry >= 0) showFountainResultDialog(g_fountainTexts[static_cast<size_t>(entry)].second.c_str());
    fountain.drink(entry);
}

void askShopPurchase(const GameEvent& event) {
    ShopPedestal* pedestal = livePedestal(event.object);
    if (!pedestal || !pedestal->stock) return;
    const int answer =
        showShopDialog(pedestal->stock, "ui/dialog_but_Buy", "ui/dialog_but_DontBuy", "ui/dialog_but_PickUp");
    // The turn ends only when the pedestal reports true for the answer; a sale never ends it here.
    if (pedestal->answerPurchase(answer)) endTurn();
}

void askShopSale(const GameEvent& event) {
    ShopPedestal* pedestal = livePedestal(event.object);
    // The reverse of a purchase: the pedestal must be empty and the event must bring an item to
    // offer.
    if (!pedestal || pedestal->stock || !event.item) return;
    pedestal->answerSale(event.item, showShopDialog(event.item, "ui/dialog_but_Sell", "ui/dialog_but_DontSell", nullptr));
}

}  // namespace

void openWindowForGameEvent(const GameEvent& event) {
    switch (event.kind) {
    case GameEventKind::kLevelUp:
        showLevelUpDialog();
        break;
    case GameEventKind::kMonsterZooFound:
        showDiscoveryPicture("ui/monsterZoo.png", 2000);
        break;
    case GameEventKind::kNewHero:
        // The new hero starts with the old hero's panels and toolkit windows shut.
        g_inventoryOpen = 0;
        g_charPanelOpen = 0;
        closeAllToolkitWindows();
        break;
    case GameEventKind::kToggleToolkitWindow:
        toggleToolkitWindow(event.number);
        // Tested after the toggle, so opening the window fires the tutorial trigger and closing it
        // does not. The window's layout tag tells the trigger which one was opened.
        if (g_tutorialMode && isToolkitWindowOpen(event.number)) {
            tutorialTrigger(kTutorialOpenCrafting, g_toolkitWindows[static_cast<size_t>(event.number)]->layout().tag.c_str());
        }
        break;
    case GameEventKind::kCloseToolkitWindow:
        closeToolkitWindow(event.number);
        break;
    case GameEventKind::kRecipeFound:
        // The number indexes g_recipes directly, so one outside the list is dropped before the
        // lookup.
        if (event.number >= 0 && event.number < static_cast<int>(g_recipes.size())) showRecipeFoundDialog(*g_recipes[event.number]);
        break;
    case GameEventKind::kReadPedestal:
        // dynamic_cast gives null for a null object as well as for one of another type, so both
        // are ignored.
        if (auto* pedestal = dynamic_cast<Pedestal*>(event.object)) showPedestalPage(pedestal->text);
        break;
    case GameEventKind::kHeroHurt:
        setPortraitExpression(kPortraitOw);
        break;
    case GameEventKind::kDispenserUsed:
        if (auto* dispenser = dynamic_cast<Dispenser*>(event.object)) runVendingWindow(*dispenser);
        break;
    case GameEventKind::kFountainUsed:
        if (auto* fountain = dynamic_cast<Fountain*>(event.object)) askToDrinkFrom(*fountain);
        break;
    case GameEventKind::kHerringTithe:
        showTitheDialog(event.number);
        break;
    case GameEventKind::kHerringGift:
        showHerringGodDialog(event.item);
        break;
    case GameEventKind::kAnvilVerdict:
        showAnvilDialog(event.item, event.flag, event.text);
        break;
    case GameEventKind::kShopPurchase:
        askShopPurchase(event);
        break;
    case GameEventKind::kShopSale:
        askShopSale(event);
        break;
    case GameEventKind::kQuestOffer:
        // The statue supplies the offer text and receives the answer, so it must be found before
        // the dialog opens.
        if (Statue* statue = liveStatue(event.object)) {
            statue->answerOffer(
                showQuestOfferDialog(statue->offerText.c_str(), "ui/dialog_gbut_accept", "ui/dialog_gbut_decline"));
        }
        break;
    case GameEventKind::kQuestComplete:
        showQuestCompleteDialog(event.item);
        break;
    case GameEventKind::kTutorialComplete:
        // The choice is stored before the session is told to end, so it is there for whatever runs
        // after the loop. Setting g_endSession does not leave at once: runGameSession finishes its
        // current pass first.
        g_tutorialEndChoice = showTutorialCompleteDialog();
        g_endSession = true;
        break;
    }
}
