#include "shell/tutorial_flow.h"

#include "creatures/ability_quick_slots.h"
#include "creatures/player.h"
#include "creatures/world_tick.h"
#include "engine/dungeon_music.h"
#include "engine/screen_layout.h"
#include "engine/sound.h"
#include "interface/char_panel.h"
#include "interface/inventory_window.h"
#include "platform/message_box.h"
#include "shell/game_flow.h"
#include "things/inventory.h"
#include "things/item.h"
#include "things/item_factory.h"
#include "things/tutorial_steps.h"

namespace {

// The lesson's pack; a name that makes no item is skipped, and one that finds no room is dropped.
void giveTutorialItems(const Tutorial& tutorial) {
    for (const std::string& name : tutorial.itemNames) {
        Item* item = createItemByName(name.c_str());
        if (item && !addItemToInventory(item, 0)) delete item;
    }
}

// One lesson from its start to the end of its in-game loop; false when its level could not be
// built.
bool playTutorial(Tutorial& tutorial) {
    g_inventoryOpen = 0;
    g_charPanelOpen = 0;
    // The lesson's script starts once its hero is dressed: putting on his equipment is not the
    // player's doing, and no lesson is told of it.
    beginTutorialScript(nullptr);
    makeTutorialHero(tutorial);
    beginTutorialScript(&tutorial);
    g_player->pixelOffsetX = 0.0f;
    g_player->pixelOffsetY = 0.0f;
    g_cameraX = g_cameraY = 0;
    g_scrollPixelX = g_scrollPixelY = 0;
    if (!startTutorial(tutorial.roomName.c_str(), tutorial.playerStartX, tutorial.playerStartY)) {
        messageBox("Murkdelve", "The lesson's room \"" + tutorial.roomName + "\" could not be built; see log.log.");
        endGameSession();
        return false;
    }
    endTurn();
    runGameSession();
    stopMusic();
    flushEvents();
    return true;
}

}  // namespace

void makeTutorialHero(const Tutorial& tutorial) {
    g_player = new Player();
    g_player->name = "Hero In Training";
    for (int& level : g_player->skillLevel) level = 0;
    for (int id : tutorial.skillIds) g_player->skillLevel[id] = 1;
    g_tutorialMode = 1;
    g_player->chooseSkill();
    for (const std::string& name : tutorial.equipNames) g_player->equipStartingItem(name.c_str());
    giveTutorialItems(tutorial);
    for (const std::string& name : tutorial.abilityNames) addAbilityToQuickbarByName(name.c_str());
}

void playTutorialChain(int first) {
    for (size_t k = static_cast<size_t>(first); k < g_tutorials.size(); ++k) {
        Tutorial& tutorial = *g_tutorials[k];
        const bool played = playTutorial(tutorial);
        tutorial.done = 1;
        if (!played || !g_tutorialEndChoice) break;
    }
    g_tutorialMode = 0;
    playMusic(kTitleTune, "");
}
