/*
 * Lets the player pick the starting skills on a grid of icons and builds the hero from them. The
 * chosen flags in the skill table and g_skillPicksLeft are the shared state: a click changes both,
 * and the grid is then redrawn from them. Drawing goes to g_menuBackground, where an area is first
 * restored from the clean page in g_menuCanvas and then queued as a dirty rectangle. The art has
 * to be loaded before the page is built, and the hero is created only when the screen ends with
 * Done and no picks are left.
 */
#include "interface/skill_select.h"

#include <SDL_mixer.h>

#include "creatures/hero_skills.h"
#include "creatures/player.h"
#include "engine/fonts.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "platform/input.h"
#include "interface/last_skills.h"
#include "engine/menu_frame.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "engine/screen.h"

bool g_permadeathChoice = true;
// Kept equal to the picks still open: toggleSkill moves it with the chosen flag, and the two
// shortcut rows set it to 0 because they fill the whole choice.
int g_skillPicksLeft = 7;

namespace {

// The texts and the id are fixed, while iconImage holds a picture only as long as the screen runs.
// Chosen is 0 or 1 and survives the release of the art; the next load clears it.
struct SelectableSkill {
    const char* name;
    const char* icon;
    const char* description;
    int id;
    SDL_Surface* iconImage;
    Uint8 chosen;
};

// Order matters: for the ordinary skills the row number equals the id and is also used as the
// index into the hero's skillLevel and as the value stored in g_lastSkills. The two shortcut rows
// come last, behind the skills, so loops over the first kSkillCount rows leave them out.
SelectableSkill g_selectableSkills[kSelectableSkillRows] = {
    {"Swords", "skills/skill_sword.png", "You get combat bonuses and special attacks when wielding swords.", 0, nullptr,
     0},
    {"Axes", "skills/skill_axe.png", "You get combat bonuses and special attacks when wielding axes.", 1, nullptr, 0},
    {"Maces", "skills/skill_mace.png",
     "You get combat bonuses and special attacks when wielding maces or other blunt weapons.", 2, nullptr, 0},
    {"Staves", "skills/skill_staff.png", "You get combat bonuses and special attacks when wielding staves.", 3, nullptr,
     0},
    {"Archery", "skills/skill_crossbow.png", "You get combat bonuses when wielding crossbows.", 4, nullptr, 0},
    {"Thrown Weapons", "skills/skill_thrown.png", "You get combat bonuses when wielding thrown weaponry.", 5, nullptr,
     0},
    {"Unarmed Combat", "skills/skill_unarmed.png",
     "You get combat bonuses and special attacks when engaged in foot-based unarmed combat.", 6, nullptr, 0},
    {"Dual Wielding", "skills/skill_dualwield.png", "You can effectively wield a weapon in each hand.", 7, nullptr, 0},
    {"Shield Bearer", "skills/skill_shieldbearer.png",
     "You get combat bonuses and special maneuvers when using shields.", 8, nullptr, 0},
    {"Berserker Rage", "skills/skill_berserker.png",
     "As you attack or are yourself attacked, your berserk rage increases your fighting power.", 9, nullptr, 0},
    {"Artful Dodger", "skills/skill_dodging.png", "You can evade enemy attacks more easily.", 10, nullptr, 0},
    {"Master of Arms", "skills/skill_armour.png", "You use armour more effectively and can employ defensive maneuvers.",
     11, nullptr, 0},
    {"Deadshot", "skills/skill_deadshot.png",
     "You are less likely to miss, and when you hit you may have a chance to deal terrible wounds.", 12, nullptr, 0},
    {"Vampirism", "skills/skill_vampirism.png",
     "You do not heal naturally but regain your health by killing things and draining their blood. Also: a pallid "
     "glow.",
     13, nullptr, 0},
    {"Golemancy", "skills/skill_golemancer.png", "You create golems!", 14, nullptr, 0},
    {"Fleshcraft", "skills/skill_fleshcraft.png", "You stitch, graft and reshape living flesh, your own included.", 15,
     nullptr, 0},
    {"Numeromancy", "skills/skill_numeromancy.png", "You bend the laws of number into spells.", 16, nullptr, 0},
    {"Psionics", "skills/skill_psionicist.png", "You turn thought into force.", 17, nullptr, 0},
    {"Necromancy", "skills/skill_necromancy.png", "You raise the dead and bargain with what lies beyond.", 18, nullptr,
     0},
    {"Storm Sorcery", "skills/skill_stormsorcery.png", "You call the storm and the frost to your side.", 19, nullptr,
     0},
    {"Astrology", "skills/skill_astrologer.png", "You read the stars and draw down their light.", 20, nullptr, 0},
    {"Pyromancy", "skills/skill_pyromancy.png", "You conjure and command fire.", 21, nullptr, 0},
    {"Magic Training", "skills/skill_magictraining.png",
     "You have received formal training in magic. This training has made your spells and use of mana more effective.",
     22, nullptr, 0},
    {"Blood Mage", "skills/skill_bloodmagic.png",
     "You regain magic points by killing things. Every time you kill\nsomething, you regain mana.", 23, nullptr, 0},
    {"Ley Walker", "skills/skill_leylines.png",
     "You regain magic points quickly by tapping into the powers of invisible mystic\nforces known as ley lines.", 24,
     nullptr, 0},
    {"Perception", "skills/skill_perception.png",
     "You have good eyesight, and are more likely to be able to find\ntraps and hit enemies.", 25, nullptr, 0},
    {"Burglary", "skills/skill_stealth.png",
     "You can sneak around the dungeon, avoiding monster attention and occasionally stealing items.", 26, nullptr, 0},
    {"Assassination", "skills/skill_assassination.png", "You deal critical blows to monsters more often.", 27, nullptr,
     0},
    {"Fungal Arts", "skills/skill_mushroomlore.png",
     "You grow strange mushrooms and are more resistant to the effects of poison.", 28, nullptr, 0},
    {"Alchemy", "skills/skill_alchemy.png", "You can create potions and are generally very clever.", 29, nullptr, 0},
    {"Wand Lore", "skills/skill_wandlore.png", "You can use and manipulate wands more effectively.", 30, nullptr, 0},
    {"Archaeology", "skills/skill_archaeology.png",
     "You start the game with a fedora and are generally dashing and roguish.", 31, nullptr, 0},
    {"Smithing", "skills/skill_smithing.png",
     "Smithing: for the adventurer who likes do-it-yourself projects. Also makes you stronger than usual.", 32, nullptr,
     0},
    {"Tinkering", "skills/skill_tinkerer.png",
     "You can create new devices, especially traps, out of gears, mechanical parts, and other rubbish.", 33, nullptr,
     0},
    {"Last Choice", "skills/skill_last_choice.png",
     "You start the game with whatever skill picks your poor, tragic, hero started with last game. Do you think you "
     "can "
     "do better this time?",
     kLastChoiceId, nullptr, 0},
    {"Random Skills", "skills/skill_random.png", "You start the game with 7 skills chosen, excitingly, at random.",
     kRandomSkillsId, nullptr, 0},
};

// Cells are numbered row by row, nine to a row, so cell 10 is the second one of the second row.
// Drawing and hit testing both rely on this and on the cell size.
constexpr int kColumns = 9;
constexpr int kCellSize = 80;

// The pictures of the running screen.
struct SkillScreenArt {
    SDL_Surface* glow = nullptr;
    SDL_Surface* shadow = nullptr;
    SDL_Surface* picksPanel = nullptr;
    CornerButtons corners;
    Mix_Chunk* click = nullptr;
};

SkillScreenArt g_skillArt;

int centreX() { return g_screenWidth / 2; }
int centreY() { return g_screenHeight / 2; }

int imageWidth(SDL_Surface* image) { return image ? image->w : 0; }
int imageHeight(SDL_Surface* image) { return image ? image->h : 0; }

// The top-left corner of a cell's square.
void cellOrigin(int cell, int* x0, int* y0) {
    *x0 = centreX() - 400 + kCellSize * (cell % kColumns);
    *y0 = centreY() - 300 + kCellSize * (cell / kColumns);
}

// The cell's icon from the clean page, then its frame: the glow when chosen or lit, else the shadow.
void drawCell(int cell, bool lit) {
    int x0, y0;
    cellOrigin(cell, &x0, &y0);
    // A chosen cell keeps its glow when the mouse leaves it, since either reason is enough.
    SDL_Surface* frame = lit || g_selectableSkills[cell].chosen ? g_skillArt.glow : g_skillArt.shadow;
    // The area covers at least 64 by 64 pixels, so it is restored and queued even when the frame
    // picture is missing or small.
    const int w = imageWidth(frame) > 64 ? imageWidth(frame) : 64;
    const int h = imageHeight(frame) > 64 ? imageHeight(frame) : 64;
    // The clean page goes down first; without it the glow of an earlier state would still show
    // around the shadow.
    copyArea(g_menuCanvas, g_menuBackground, x0 + 44, y0 + 80, w, h);
    blitImageAt(g_selectableSkills[cell].iconImage, g_menuBackground, x0 + 48, y0 + 84);
    blitImageAt(frame, g_menuBackground, x0 + 44, y0 + 80);
    queueDirtyRect(x0 + 44, y0 + 80, w, h);
}

// The info panel's box, cleared back to the page.
void clearSkillInfo() {
    const int x = centreX() - 400, y = centreY() + 180;
    // The queued box also covers the text that drawSkillInfo and explainPicksLeft put here
    // afterwards. Those queue no rectangle themselves, so this has to be called before them.
    copyArea(g_menuCanvas, g_menuBackground, x, y, 800, 120);
    queueDirtyRect(x, y, 800, 120);
}

// The name's column, left of the description box; a name wider than it is wrapped inside it so
// it never runs into the description.
constexpr int kNameCentre = 216;
// With the centre at 216 the column runs from 340 to 92 pixels left of the screen's centre, and
// the description begins at 88, which leaves a gap of 4.
constexpr int kNameHalfWidth = 124;

void drawSkillName(const char* name) {
    // Stays 0 when the large font is missing, and the name then takes the single-line path.
    int width = 0;
    if (g_fontLarge) TTF_SizeText(g_fontLarge, name, &width, nullptr);
    if (width <= 2 * kNameHalfWidth) {
        drawTextLargeBlackCentred(centreX() - kNameCentre, centreY() + 220, name, g_menuBackground);
        return;
    }
    // Starts 24 pixels higher than the single line, which makes room for a second one.
    const int left = centreX() - kNameCentre - kNameHalfWidth, right = centreX() - kNameCentre + kNameHalfWidth;
    drawWrappedTextCentred(name, left, centreY() + 196, right, centreY() + 276, g_fontLarge, kTextBlack, g_menuBackground);
}

void drawSkillInfo(int cell) {
    const SelectableSkill& row = g_selectableSkills[cell];
    drawSkillName(row.name);
    drawWrappedText(row.description, centreX() - 88, centreY() + 196, centreX() + 352, centreY() + 276, g_fontPlain,
                    kTextBlack, g_menuBackground);
}

// Done refused: the info panel says why, as the game's other refusals do.
void explainPicksLeft() {
    // The refusal replaces whatever skill text is in the panel, and stays until the mouse reaches
    // a different cell.
    clearSkillInfo();
    const int left = g_skillPicksLeft;
    const std::string why = "A hero starts with seven skills: choose " + std::to_string(left) + " more " +
                            (left == 1 ? "skill" : "skills") + " first.";
    drawWrappedTextCentred(why.c_str(), centreX() - 344, centreY() + 220, centreX() + 352, centreY() + 276, g_fontLarge,
                           kTextBlack, g_menuBackground);
}

void playClick() {
    // Silent when the sound failed to load or audio is closed.
    if (g_skillArt.click && audioOpen()) playSoundChunk(g_skillArt.click);
}

// Loads the frames, the panel, the corner buttons, the click and an icon for each row. The skill
// table is global, so choices from an earlier run of the screen are cleared here as well.
void loadSkillScreenArt() {
    g_skillArt.glow = loadInterfaceImage("skills/skill_glow.png");
    g_skillArt.shadow = loadInterfaceImage("skills/skill_shadow.png");
    g_skillArt.picksPanel = loadInterfaceImage("ui/menus/skillchoose_skillsremaining_bg.png");
    g_skillArt.corners.load();
    g_skillArt.click = loadWave("sfx/trap click.wav");
    for (SelectableSkill& row : g_selectableSkills) {
        row.iconImage = loadInterfaceImage(row.icon);
        row.chosen = 0;
    }
}

// Frees what loadSkillScreenArt loaded and clears the pointers, since the table and g_skillArt
// outlive the screen. The chosen flags are left alone.
void releaseSkillScreenArt() {
    for (SDL_Surface** image : {&g_skillArt.glow, &g_skillArt.shadow, &g_skillArt.picksPanel}) {
        SDL_FreeSurface(*image);
        *image = nullptr;
    }
    g_skillArt.corners.release();
    for (SelectableSkill& row : g_selectableSkills) {
        SDL_FreeSurface(row.iconImage);
        row.iconImage = nullptr;
    }
    if (g_skillArt.click) {
        // The chunk may still be playing on its channel.
        for (int channel = 0; channel < MIX_CHANNELS; ++channel) {
            if (Mix_GetChunk(channel) == g_skillArt.click) Mix_HaltChannel(channel);
        }
        Mix_FreeChunk(g_skillArt.click);
        g_skillArt.click = nullptr;
    }
}

// The page: the titled background, the sepia sheet, the info and picks panels.
SDL_Surface* buildSkillPage() {
    // Blits need the picks panel already loaded; it stays in g_skillArt because
    // drawSkillSelectGrid reads its size, while the sheet and the info panel are freed once they
    // are part of the page.
    SDL_Surface* page = buildTitledBackground("ui/menus/title_chooseskills.png");
    SDL_Surface* sheet = loadInterfaceImage("ui/menus/menubg_sepia.jpg");
    SDL_Surface* info = loadInterfaceImage("ui/menus/skillchoose_skillinfo_bg.png");
    blitImageAt(sheet, page, centreX() - 400, centreY() - 300);
    blitImageAt(info, page, centreX() - imageWidth(info) / 2, centreY() + 180);
    blitImageAt(g_skillArt.picksPanel, page, centreX() + 44, centreY() + 100);
    SDL_FreeSurface(sheet);
    SDL_FreeSurface(info);
    return page;
}

void chooseLastSkills() {
    // A file that named no valid choice leaves the picks as they are.
    if (!hasLastSkills()) return;
    // The old picks are dropped first, so that only the remembered ones are set and the count of 0
    // below is true.
    for (SelectableSkill& row : g_selectableSkills) row.chosen = 0;
    for (int skill : g_lastSkills) g_selectableSkills[skill].chosen = 1;
    g_skillPicksLeft = 0;
}

void chooseRandomSkills() {
    // The order starts as the list of all skill numbers and is only changed by swaps, so each
    // number stays in it once. Taking the first kChosenSkillCount entries therefore cannot pick a
    // skill twice.
    int order[kSkillCount];
    for (int i = 0; i < kSkillCount; ++i) order[i] = i;
    for (int i = kSkillCount - 1; i >= 1; --i) {
        const int j = randomBelow(i);
        const int swap = order[i];
        order[i] = order[j];
        order[j] = swap;
    }
    // Writes the flag of each skill, chosen or not, so earlier picks need no clearing.
    for (int i = 0; i < kSkillCount; ++i) g_selectableSkills[order[i]].chosen = i < kChosenSkillCount ? 1 : 0;
    g_skillPicksLeft = 0;
}

// Turns a pick on or off and moves the counter the other way. With no picks left a click on an
// unchosen skill does nothing, not even a sound; an earlier pick has to be given back first.
void toggleSkill(int row) {
    SelectableSkill& skill = g_selectableSkills[row];
    if (skill.chosen) {
        playClick();
        skill.chosen = 0;
        ++g_skillPicksLeft;
    } else if (g_skillPicksLeft > 0) {
        playClick();
        skill.chosen = 1;
        --g_skillPicksLeft;
    }
}

// The hero of the chosen skills becomes g_player.
void createHero(int difficulty) {
    g_player = new Player();
    g_player->difficulty = difficulty;
    g_player->permadeath = g_permadeathChoice ? 1 : 0;
    int slot = 0;
    // Fills the slots in table order, not in the order of the clicks, and stops when they are
    // full.
    for (int row = 0; row < kSkillCount && slot < kLastSkillCount; ++row) {
        if (g_selectableSkills[row].chosen) g_lastSkills[slot++] = row;
    }
    // An incomplete set is not written to disk.
    if (slot == kLastSkillCount) saveLastSkills();
    // Chosen skills start at level 1 and the others at 0; the levels are set before chooseSkill is
    // called on the hero.
    for (int row = 0; row < kSkillCount; ++row) g_player->skillLevel[row] = g_selectableSkills[row].chosen ? 1 : 0;
    g_player->chooseSkill();
}

}  // namespace

const char* getSelectableSkillName(int row) {
    // A row outside the table gives an empty string instead of a null pointer.
    return row >= 0 && row < kSelectableSkillRows ? g_selectableSkills[row].name : "";
}

// Gives the cell under the mouse, -1 inside the grid's area where there is no skill, and -2
// outside it. The caller treats the two differently: -1 clears the skill text, while -2 leaves it
// and is where the corner buttons are tested.
int skillSelectCellAt(int mouseX, int mouseY, int centreX, int centreY) {
    // Also keeps the differences below from going negative. Integer division cuts toward zero, so
    // points just left of the grid would otherwise fall into column 0.
    if (mouseX < centreX - 360 || mouseX >= centreX + 360 || mouseY < centreY - 212 || mouseY > centreY + 508) {
        return -2;
    }
    // With the centre at 400, 300 a mouse at 130, 180 gives column 90 / 80 = 1 and row 92 / 80 =
    // 1, which is cell 10.
    const int column = (mouseX - (centreX - 400) - 40) / kCellSize;
    const int row = (mouseY - (centreY - 300) - 88) / kCellSize;
    const int cell = row * kColumns + column;
    return cell < kSelectableSkillRows ? cell : -1;
}

void drawSkillSelectGrid() {
    // Redraws all cells, not just the clicked one, because the two shortcut rows can change the
    // flag of any skill.
    for (int cell = 0; cell < kSelectableSkillRows; ++cell) drawCell(cell, false);
    const int x = centreX() + 44, y = centreY() + 100;
    const int w = imageWidth(g_skillArt.picksPanel), h = imageHeight(g_skillArt.picksPanel);
    // The panel's area is restored first, or the new number would be painted over the old one.
    copyArea(g_menuCanvas, g_menuBackground, x, y, w, h);
    const std::string picks = std::to_string(g_skillPicksLeft);
    drawTextLargeGoldCentred(centreX() + 320, centreY() + 114, picks.c_str(), g_menuBackground);
    // A missing panel picture has size 0, so a fixed size is queued instead. The second rectangle
    // covers the number itself.
    queueDirtyRect(x, y, w > 0 ? w : 320, h > 0 ? h : 64);
    queueDirtyRect(centreX() + 260, centreY() + 114, 120, 40);
}

void drawSkillSelectPanels() { g_skillArt.corners.drawNormal(); }

int runSkillSelectScreen(int difficulty) {
    loadLastSkills();
    // Before buildSkillPage, which draws the picks panel into the page.
    loadSkillScreenArt();
    g_skillPicksLeft = kChosenSkillCount;
    installMenuBackground(buildSkillPage(), true);
    drawSkillSelectGrid();
    drawSkillSelectPanels();

    // The cell drawn as lit, or -1 for none. It is remembered so that leaving a cell can put its
    // normal frame back.
    int hovered = -1;
    int result = -1;
    while (result == -1) {
        int mouseX, mouseY;
        getMouseStateLogged(&mouseX, &mouseY);
        g_skillArt.corners.update(mouseX, mouseY);
        presentMenuFrame();

        SDL_Event event;
        // Reading stops as soon as a result is set, so a later event in the queue cannot change
        // it.
        while (result == -1 && pollEventLogged(&event)) {
            if (event.type == SDL_MOUSEMOTION) {
                const int cell = skillSelectCellAt(event.motion.x, event.motion.y, centreX(), centreY());
                // Moves within the same cell need no redraw, and leaving the grid keeps the last
                // skill's text readable.
                if (cell == -2 || cell == hovered) continue;
                // The old cell is redrawn before the new one is lit, so at most one cell glows
                // because of the mouse.
                if (hovered >= 0) drawCell(hovered, false);
                clearSkillInfo();
                hovered = cell;
                if (hovered >= 0) {
                    drawCell(hovered, true);
                    drawSkillInfo(hovered);
                }
            } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
                const int x = event.button.x, y = event.button.y;
                const int cell = skillSelectCellAt(x, y, centreX(), centreY());
                if (cell >= 0) {
                    // The id tells the shortcut rows from ordinary skills; for the latter the cell
                    // number itself is the row to toggle.
                    const int id = g_selectableSkills[cell].id;
                    if (id == kLastChoiceId) {
                        chooseLastSkills();
                    } else if (id == kRandomSkillsId) {
                        chooseRandomSkills();
                    } else {
                        toggleSkill(cell);
                    }
                    drawSkillSelectGrid();
                } else if (cell == -2) {
                    // The left corner goes back with 0. The right one ends with 1 only when all
                    // picks are made, and otherwise the panel explains what is missing.
                    if (x >= 8 && x <= 120 && y >= 8 && y <= 56) {
                        result = 0;
                    } else if (x >= g_screenWidth - 112 && x <= g_screenWidth && y >= 8 && y <= 56) {
                        if (g_skillPicksLeft == 0) {
                            result = 1;
                        } else {
                            explainPicksLeft();
                        }
                    }
                }
            } else if (event.type == SDL_KEYUP && event.key.keysym.sym == SDLK_ESCAPE) {
                result = 0;
            }
        }
    }
    // Going back leaves g_player as it was.
    if (result == 1) createHero(difficulty);
    releaseSkillScreenArt();
    releaseMenuBackground();
    return result;
}
