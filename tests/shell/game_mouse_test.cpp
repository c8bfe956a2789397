// The game screen's mouse beyond walking: spell area previews, buff close boxes, the inventory
// window, closed doors far away, presses offered to objects, and screenshots.
#include "shell/game_mouse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "creatures/hero_test_fixture.h"
#include "creatures/hero_hand.h"
#include "creatures/man_template_db.h"
#include "engine/frame_port.h"
#include "engine/screen.h"
#include "engine/ui_resources.h"
#include "interface/ability_quickbar.h"
#include "interface/minimap.h"
#include "creatures/skill_db.h"
#include "interface/inventory_window.h"
#include "platform/file_util.h"
#include "platform/platform.h"
#include "shell/game_flow.h"
#include "shell/game_input.h"
#include "shell/game_screen.h"
#include "support/test_support.h"
#include "things/consumables.h"
#include "things/item.h"
#include "things/item_db.h"
#include "things/wand.h"
#include "interface/hud.h"
#include "levels/object_queues.h"
#include "world/spell_db.h"

namespace {

using Squares = std::vector<std::pair<int, int>>;

struct GameMouse : HeroOnLevel {
    void TearDown() override {
        g_selectedSpell = nullptr;
        g_inventoryOpen = 0;
        freeManTemplateDB();
        HeroOnLevel::TearDown();
    }
    // An open level of `width` by `height` with the hero at (x, y), the marks ready.
    Player* heroInRoom(int width, int height, int x, int y) {
        level = world.add(std::vector<std::string>(height, std::string(width, '.')));
        return heroAtMarks(level, x, y);
    }
    Player* heroAtMarks(Level* on, int x, int y) {
        level = on;
        level->targetMarks.assign(static_cast<size_t>(level->width) * level->height, 0);
        return heroOn(level, x, y);
    }
    Squares marked() const {
        Squares squares;
        for (int y = 0; y < level->height; ++y) {
            for (int x = 0; x < level->width; ++x) {
                if (level->targetMarks[static_cast<size_t>(y) * level->width + x]) squares.emplace_back(x, y);
            }
        }
        return squares;
    }
    Squares preview(int x, int y) {
        level->clearScratchMap();
        previewTargeting(x * 64 + 32, y * 64 + 32);
        return marked();
    }

    // One frame of the game screen's loop: the frame ends (scripted events come in), then the
    // input is handled.
    static void nextFrame() {
        g_framePort.endFrame();
        handleGameScreenEvents();
    }

    // The hero's buffs by name, in his list's order.
    static std::string buffNames() {
        std::string all;
        for (const Buff* buff : g_player->buffs) all += buff->name + " ";
        return all;
    }

    SpellDef spell;
    Level* level = nullptr;
};

// An object standing on a square that reports what the mouse asked of it.
struct Fixture : GameObj {
    explicit Fixture(int blocks) { blocksMovement = blocks; }
    int onMousePress() override { return ++presses, takesPress; }
    const char* getActionName() override { return "Open"; }
    bool isClosed() override { return closed; }
    int passThrough() override { return ++passes, letsThrough; }
    int presses = 0, takesPress = 0, passes = 0, letsThrough = 0;
    bool closed = false;
};

}  // namespace

TEST_F(GameMouse, PreviewsMarkTheSquareTheHeroOrABurstAndNothingFaultOfASquareOutsideTheLevel) {
    heroInRoom(7, 7, 1, 1);
    g_selectedSpell = &spell;
    spell.targetType = kTargetSquare;
    EXPECT_EQ(preview(4, 5), (Squares{{4, 5}}));
    EXPECT_EQ(preview(7, 5), Squares{});
    EXPECT_EQ(preview(-1, 0), Squares{});
    spell.targetType = kTargetSelf;
    EXPECT_EQ(preview(4, 5), (Squares{{1, 1}}));
    spell.targetType = kTargetFireball;
    spell.radius = 1;
    EXPECT_EQ(preview(0, 3), (Squares{{0, 2}, {0, 3}, {1, 3}, {0, 4}}));
    spell.targetType = kTargetCone;
    EXPECT_EQ(preview(4, 5), Squares{});
    g_selectedSpell = nullptr;
    EXPECT_EQ(preview(4, 5), Squares{});
}

TEST_F(GameMouse, ABeamPreviewStopsAtAWallAndADiggingBeamDoesNot) {
    heroAtMarks(world.add({"...#..", "......"}), 0, 0);
    g_selectedSpell = &spell;
    spell.targetType = kTargetBeam;
    EXPECT_EQ(preview(5, 0), (Squares{{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(preview(0, 0), Squares{});  // his own square
    spell.targetType = kTargetDiggingBeam;
    EXPECT_EQ(preview(5, 0), (Squares{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
}

TEST_F(GameMouse, ATemplatePreviewTurnsHimAndLaysTheAreaAsHeFacesFaultOfNoTemplateOrNoAnchor) {
    // One struck cell ('@') in front of the anchor ('#'), as seen facing up.
    const std::string xml =
        R"(<templates><template name="5" width="1" height="2"><row text="@"/><row text="#"/></template>)"
        R"(<template name="6" width="1" height="1"><row text="@"/></template></templates>)";
    ASSERT_TRUE(parseManTemplateDB("templates", xml.data(), xml.size()));
    Player* hero = heroInRoom(7, 7, 3, 3);
    g_selectedSpell = &spell;
    spell.targetType = kTargetTemplate;
    spell.templateId = 5;
    spell.anchored = 1;
    struct Case {
        int mouseX, mouseY;
        int facing;
        Squares struck;
    };
    const Case cases[] = {
        {3, 1, kFacingUp, {{3, 2}}},
        {5, 3, kFacingRight, {{4, 3}}},
        {3, 5, kFacingDown, {{3, 4}}},
        {1, 3, kFacingLeft, {{2, 3}}},
        {3, 3, kFacingRight, {{4, 3}}},  // his own square: level with him, at his right
        {5, 4, kFacingRight, {{4, 3}}},  // farther sideways than down
    };
    for (const Case& c : cases) {
        EXPECT_EQ(preview(c.mouseX, c.mouseY), c.struck) << c.mouseX << " " << c.mouseY;
        EXPECT_EQ(hero->facing, c.facing) << c.mouseX << " " << c.mouseY;
    }
    spell.anchored = 0;  // laid at the mouse square, never turned
    EXPECT_EQ(preview(5, 5), (Squares{{5, 4}}));
    spell.anchored = 1;
    level->squareAt(3, 1)->inView = 0;
    EXPECT_EQ(preview(3, 1), Squares{});
    spell.templateId = 6;  // no anchor
    EXPECT_EQ(preview(3, 1), Squares{});
    spell.templateId = 9;  // no such template
    EXPECT_EQ(preview(5, 3), Squares{});
}

TEST_F(GameMouse, ARightPressWithASpellSelectedMarksItsAreaUnderTheMouseUntilTheRelease) {
    heroInRoom(5, 5, 1, 1);
    g_selectedSpell = &spell;
    spell.targetType = kTargetSquare;
    script::mouseDown(3 * 64 + 32, 2 * 64 + 32, SDL_BUTTON_RIGHT);
    script::waitFrames(1);
    script::mouseMove(4 * 64 + 32, 64 + 32);
    script::waitFrames(1);
    script::mouseUp(4 * 64 + 32, 64 + 32, SDL_BUTTON_RIGHT);
    nextFrame();
    EXPECT_EQ(marked(), (Squares{{3, 2}}));
    EXPECT_EQ(g_targetPreviewActive, 1);
    nextFrame();
    EXPECT_EQ(marked(), (Squares{{4, 1}}));  // it follows the mouse
    nextFrame();
    EXPECT_EQ(marked(), Squares{});
    EXPECT_EQ(g_targetPreviewActive, 0);
    EXPECT_EQ(script::remaining(), 0u);
}

TEST_F(GameMouse, ABuffsCloseBoxEndsItWhenThePlayerMayFaultOfBoxesOffTheDrawnColumn) {
    Player* hero = heroInRoom(9, 9, 0, 8);
    // Sorted by name: A to F shown, each with an icon of its own; the item's buff takes no box.
    std::vector<std::unique_ptr<Sprite>> icons;
    std::vector<Buff*> made;
    for (const char* name : {"A", "B", "C", "D", "E", "F", "Gear"}) {
        Buff* buff = new Buff(name, "");
        icons.push_back(testsupport::makeSolidSprite({100}));
        buff->iconSprite = icons.back().get();
        buff->turnsLeft = 30;
        buff->removable = 1;
        buff->secondary[kStatDodge] = 1;
        buff->fromItem = std::string(name) == "Gear";
        hero->applyBuff(buff);
        made.push_back(buff);
    }
    made[1]->removable = 0;
    // The sixth shown buff's box heads the second column, on its drawn close button.
    handleMouseButtonUp(46 + 80 + 10, 96 + 10);
    EXPECT_EQ(buffNames(), "A B C D E Gear ");
    handleMouseButtonUp(46 + 5, 96 + 68 + 63);  // B: not the player's to end
    handleMouseButtonUp(46, 96);                // A
    EXPECT_EQ(buffNames(), "B C D E Gear ");
    EXPECT_EQ(hero->secondaryBonus[kStatDodge], 5);
    // Beside the boxes the click is the map's: he walks.
    handleMouseButtonUp(46 + 20, 96 + 10);
    EXPECT_EQ(buffNames(), "B C D E Gear ");
    EXPECT_EQ(hero->y, 1);
}

// Mended: the close boxes counted every buff not of an item, while the column draws one buff for
// each icon and gives a buff without an icon no place; a click on a drawn close button ended a
// buff further down the list, here one the player could not see.
TEST_F(GameMouse, AClickEndsTheBuffDrawnUnderItFaultOfBoxesCountingBuffsTheColumnHides) {
    Player* hero = heroInRoom(9, 9, 0, 8);
    std::unique_ptr<Sprite> shared = testsupport::makeSolidSprite({100});
    std::unique_ptr<Sprite> own = testsupport::makeSolidSprite({100});
    // A shows; B has A's icon and is hidden; C has no icon and leaves only a border under D.
    for (auto [name, icon] : {std::pair<const char*, Sprite*>{"A", shared.get()}, {"B", shared.get()}, {"C", nullptr},
                              {"D", own.get()}}) {
        Buff* buff = new Buff(name, "");
        buff->iconSprite = icon;
        buff->allowStacking = 1;
        buff->turnsLeft = 30;
        buff->removable = 1;
        hero->applyBuff(buff);
    }
    ASSERT_EQ(buffNames(), "A B C D ");
    handleMouseButtonUp(46 + 10, 96 + 68 + 10);
    EXPECT_EQ(buffNames(), "A B C ");
    // Nothing is drawn on the third row: the click walks him.
    handleMouseButtonUp(46 + 10, 96 + 2 * 68 + 10);
    EXPECT_EQ(buffNames(), "A B C ");
    EXPECT_EQ(hero->y, 3);
}

TEST_F(GameMouse, TheMinimapsButtonsChangeItsSizeBeforeAnythingElseTakesTheClick) {
    Player* hero = heroInRoom(12, 3, 9, 2);
    const int width = g_screenWidth;
    g_minimapZoom = 0;
    handleMouseButtonUp(width - 14, 5);
    EXPECT_EQ(g_minimapZoom, 1);
    handleMouseButtonUp(width - 7, 5);
    EXPECT_EQ(g_minimapZoom, 0);
    EXPECT_EQ(hero->x, 9);
    EXPECT_EQ(hero->y, 2);
    // A dead hero's map still changes size.
    hero->hp = 0;
    handleMouseButtonUp(width - 20, 14);
    EXPECT_EQ(g_minimapZoom, 1);
    g_minimapZoom = 0;
}

TEST_F(GameMouse, TheInventoryWindowTakesItsClicksAndItsCloseButtonClosesIt) {
    Player* hero = heroInRoom(9, 6, 0, 5);
    SDL_Surface* panel = testsupport::makeSurface(298, 320);
    SDL_Surface* kept = g_inventoryPanelImage;
    g_inventoryPanelImage = panel;
    g_inventoryOpen = 1;
    g_inventoryWindowX = 64;
    g_inventoryWindowY = 0;
    const int left = g_inventoryWindowX, top = g_inventoryWindowY;
    const int right = left + g_inventoryPanelImage->w;
    handleMouseButtonUp(left + 40, top + 100);
    EXPECT_EQ(hero->x, 0);
    EXPECT_EQ(hero->y, 5);
    // A press on the title band starts a drag; the release ends it.
    handleMouseButtonDown(left + 40, top + 5);
    EXPECT_EQ(g_draggingInventory, 1);
    handleMouseButtonUp(right - 10, top + 10);
    EXPECT_EQ(g_draggingInventory, 0);
    EXPECT_EQ(g_inventoryOpen, 0);
    EXPECT_EQ(hero->y, 5);
    g_inventoryPanelImage = kept;
    SDL_FreeSurface(panel);
}

TEST_F(GameMouse, AFarClosedDoorLetsHimThroughOrTheClickWalksHim) {
    Player* hero = heroInRoom(6, 1, 0, 0);
    auto* counter = new Wanderer;
    counter->blocksMovement = 0;
    counter->placeAt(5, 0, level, 0);
    auto* door = new Fixture(1);
    door->closed = true;
    door->letsThrough = 1;
    door->placeAt(4, 0, level, 0);
    clickSquare(4, 0);
    EXPECT_EQ(door->passes, 1);
    EXPECT_EQ(counter->turns, 1);
    EXPECT_EQ(hero->x, 0);
    door->letsThrough = 0;
    clickSquare(4, 0);
    EXPECT_EQ(door->passes, 2);
    EXPECT_EQ(hero->x, 3);  // walked, then acted on the square beside him
}

TEST_F(GameMouse, APressIsOfferedToTheSquaresObjectsBlockersFirst) {
    heroInRoom(4, 1, 0, 0);
    auto* lying = new Fixture(0);
    auto* standing = new Fixture(1);
    lying->placeAt(2, 0, level, 0);
    standing->placeAt(2, 0, level, 0);
    standing->takesPress = 1;
    handleMouseButtonDown(2 * 64 + 32, 32);
    EXPECT_EQ(standing->presses, 1);
    EXPECT_EQ(lying->presses, 0);
    standing->takesPress = 0;
    handleMouseButtonDown(2 * 64 + 32, 32);
    EXPECT_EQ(lying->presses, 1);
    handleMouseButtonDown(5 * 64 + 32, 32);  // outside the level
    EXPECT_EQ(standing->presses + lying->presses, 3);
}

TEST_F(GameMouse, ScreenshotsTakeTheFirstFreeNumberAndStopBeforeTheThousandth) {
    testsupport::TempDir home;
    testsupport::ScopedEnv homeEnv("HOME", home.path());
    testsupport::ScopedEnv documentsEnv("XDG_DOCUMENTS_DIR", nullptr);
    const std::string folder = getSaveFolder();
    ASSERT_FALSE(folder.empty());
    testsupport::writeFile(folder + "bitmap_0.bmp", "kept");
    script::key(SDLK_g, 'g', KMOD_LCTRL);
    nextFrame();
    EXPECT_EQ(testsupport::readFile(folder + "bitmap_0.bmp"), "kept");
    const std::string shot = testsupport::readFile(folder + "bitmap_1.bmp");
    ASSERT_GT(shot.size(), 54u);
    EXPECT_EQ(shot.substr(0, 2), "BM");
    for (int n = 2; n < 999; ++n) testsupport::writeFile(folder + "bitmap_" + std::to_string(n) + ".bmp", "");
    EXPECT_FALSE(saveScreenshot());
    EXPECT_FALSE(fileExists(folder + "bitmap_999.bmp"));
}

TEST_F(GameMouse, TheAddSkillButtonOpensTheAbilityPopupWhichTakesTheNextPressAndReleaseAlone) {
    Player* hero = heroInRoom(6, 4, 1, 1);
    const int buttonX = g_hudX + 626 + 36 * 3 + 5, buttonY = hudBarTop() + 70;
    g_addSkillButtonShown = 1;
    // Without a learned ability that casts, the button opens nothing.
    handleMouseButtonUp(buttonX, buttonY);
    EXPECT_EQ(g_abilityPopupOpen, 0);
    auto ability = std::make_unique<AbilityDef>();
    ability->skill = kSkillSwords;
    ability->spell = &spell;
    g_abilityDefs.push_back(std::move(ability));
    handleMouseButtonUp(buttonX, buttonY);
    EXPECT_EQ(g_abilityPopupOpen, 1);

    // A press is left alone, and the release on a far square only closes the pop-up.
    g_rightButtonHeld = 1;
    handleMouseButtonDown(4 * 64 + 32, 2 * 64 + 32);
    EXPECT_EQ(g_rightButtonHeld, 1);
    g_rightButtonHeld = 0;
    handleMouseButtonUp(4 * 64 + 32, 2 * 64 + 32);
    EXPECT_EQ(g_abilityPopupOpen, 0);
    EXPECT_EQ(hero->x, 1);
    EXPECT_EQ(hero->y, 1);
    g_addSkillButtonShown = 0;
    freeSkillDB();
}

TEST_F(GameMouse, TheAttackCursorShowsOverACreatureInViewThatAClickWouldStrike) {
    struct Foe : GameObj {
        int showsAttackCursor() override { return 1; }
    };
    heroInRoom(8, 4, 1, 1);
    Foe near, far, unseen, ally;
    ally.allied = 1;
    near.placeAt(2, 1, level, 0);
    far.placeAt(5, 2, level, 0);
    unseen.placeAt(6, 3, level, 0);
    ally.placeAt(1, 2, level, 0);
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 4; ++y) level->squareAt(x, y)->inView = x < 6 && y < 3;
    }
    auto over = [](int x, int y) { return clickWouldAttackAt(x * 64 + 32, y * 64 + 32); };
    EXPECT_TRUE(over(2, 1));
    EXPECT_TRUE(over(5, 2));
    EXPECT_FALSE(over(6, 3));  // out of view
    EXPECT_FALSE(over(1, 2));  // an ally
    EXPECT_FALSE(over(3, 1));  // nobody there
    Item held;
    g_heldItem = &held;
    EXPECT_FALSE(over(2, 1));
    g_heldItem = nullptr;
    g_player->hp = 0;
    EXPECT_FALSE(over(2, 1));
    for (Foe* foe : {&near, &far, &unseen, &ally}) {
        level->removeObjectFromSquare(foe);
        level->removeObject(foe);
    }
}

// A right release over a belt or pack item casts a selected item spell on it when the spell takes
// that sort of item; any other item is used as a right release always uses it.
TEST_F(GameMouse, ARightReleaseCastsAnItemSpellOnTheItemUnderItWhenTheSpellTakesIt) {
    const std::string items = R"(<items><item name="Tonic"><potion/></item><item name="Rod"><wand/></item></items>)";
    ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
    Player* hero = heroInRoom(5, 5, 1, 1);
    spell.name = "Test Recharge";
    spell.targetType = kTargetItem;
    spell.consumeItem = 1;
    spell.consumeItemType = "wand";
    SpellEffect recharge;
    recharge.code = kEffectRechargeWand;
    spell.effects.push_back(recharge);
    g_selectedSpell = &spell;
    for (Item*& slot : hero->belt) {
        delete slot;
        slot = nullptr;
    }
    auto* tonic = new Potion(findItemDefByName("Tonic"));
    auto* rod = new Wand(findItemDefByName("Rod"));
    rod->entropy = 40;
    hero->belt[0] = tonic;
    hero->belt[1] = rod;
    // The belt lies left of this small screen: the release is handed over as the input does.
    auto rightClickAt = [](int x, int y) {
        g_rightButtonHeld = 1;
        handleMouseButtonUp(x, y);
        g_rightButtonHeld = 0;
    };
    const int beltY = hudBarTop() + 56 + 18;
    // Over the potion the spell does not go: the potion is drunk.
    rightClickAt(g_hudX + 134 + 18, beltY);
    EXPECT_EQ(hero->belt[0], nullptr);
    EXPECT_EQ(rod->entropy, 40);
    // Over the wand the spell works on it.
    rightClickAt(g_hudX + 134 + 36 + 18, beltY);
    EXPECT_EQ(rod->entropy, 0);
    EXPECT_EQ(hero->belt[1], rod);
    flushDestroyed();
    // The potion he drank made its kind known.
    resetIdentification();
    freeItemDB();
}
