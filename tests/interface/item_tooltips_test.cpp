// The item tooltips: the sizes of the weapon, armour and food boxes, which rows they draw, the
// dispatch by type, and the slot hover that uses up the frame's one tooltip.
#include "interface/item_tooltips.h"

#include "engine/fonts.h"
#include "engine/screen.h"
#include "engine/text.h"
#include "platform/input.h"
#include "support/screen_support.h"
#include "support/test_support.h"
#include "things/item.h"
#include "world/buff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

using testsupport::PointerAt;

// An item whose texts a test sets.
class ShownItem : public Item {
public:
    std::string name = "Thing";
    std::string description;
    std::string typeName;
    std::string powerText;
    std::string descriptionText;
    // Counts the calls of getName, so a test can tell a tooltip that was built from one that was
    // refused without looking at pixels.
    int namesAsked = 0;
    std::string getName() override {
        ++namesAsked;
        return name;
    }
    std::string getDescription() override { return description; }
    std::string getTypeName() override { return typeName; }
    std::string getPowerText() override { return powerText; }
    std::string getDescriptionText() override { return descriptionText; }
};

// Icons of one plain colour each in place of the loaded ones, put back afterwards.
struct MarkedIcons {
    // Only the pointers are set aside, not the pictures. One surface then fills every damage slot
    // and another every resistance slot, so a colour found on the screen tells the kind of row but
    // not which type it stands for. Stat icons 6 and 7 are the ones the food box draws for life
    // and mana.
    MarkedIcons() {
        std::copy(std::begin(g_statIcons), std::end(g_statIcons), keptStats);
        std::copy(std::begin(g_damageIcons), std::end(g_damageIcons), keptDamage);
        std::copy(std::begin(g_resistIcons), std::end(g_resistIcons), keptResist);
        damage = solid(0xff0000);
        resist = solid(0x00ff00);
        life = solid(0xff00ff);
        mana = solid(0x0000ff);
        std::fill(std::begin(g_damageIcons), std::end(g_damageIcons), damage);
        std::fill(std::begin(g_resistIcons), std::end(g_resistIcons), resist);
        g_statIcons[6] = life;
        g_statIcons[7] = mana;
    }
    // The global arrays get their old pointers back, so none is left on a surface freed below. The
    // four surfaces are freed once each, however many slots they filled.
    ~MarkedIcons() {
        std::copy(std::begin(keptStats), std::end(keptStats), g_statIcons);
        std::copy(std::begin(keptDamage), std::end(keptDamage), g_damageIcons);
        std::copy(std::begin(keptResist), std::end(keptResist), g_resistIcons);
        for (SDL_Surface* s : {damage, resist, life, mana}) SDL_FreeSurface(s);
    }
    // The caller owns the surface; the destructor frees the four made here.
    static SDL_Surface* solid(Uint32 rgb) {
        SDL_Surface* s = testsupport::makeSurface(6, 6);
        testsupport::fillRgb(s, rgb);
        return s;
    }
    // True when some pixel of the box has the colour.
    static bool boxHolds(const TooltipBox& box, Uint32 rgb) {
        // Searches the screen itself within the box's bounds, with bottom() and right() as the
        // first row and column outside it.
        for (int y = box.top; y < box.bottom(); ++y) {
            for (int x = box.left; x < box.right(); ++x) {
                if (testsupport::pixelRgb(g_screen, x, y) == rgb) return true;
            }
        }
        return false;
    }
    SDL_Surface* keptStats[kStatIconCount];
    SDL_Surface* keptDamage[kDamageIconCount];
    SDL_Surface* keptResist[kDamageIconCount];
    SDL_Surface *damage, *resist, *life, *mana;
};

// Shared ground for the tests: a 1024 x 768 screen filled with grey, which is neither an icon
// colour of MarkedIcons nor black, so a pixel of those colours inside a box must have been drawn
// by the tooltip.
struct ItemTooltips : testing::Test {
    void SetUp() override {
        testing::internal::CaptureStdout();
        ASSERT_TRUE(screen.ok());
        testsupport::fillRgb(g_screen, 0x808080);
    }
    void TearDown() override {
        // Drawing a tooltip sets this to 0, and as a global it would stay so for the next test.
        g_tooltipAllowed = 1;
        testing::internal::GetCapturedStdout();
    }
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen{1024, 768};
    PointerAt pointer{100, 100};
};

// Expected sizes are measured with the same small font the boxes are compared against, so they
// follow the font instead of being fixed numbers.
int smallWidth(const std::string& text) { return textWidth(text.c_str(), g_fontSmall); }
int smallHeight(const std::string& text) { return textHeight(text.c_str(), g_fontSmall); }

// A weapon with a single damage type and no description, the base that the cases below change one
// thing at a time.
EquipmentFacts swordFacts() {
    EquipmentFacts facts;
    facts.name = "Short Sword of Testing";
    facts.typeName = "Sword Class Weapon";
    facts.own[kSlashing] = 4;
    return facts;
}

}  // namespace

TEST_F(ItemTooltips, AWeaponIsAsWideAsItsTextsUntilARowPassesFiveEntries) {
    ItemDef def;
    def.quality = 0;
    const EquipmentFacts plain = swordFacts();
    const int textWidthOfSword = std::max(smallWidth(plain.name), smallWidth(plain.typeName));
    // The 11 belongs to the line of stars: the unrated case below expects exactly this height less
    // 11.
    const int plainHeight = smallHeight("1234567890") + 11 + 16 + 16 + 5;

    EquipmentFacts described = plain;
    // A single letter, so that the width of 160 comes from having a description at all and not
    // from the length of its text.
    described.descriptionText = "x";
    EquipmentFacts fiveDamage = plain, sixDamage = plain;
    // Five and six entries stand on either side of the limit. Five leave the width to the texts,
    // while six raise it to at least 256; the height is the same for both, as they share one row.
    for (int t = 0; t < 5; ++t) fiveDamage.own[t] = 1;
    for (int t = 0; t < 6; ++t) sixDamage.own[t] = 1;
    ItemDef sixPrimaries = def;
    for (int i = 0; i < 6; ++i) sixPrimaries.primaryBonus[i] = 1;
    ItemDef unrated = def;
    unrated.quality = -1;

    // Each width is the larger of the text width and the case's minimum, plus 6. With texts 150
    // wide, for example, a description gives 160 + 6 = 166 and six damage types 256 + 6 = 262.
    struct Case {
        const char* name;
        const ItemDef* def;
        const EquipmentFacts* facts;
        int width, height;  // -1: not checked
    } cases[] = {
        {"no bonuses", &def, &plain, textWidthOfSword + 6, plainHeight},
        {"a description makes it 160", &def, &described, std::max(160, textWidthOfSword) + 6, -1},
        {"five damage types keep the text width", &def, &fiveDamage, textWidthOfSword + 6, plainHeight},
        {"six damage types", &def, &sixDamage, std::max(256, textWidthOfSword) + 6, plainHeight},
        {"six primaries take a row", &sixPrimaries, &plain, std::max(256, textWidthOfSword) + 6, plainHeight + 18},
        {"quality -1: no stars, no room for them", &unrated, &plain, textWidthOfSword + 6, plainHeight - 11},
    };
    for (const Case& c : cases) {
        const TooltipBox box = showWeaponTooltip(*c.def, *c.facts);
        EXPECT_EQ(box.width, c.width) << c.name;
        if (c.height >= 0) {
            EXPECT_EQ(box.height, c.height) << c.name;
        }
    }
}

TEST_F(ItemTooltips, AnArtifactsResistancesAndBonusesJoinTheWeaponsRows) {
    MarkedIcons icons;
    ItemDef def;
    def.quality = 3;
    def.primaryBonus[1] = 2;
    // The facts hold only a pointer to this buff, so it has to outlive the call that draws the
    // box.
    Buff stats("Artifact", "");
    stats.resistance[kToxic] = 5;
    EquipmentFacts facts = swordFacts();
    facts.artifactStats = &stats;
    const TooltipBox box = showWeaponTooltip(def, facts);
    // Two rows of 18 more than a plain weapon: one for the primary bonus from the definition, one
    // for the resistance that only the artifact's buff has.
    EXPECT_EQ(box.height, smallHeight("1234567890") + 11 + 18 + 18 + 16 + 16 + 5);
    // The rows begin right under the name and lie 18 apart. Three pixels in from the left edge
    // falls on a row's first icon.
    const int rowsTop = box.top + smallHeight(facts.name);
    EXPECT_EQ(testsupport::pixelRgb(g_screen, box.left + 3, rowsTop), 0xff0000u) << "the damage row";
    EXPECT_EQ(testsupport::pixelRgb(g_screen, box.left + 3, rowsTop + 18), 0x00ff00u) << "the artifact's resistance";
}

TEST_F(ItemTooltips, AnArmourThatIsNoArtifactDrawsNoDamageRowAndOneWithoutADefinitionNothing) {
    MarkedIcons icons;
    ShownItem armour;
    armour.type = kItemArmour;
    armour.name = "Padded Vest";
    armour.typeName = "Torso Armour";
    ItemDef def;
    def.quality = 0;
    def.damage[kCrushing] = 3;
    def.resistances[kPiercing] = 2;
    armour.def = &def;
    const TooltipBox box = showItemTooltip(&armour, "", 1);
    // Checked before the colours, because a search of an empty box would find no damage icon and
    // prove nothing.
    ASSERT_GT(box.width, 0);
    EXPECT_FALSE(MarkedIcons::boxHolds(box, 0xff0000)) << "no damage icon";
    EXPECT_TRUE(MarkedIcons::boxHolds(box, 0x00ff00)) << "its resistance";
    // The definition's damage still takes its line of the box.
    EXPECT_EQ(box.height, 11 + 18 + 18 + 18 + smallHeight(armour.name) + 5);

    // A width of 0 is how showItemTooltip reports that it drew no box. The weapon below was never
    // given a definition either.
    armour.def = nullptr;
    EXPECT_EQ(showItemTooltip(&armour, "", 1).width, 0);
    ShownItem weapon;
    weapon.type = kItemWeapon;
    EXPECT_EQ(showItemTooltip(&weapon, "", 1).width, 0);
}

// Any mana turns the line into the drink text, even when life is restored too; without mana it is
// the eat text, also when both amounts are 0.
TEST_F(ItemTooltips, FoodSaysWhatItRestoresWithTheLifeAmountFirst) {
    MarkedIcons icons;
    const std::string drink = "Drink To Slowly Restore Spell Points";
    const std::string eat = "Eat To Slowly Restore Health";
    struct Case {
        const char* name;
        int hp, mp;
        const std::string* line;
        Uint32 icon;  // 0: none
    } cases[] = {
        {"both", 10, 5, &drink, 0xff00ff},
        {"mana only", 0, 5, &drink, 0x0000ff},
        {"life only", 10, 0, &eat, 0xff00ff},
        {"neither", 0, 0, &eat, 0},
    };
    for (const Case& c : cases) {
        // Wipes the box of the case before, whose icon could otherwise be read as this one's.
        testsupport::fillRgb(g_screen, 0x808080);
        ShownItem food;
        food.type = kItemFood;
        food.name = "Bun";
        ItemDef def;
        def.hp = c.hp;
        def.mp = c.mp;
        food.def = &def;
        const TooltipBox box = showItemTooltip(&food, "", 1);
        EXPECT_EQ(box.width, smallWidth(*c.line) + 6) << c.name;
        // The amounts stand below the name and the restore line. With both amounts the first icon
        // must be life's; with neither, the pixel must be the black of the box and not the grey
        // laid down before it.
        const int amountY = box.top + smallHeight(food.name) + smallHeight(*c.line);
        const Uint32 atIcon = testsupport::pixelRgb(g_screen, box.left + 3, amountY);
        EXPECT_EQ(atIcon, c.icon ? c.icon : 0u) << c.name;
    }
}

TEST_F(ItemTooltips, OtherItemsShowTheirNameHintAndDescriptionInThePlainBox) {
    ShownItem gem;
    gem.type = kItemGem;
    gem.name = "Dull Garnet";
    const TooltipBox box = showItemTooltip(&gem, "", 0);
    // The wider of the two lines sets the width, with the same 6 added as in the other boxes.
    EXPECT_EQ(box.width, std::max(smallWidth(gem.name), smallWidth(gem.getActionName())) + 6);
    EXPECT_EQ(box.height, 16 + 16 + 3) << "its action name as the subtitle";
    // The flag is now used up, yet the next call still returns a full box: showItemTooltip does
    // not ask for it, only the hover check does. The text passed in then sets the width.
    EXPECT_EQ(g_tooltipAllowed, 0);
    EXPECT_EQ(showItemTooltip(&gem, "Priced Garnet of the Deep", 0).width, smallWidth("Priced Garnet of the Deep") + 6);
}

TEST_F(ItemTooltips, ASlotShowsItsItemUpToItsFarEdgesAndOnlyTheFirstTooltipOfAFrameShows) {
    ShownItem ring;
    Item* slot = &ring;
    Item* empty = nullptr;
    struct Case {
        int x, y;
        // A slot is passed by its address and may hold null, which counts as empty and shows
        // nothing.
        Item** slot;
        int shown;
    } cases[] = {
        {200, 300, &slot, 1}, {232, 332, &slot, 1}, {233, 310, &slot, 0}, {210, 333, &slot, 0}, {199, 310, &slot, 0},
        {210, 310, &empty, 0},
    };
    for (const Case& c : cases) {
        // Without this the second case would fail, since the first one uses up the tooltip. The
        // slot starts at (200, 300) and takes offsets 0 to 32 on both axes: 232 is still inside,
        // 233 and 199 are not.
        g_tooltipAllowed = 1;
        EXPECT_EQ(showTooltipIfHovered(c.x, c.y, 200, 300, c.slot), c.shown) << c.x << ", " << c.y;
    }
    g_tooltipAllowed = 1;
    // The cases above have asked for the name already, so the count starts afresh. One call after
    // two hovers shows that the refused one never got as far as the name.
    ring.namesAsked = 0;
    EXPECT_EQ(showTooltipIfHovered(210, 310, 200, 300, &slot), 1);
    EXPECT_EQ(showTooltipIfHovered(210, 310, 200, 300, &slot), 0) << "the frame's tooltip is used up";
    EXPECT_EQ(ring.namesAsked, 1);
}
