#include "shell/game_event_windows.h"

#include "creatures/game_events.h"
#include "interface/char_panel.h"
#include "interface/inventory_window.h"
#include "interface/level_up_dialog.h"
#include "interface/portrait.h"
#include "interface/tutorial_complete_dialog.h"
#include "shell/game_flow.h"
#include "shell/game_screen.h"
#include "things/tutorial_steps.h"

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
    case GameEventKind::kTutorialComplete:
        g_tutorialEndChoice = showTutorialCompleteDialog();
        g_endSession = true;
        break;
    }
}
