/*
 * Runs the notice as a loop of its own: each pass redraws the game screen, lays the notice and its
 * texts over it, advances the tome by the time passed and then reads the waiting events. When one
 * of them closes it, the picture is freed and the skill tome runs before the call returns.
 */
#include "interface/level_up_dialog.h"

#include <SDL.h>

#include "creatures/player.h"
#include "engine/bob.h"
#include "engine/frame_port.h"
#include "engine/fonts.h"
#include "engine/screen.h"
#include "engine/text.h"
#include "engine/dialog_images.h"
#include "interface/hud.h"
#include "engine/menu_frame.h"
#include "engine/modal_dialog.h"
#include "interface/skill_tome.h"
#include "platform/input.h"
#include "platform/platform.h"

namespace {

const char* const kLevelTitles[] = {
    "First Steps Into the Dark",  "Nosy Delver",
    "Still Breathing, Somehow",   "Bookish Brute",
    "Respectably Dangerous",      "Walking Catastrophe",
    "Learning the Hard Way",      "Thunder of the Lower Halls",
    "The Turnip of Retribution",  "Alarmingly Competent",
    "The Midnight Cleaver",       "Steel at the Ready",
    "Scourge of the Deep Places", "Permit to Smite",
    "Well, Look at You",          "Improbable Survivor",
    "Keeper of the Nine Keys",    "Looming Presence",
    "Terror of the Depths",       "The Pale Blossom",
    "Three Candles in a Gale",
};
// Counted from the table, so a title added there extends the range levelUpTitle accepts.
constexpr int kTitledLevels = static_cast<int>(sizeof kLevelTitles / sizeof kLevelTitles[0]);

const char* const kReminder = "You must learn a new skill from your Skill Tome to gain the full effect of your new level.";

// Any mouse button counts, on its release. Return counts as soon as it is pressed.
bool closesTheNotice(const SDL_Event& event) {
    if (event.type == SDL_MOUSEBUTTONUP) return true;
    return event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_RETURN;
}

}  // namespace

const char* levelUpTitle(int level) {
    // Levels count from 1 and the table from 0, so level 21 reads entry 20 and level 22 falls
    // outside.
    if (level < 1 || level > kTitledLevels) return "Beyond All Titles";
    return kLevelTitles[level - 1];
}

void showLevelUpDialog() {
    SDL_Surface* background = loadInterfaceImage("ui/gameplay/levelup_bg.png");
    Bob tome;
    tome.setSprite(g_levelUpTomeAnimation);
    // Without a hero the level is 0, which gets the title for levels outside the table instead of
    // a null access.
    const char* title = levelUpTitle(g_player ? g_player->level : 0);
    int dx, dy;
    dialogOrigin(background, &dx, &dy);
    Uint32 lastTicks = getTicksLogged();
    for (bool open = true; open;) {
        g_framePort.drawGameScreen();
        blitImageAt(background, g_screen, dx, dy);
        drawTextMediumBlackCentred(dx + 395, dy + 172, title);
        drawWrappedText(kReminder, dx + 160, dy + 235, dx + 352, dy + 323, g_fontMedium, kTextBlack);
        tome.x = dx + 368;
        tome.y = dy + 192;
        tome.draw();
        finishDialogFrame();
        const Uint32 now = getTicksLogged();
        // The step is the milliseconds since the previous pass, so the animation keeps its speed
        // at any frame rate.
        tome.animate(static_cast<int>(now - lastTicks));
        lastTicks = now;

        // Reading stops at the event that closes the notice. Later ones stay queued for the skill
        // tome.
        SDL_Event event;
        while (open && pollEventLogged(&event)) open = !closesTheNotice(event);
    }
    SDL_FreeSurface(background);
    // A bottom-bar button held from before would close the tome at once.
    g_mouseButtonHeld = 0;
    runSkillTome();
}
