#include "shell/game_event_windows.h"

#include "creatures/game_events.h"
#include "interface/char_panel.h"
#include "interface/inventory_window.h"
#include "interface/level_up_dialog.h"
#include "interface/pedestal_page.h"
#include "interface/portrait.h"
#include "interface/recipe_found_dialog.h"
#include "interface/toolkit_windows.h"
#include "things/craft_db.h"
#include "things/pedestal.h"
#include "shell/game_screen.h"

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
        closeAllToolkitWindows();
        break;
    case GameEventKind::kToggleToolkitWindow:
        toggleToolkitWindow(event.value);
        break;
    case GameEventKind::kCloseToolkitWindow:
        closeToolkitWindow(event.value);
        break;
    case GameEventKind::kRecipeFound:
        if (event.value >= 0 && event.value < static_cast<int>(g_recipes.size())) showRecipeFoundDialog(*g_recipes[event.value]);
        break;
    case GameEventKind::kReadPedestal:
        if (auto* pedestal = dynamic_cast<Pedestal*>(event.object)) showPedestalPage(pedestal->text);
        break;
    case GameEventKind::kHeroHurt:
        setPortraitExpression(kPortraitOw);
        break;
    }
}
