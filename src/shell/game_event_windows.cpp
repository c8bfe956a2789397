#include "shell/game_event_windows.h"

#include "creatures/game_events.h"
#include "creatures/world_tick.h"
#include "interface/char_panel.h"
#include "interface/inventory_window.h"
#include "interface/level_up_dialog.h"
#include "interface/portrait.h"
#include "interface/quest_dialogs.h"
#include "interface/shop_dialog.h"
#include "shell/game_screen.h"
#include "things/shop.h"
#include "things/statue.h"

namespace {

void askShopPurchase(const GameEvent& event) {
    ShopPedestal* pedestal = livePedestal(event.object);
    if (!pedestal || !pedestal->stock) return;
    const int answer =
        showShopDialog(pedestal->stock, "ui/dialog_but_Buy", "ui/dialog_but_DontBuy", "ui/dialog_but_PickUp");
    if (pedestal->answerPurchase(answer)) endTurn();
}

void askShopSale(const GameEvent& event) {
    ShopPedestal* pedestal = livePedestal(event.object);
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
        g_inventoryOpen = 0;
        g_charPanelOpen = 0;
        break;
    case GameEventKind::kHeroHurt:
        setPortraitExpression(kPortraitOw);
        break;
    case GameEventKind::kShopPurchase:
        askShopPurchase(event);
        break;
    case GameEventKind::kShopSale:
        askShopSale(event);
        break;
    case GameEventKind::kQuestOffer:
        if (Statue* statue = liveStatue(event.object)) {
            statue->answerOffer(
                showQuestOfferDialog(statue->offerText.c_str(), "ui/dialog_gbut_accept", "ui/dialog_gbut_decline"));
        }
        break;
    case GameEventKind::kQuestComplete:
        showQuestCompleteDialog(event.item);
        break;
    }
}
