#include "support/new_game_data.h"

#include "creatures/hero_skills.h"
#include "creatures/skill_db.h"
#include "engine/screen_layout.h"
#include "engine/sprite_cache.h"
#include "engine/ui_resources.h"
#include "interface/buff_column.h"
#include "interface/dialog_images.h"
#include "interface/hud.h"
#include "interface/minimap.h"
#include "interface/portrait.h"
#include "levels/branch_db.h"
#include "levels/room_db.h"
#include "platform/random.h"
#include "shell/game_screen.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"

namespace testsupport {

bool loadNewGameData(unsigned seed) {
    computeScreenLayout();
    if (!loadTweakDB() || !loadSpellDB() || !loadSkillDB() || !loadBranchDB() || !loadRooms()) return false;
    buildExperienceTable();
    loadHudImages();
    loadGlobalUiResources();
    loadPortraitImages();
    loadBuffColumnSprites();
    loadDialogImages();
    gameSrand(seed);
    seedRandomMT(seed);
    return true;
}

void freeNewGameData() {
    freeAllSprites();
    freeGlobalUiResources();
    freeHudImages();
    freePortraitImages();
    freeBuffColumnSprites();
    freeMinimapResources();
    freeRooms();
    freeBranchDB();
    freeSkillDB();
    freeSpellDB();
    clearTweakDB();
}

void freeHudImages() {
    for (SDL_Surface** image : {&g_bottomBarImage, &g_quickbarSelectImage, &g_lifeBarImage, &g_expBarImage,
                                &g_manaBarImages[0], &g_manaBarImages[1]}) {
        if (*image) SDL_FreeSurface(*image);
        *image = nullptr;
    }
}

}  // namespace testsupport
