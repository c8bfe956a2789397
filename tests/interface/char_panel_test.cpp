// The character panel: where its resistances and damage entries go, the values of its damage
// rows, and its clicks, which equip, swap and take off through the items' own operations.
#include "interface/char_panel.h"

#include "creatures/hero_hand.h"
#include "creatures/player.h"
#include "engine/screen.h"
#include "engine/tooltip_frame.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "support/fixture_art.h"
#include "support/screen_support.h"
#include "support/silent_sounds.h"
#include "support/test_support.h"
#include "things/item.h"
#include "world/text_db.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

// An item that goes into the slots a test names and keeps count of what happens to it.
class Wearable : public Item {
public:
    // The set stands in for the item rules: the item fits exactly the slots given here, so a test
    // decides which clicks are refused.
    explicit Wearable(std::set<int> slots) : slots_(std::move(slots)) {}
    bool canEquipIn(int slot) override { return slots_.count(slot) != 0; }
    void onEquip(int slot) override { equipped.push_back(slot); }
    void onUnequip(int slot) override { unequipped.push_back(slot); }
    std::string getName() override {
        // Counting the calls lets a test tell whether a tooltip was built for the item without
        // reading pixels.
        ++namesAsked;
        return "Wearable";
    }
    std::vector<int> equipped;
    std::vector<int> unequipped;
    int namesAsked = 0;

private:
    std::set<int> slots_;
};

// A hero of his own and an empty hand; both put back as they were.
struct CharPanel : testing::Test {
    void SetUp() override {
        testing::internal::CaptureStdout();
        keptHero = g_player;
        keptHand = g_heldItem;
        g_player = hero = new Player();
        g_heldItem = nullptr;
    }
    void TearDown() override {
        // The worn items are locals of the test body and already gone when this runs, so the slots
        // are emptied before the hero is deleted and his destructor meets no dangling equipment
        // pointer.
        for (Item*& slot : hero->equipment) slot = nullptr;
        g_heldItem = keptHand;
        delete hero;
        g_player = keptHero;
        // Drawing the panel leaves this flag at 0, which would carry over into later tests.
        g_tooltipAllowed = 1;
        testing::internal::GetCapturedStdout();
    }
    // A panel-relative point inside the slot's square.
    static std::pair<int, int> inSlot(int slot) { return {equipSlotCorner(slot).x + 10, equipSlotCorner(slot).y + 10}; }
    void clickSlot(int slot) { handleCharPanelClick(inSlot(slot).first, inSlot(slot).second); }

    testsupport::GameWorkingFolder folder;
    testsupport::SilentSoundEffects sounds;
    Player* hero = nullptr;
    Player* keptHero = nullptr;
    Item* keptHand = nullptr;
};

// Every item pointer of the hero that equipping may change.
std::vector<Item*> heroArrays(const Player& hero) {
    // Besides the equipment slots the snapshot takes the separate weapon and armour pointers and
    // the hand. Comparing two snapshots therefore also catches an item that left its slot but is
    // still named by one of the others.
    std::vector<Item*> arrays(std::begin(hero.equipment), std::end(hero.equipment));
    for (Item* role : {hero.weaponInSlot1, hero.weaponInSlot2, hero.armourInSlot0, hero.armourInSlot1, hero.armourInSlot2,
                       hero.armourInSlot5, hero.armourInSlot7, hero.rangedWeapon, g_heldItem}) {
        arrays.push_back(role);
    }
    return arrays;
}

}  // namespace

TEST(CharPanelLayout, ResistancesGoInColumnsOfEightPastEightAndDamageRowsWidenPastSix) {
    // Up to eight resistances stand in one column at x 53, 18 apart. With nine, the column moves
    // to x 33 and index 8 opens a second one 32 to the right, at the top again.
    const struct {
        int k, count, x, y;
    } resistances[] = {{0, 1, 53, 54}, {7, 8, 53, 54 + 7 * 18}, {0, 9, 33, 56}, {7, 9, 33, 56 + 7 * 18}, {8, 9, 65, 56}};
    for (const auto& c : resistances) {
        EXPECT_EQ(resistanceIconCorner(c.k, c.count).x, c.x) << c.k << " of " << c.count;
        EXPECT_EQ(resistanceIconCorner(c.k, c.count).y, c.y) << c.k << " of " << c.count;
    }
    EXPECT_EQ(damageRowWidth(6), 190);
    EXPECT_EQ(damageRowWidth(7), 305);
    // The width is divided by twice the count and rounded down before it is doubled: 190 / 12
    // gives 15, so the second entry stands 30 in, not the 31 of 190 / 6. With seven entries 305 /
    // 14 gives 21, so it stands 42 in.
    EXPECT_EQ(damageRowEntryX(1, 6, 190), 90 + 30);
    EXPECT_EQ(damageRowEntryX(1, 7, 305), 90 + 2 * (305 / 14));
    EXPECT_EQ(damageRowEntryX(0, 0, 190), 90) << "an empty row divides by nothing";
}

TEST_F(CharPanel, DamageRowsAddOnlyPositiveContributionsOfTheirOwnWeapons) {
    ItemDef swordDef, crossbowDef, knifeDef;
    swordDef.weaponClass = kWeaponSword;
    swordDef.damage[kSlashing] = 4;
    swordDef.damage[kToxic] = -3;
    crossbowDef.weaponClass = kWeaponCrossbow;
    crossbowDef.damage[kPiercing] = 6;
    knifeDef.weaponClass = kWeaponThrown;
    knifeDef.damage[kPiercing] = 9;
    Item sword, crossbow, knife;
    for (auto [item, def] : {std::pair{&sword, &swordDef}, {&crossbow, &crossbowDef}, {&knife, &knifeDef}}) {
        item->type = kItemWeapon;
        item->def = def;
    }
    *hero->equipmentSlot(kEquipFirstHand) = &sword;
    *hero->equipmentSlot(kEquipSecondHand) = &knife;
    *hero->equipmentSlot(kEquipLauncher) = &crossbow;
    // The hero's own damage is cleared first, so the sums below come only from the values set here
    // and from the three weapons.
    for (int& d : hero->damage) d = 0;
    hero->damage[kSlashing] = 1;
    hero->damage[kToxic] = 2;
    // A negative bonus for the first hand, to show that the rule about positive contributions
    // holds for the slot damage as well as for the weapon's own.
    hero->weaponSlot1Damage[kCrushing] = -5;
    hero->weaponSlot8Damage[kPiercing] = 1;

    int melee[kDamageTypeCount], ranged[kDamageTypeCount];
    meleeDamageRow(*hero, melee);
    rangedDamageRow(*hero, ranged);
    // The hero's 1 plus the sword's 4. In the ranged row the same type stays at the hero's 1,
    // because his own damage goes into both rows but the sword only into this one.
    EXPECT_EQ(melee[kSlashing], 5);
    EXPECT_EQ(melee[kToxic], 2) << "the sword's negative toxic adds nothing";
    EXPECT_EQ(melee[kCrushing], 0);
    EXPECT_EQ(melee[kPiercing], 0) << "a throwing knife is no melee weapon";
    // The crossbow's 6 and the launcher slot's 1. The knife's 9 is left out here too, so a thrown
    // weapon in a hand adds to neither row.
    EXPECT_EQ(ranged[kPiercing], 6 + 1);
    EXPECT_EQ(ranged[kSlashing], 1);
}

TEST_F(CharPanel, AnEmptySlotWithAnEmptyHandAndASlotThatRefusesTheHeldItemChangeNothing) {
    const std::vector<Item*> before = heroArrays(*hero);
    EXPECT_FALSE(equipSlotClick(inSlot(kEquipHead).first, inSlot(kEquipHead).second, equipSlotCorner(kEquipHead).x,
                                equipSlotCorner(kEquipHead).y, hero->equipmentSlot(kEquipHead), kEquipHead));
    EXPECT_EQ(heroArrays(*hero), before);

    Wearable boots({kEquipFeet});
    g_heldItem = &boots;
    // A refused item still gives true, while the empty slot with an empty hand gave false. The
    // result therefore does not tell whether the equipment changed, and the checks after it look
    // at the slot, the hand and the item's own record.
    EXPECT_TRUE(equipSlotClick(inSlot(kEquipHead).first, inSlot(kEquipHead).second, equipSlotCorner(kEquipHead).x,
                               equipSlotCorner(kEquipHead).y, hero->equipmentSlot(kEquipHead), kEquipHead));
    EXPECT_EQ(hero->equippedIn(kEquipHead), nullptr);
    EXPECT_EQ(g_heldItem, &boots);
    EXPECT_TRUE(boots.equipped.empty());
}

TEST_F(CharPanel, AReleasedRingFillsTheFirstRingSlotThenTheSecondThenSwapsWithTheFirst) {
    // Each ring fits both slots, so the order in which they fill is the panel's choice and not
    // forced by the items.
    Wearable first({kEquipFirstRing, kEquipSecondRing}), second({kEquipFirstRing, kEquipSecondRing}),
        third({kEquipFirstRing, kEquipSecondRing});
    // Away from every slot and marker.
    const int x = 60, y = 20;
    g_heldItem = &first;
    handleCharPanelClick(x, y);
    EXPECT_EQ(hero->equippedIn(kEquipFirstRing), &first);
    g_heldItem = &second;
    handleCharPanelClick(x, y);
    EXPECT_EQ(hero->equippedIn(kEquipSecondRing), &second);
    g_heldItem = &third;
    handleCharPanelClick(x, y);
    EXPECT_EQ(hero->equippedIn(kEquipFirstRing), &third);
    // The displaced ring lands in the hand. Its records must show one equip and one unequip, so a
    // swap that only exchanged the pointers would fail here.
    EXPECT_EQ(g_heldItem, &first);
    EXPECT_EQ(first.equipped, std::vector<int>{kEquipFirstRing});
    EXPECT_EQ(first.unequipped, std::vector<int>{kEquipFirstRing});
    EXPECT_EQ(third.equipped, std::vector<int>{kEquipFirstRing});
}

TEST_F(CharPanel, PuttingOnAndTakingOffByClickGoesThroughTheItemAndRestoresEveryArray) {
    Wearable helmet({kEquipHead});
    g_heldItem = &helmet;
    // Taken with the helmet already in the hand, so that taking it off again must bring back this
    // exact state, the hand included.
    const std::vector<Item*> before = heroArrays(*hero);
    clickSlot(kEquipHead);
    EXPECT_EQ(hero->equippedIn(kEquipHead), &helmet);
    EXPECT_EQ(g_heldItem, nullptr);
    clickSlot(kEquipHead);
    EXPECT_EQ(g_heldItem, &helmet);
    EXPECT_EQ(heroArrays(*hero), before);
    EXPECT_EQ(helmet.equipped, std::vector<int>{kEquipHead});
    EXPECT_EQ(helmet.unequipped, std::vector<int>{kEquipHead});
}

TEST_F(CharPanel, WithAnItemHeldTheSlotTooltipsAreHidden) {
    testsupport::HeadlessScreen screen{1024, 768};
    ASSERT_TRUE(screen.ok());
    loadCharPanelImages();
    Wearable helmet({kEquipHead}), held({kEquipFeet});
    *hero->equipmentSlot(kEquipHead) = &helmet;
    const auto [x, y] = inSlot(kEquipHead);
    script::begin(0);
    // The script works in screen coordinates and the slot's point is relative to the panel, so the
    // panel's position is added. The flip then delivers the move, and the events it leaves are
    // thrown away before drawing.
    script::mouseMove(kCharPanelX + x, kCharPanelY + y);
    flipScreen(nullptr);
    discardPendingEvents();
    // The casts give both elements the type Item*, without which the braced list has no common
    // type to loop over.
    for (Item* hand : {static_cast<Item*>(&held), static_cast<Item*>(nullptr)}) {
        g_heldItem = hand;
        // Set again in each round because the draw lowers it; otherwise the second round would
        // start with tooltips already forbidden.
        g_tooltipAllowed = 1;
        helmet.namesAsked = 0;
        drawCharPanel(kCharPanelX, kCharPanelY);
        EXPECT_EQ(helmet.namesAsked > 0, hand == nullptr);
        EXPECT_EQ(g_tooltipAllowed, 0) << "nothing behind the panel shows a tooltip";
    }
    script::end();
    freeCharPanelImages();
}

TEST(CharPanelData, EveryEquipHelpBlockLiesInsideThePanelsBackground) {
    testsupport::GameWorkingFolder folder;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(loadTextDB());
    SDL_Surface* background = loadImage(dataPath("ui/gameplay/panel_char_bg.png").c_str());
    ASSERT_NE(background, nullptr);
    const std::vector<HelpBlock>* blocks = getQuestionBlocks("equip");
    ASSERT_NE(blocks, nullptr);
    // Each block must end within the picture, and one smaller than 14 is treated as 14 wide or
    // high: a block of width 0 at x 290 would need a background at least 304 wide.
    for (const HelpBlock& block : *blocks) {
        EXPECT_GE(block.x, 0) << block.name;
        EXPECT_GE(block.y, 0) << block.name;
        EXPECT_LE(block.x + std::max(block.w, 14), background->w) << block.name;
        EXPECT_LE(block.y + std::max(block.h, 14), background->h) << block.name;
    }
    SDL_FreeSurface(background);
    freeTextDB();
    testing::internal::GetCapturedStdout();
}

TEST_F(CharPanel, NineResistancesAndASeventhMeleeTypeDrawTheirExtensions) {
    testsupport::HeadlessScreen screen{1024, 768};
    ASSERT_TRUE(screen.ok());
    testsupport::useFixtureUi(folder);
    // Each background gets a flat colour of its own, so a single pixel tells which picture was
    // drawn. The files must be written before loadCharPanelImages() reads them.
    testsupport::writeFixturePicture("ui/gameplay/panel_char_bg.png", 300, 480, 0x203040);
    testsupport::writeFixturePicture("ui/gameplay/panel_char_bg_extended_resist.png", 300, 480, 0x405060);
    testsupport::writeFixturePicture("ui/gameplay/panel_char_bg_extended_dmg.png", 300, 100, 0x607080);
    loadCharPanelImages();
    script::begin(0);
    // The two points tell the extensions apart. The resistance picture is as large as the plain
    // one and changes both; the damage picture is 100 high and changes only the lower.
    const struct {
        const char* name;
        int resistances, meleeTypes;
        Uint32 top, rows;  // at (5, 5) and at (5, 205)
    } cases[] = {
        {"eight and six", 8, 6, 0x203040, 0x203040},
        {"nine resistances", 9, 6, 0x405060, 0x405060},
        {"seven melee types", 8, 7, 0x203040, 0x607080},
    };
    for (const auto& c : cases) {
        for (int t = 0; t < kDamageTypeCount; ++t) {
            hero->resistance[t] = t < c.resistances ? 1 : 0;
            hero->damage[t] = t < c.meleeTypes ? 1 : 0;
        }
        // Cleared in each round, so that a background left from the case before cannot pass for a
        // new one.
        testsupport::fillRgb(g_screen, 0);
        drawCharPanel(kCharPanelX, kCharPanelY);
        EXPECT_EQ(testsupport::pixelRgb(g_screen, kCharPanelX + 5, kCharPanelY + 5), c.top) << c.name;
        EXPECT_EQ(testsupport::pixelRgb(g_screen, kCharPanelX + 5, kCharPanelY + 205), c.rows) << c.name;
    }
    script::end();
    freeCharPanelImages();
}
