/*
 * Loads the databases and pictures a new game needs and frees them again. Loading stops at the
 * first database that fails or when the toolkit window images cannot be loaded, and what was
 * loaded before that stays until it is freed. The other picture loaders' results are not checked
 * here.
 */
#include "support/new_game_data.h"

#include "creatures/hero_skills.h"
#include "creatures/skill_db.h"
#include "engine/screen_layout.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "engine/ui_resources.h"
#include "interface/buff_column.h"
#include "engine/tooltip_frame.h"
#include "interface/char_panel.h"
#include "interface/hud.h"
#include "interface/minimap.h"
#include "interface/portrait.h"
#include "engine/dialog_images.h"
#include "levels/branch_db.h"
#include "levels/room_db.h"
#include "platform/random.h"
#include "things/craft_db.h"
#include "things/item_db.h"
#include "things/toolkit.h"
#include "interface/recipe_book.h"
#include "interface/toolkit_windows.h"
#include "shell/game_screen.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"

namespace testsupport {

bool loadNewGameData(unsigned seed) {
    computeScreenLayout();
    // The || chain also fixes the order: tuning values first, items last, and nothing after a
    // failure is tried.
    if (!loadTweakDB() || !loadSpellDB() || !loadSkillDB() || !loadBranchDB() || !loadRooms() || !loadItemDB()) {
        return false;
    }
    createToolkitWindows();
    std::string missingPicture;
    if (!loadCraftDB() || !loadToolkitWindowImages(missingPicture)) return false;
    loadCraftingWindowImages();
    buildExperienceTable();
    loadHudImages();
    loadGlobalUiResources();
    loadTooltipIcons();
    loadCharPanelImages();
    loadPortraitImages();
    loadBuffColumnSprites();
    loadDialogImages();
    // Seeded after all the loading, so random numbers drawn while loading cannot shift the
    // sequence the test sees.
    gameSrand(seed);
    seedRandomMT(seed);
    return true;
}

void freeNewGameData() {
    freeEverySprite();
    freeGlobalUiResources();
    freeTooltipIcons();
    freeCharPanelImages();
    freeHudImages();
    freePortraitImages();
    freeBuffColumnSprites();
    freeMinimapResources();
    freeDialogImages();
    freeToolkitWindowImages();
    freeCraftingWindowImages();
    freeToolkitWindows();
    // From here the databases go in the reverse of their loading order, crafting first and tuning
    // values last.
    freeCraftDB();
    freeItemDB();
    freeRooms();
    freeBranchDB();
    freeSkillDB();
    freeSpellDB();
    clearTweakDB();
}

}  // namespace testsupport
