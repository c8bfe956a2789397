// The buff column: where each buff goes, the turns and counters it shows, and the close strip a
// click finds it by.
#include "interface/buff_column.h"

#include "engine/sprite.h"
#include "support/picture_fixtures.h"
#include "world/buff.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Buffs made for a test, each with an icon of its own unless given one; deleted with the object.
struct Buffs {
    // The buffs go in the destructor's body, before the icons vector is destroyed, so no buff
    // outlives the sprite it points at.
    ~Buffs() {
        for (Buff* buff : list) delete buff;
    }
    // Takes the icon as given, so a test can pass one already in use or null. The sprite is not
    // owned here; the buff is, through the list.
    Buff* add(Sprite* icon) {
        list.push_back(new Buff("Buff", ""));
        list.back()->iconSprite = icon;
        return list.back();
    }
    // A fresh sprite for each call, since the layout hides a second buff with the same icon and
    // would otherwise show one buff only.
    Buff* add() {
        icons.push_back(testsupport::makeSolidSprite({100}));
        return add(icons.back().get());
    }
    std::vector<std::unique_ptr<Sprite>> icons;
    std::vector<Buff*> list;
};

// A buff says so on standard output when it goes: kept out of the test output.
struct BuffColumn : testing::Test {
    void SetUp() override { testing::internal::CaptureStdout(); }
    void TearDown() override { testing::internal::GetCapturedStdout(); }
};

std::vector<std::pair<int, int>> corners(const std::vector<BuffColumnPlace>& column) {
    std::vector<std::pair<int, int>> result;
    for (const BuffColumnPlace& place : column) result.emplace_back(place.x, place.y);
    return result;
}

}  // namespace

TEST_F(BuffColumn, FiveBuffsGoDownTheFirstColumnAndTheSixthHeadsTheNext) {
    Buffs buffs;
    // Rows are 68 apart from y 96 and columns 80 apart from x 2. Index 4 stands at 96 + 4 * 68 =
    // 368, and index 5 starts again at the top with x 82.
    for (int i = 0; i < 6; ++i) buffs.add();
    EXPECT_EQ(corners(layOutBuffColumn(buffs.list)),
              (std::vector<std::pair<int, int>>{{2, 96}, {2, 164}, {2, 232}, {2, 300}, {2, 368}, {82, 96}}));
}

TEST_F(BuffColumn, TheFourthColumnTakesEveryBuffFromTheSixteenthOn) {
    Buffs buffs;
    // Twenty-two buffs would need a fifth column at five to a column. Instead index 15 heads the
    // fourth at x 242 and index 21 is its seventh row, at y 96 + 6 * 68 = 504.
    for (int i = 0; i < 22; ++i) buffs.add();
    const std::vector<BuffColumnPlace> column = layOutBuffColumn(buffs.list);
    ASSERT_EQ(column.size(), 22u);
    EXPECT_EQ(std::make_pair(column[10].x, column[10].y), std::make_pair(162, 96));
    EXPECT_EQ(std::make_pair(column[15].x, column[15].y), std::make_pair(242, 96));
    EXPECT_EQ(std::make_pair(column[21].x, column[21].y), std::make_pair(242, 96 + 6 * 68));
}

TEST_F(BuffColumn, ItemBuffsAndASecondBuffOfOneIconAreHiddenAndABuffWithoutAnIconTakesNoPlace) {
    Buffs buffs;
    Buff* first = buffs.add();
    buffs.add()->fromItem = 1;
    // Shares the first buff's icon and so gets no entry at all, like the item buff before it. The
    // iconless buff below does get an entry, but does not move the next one down: both stand at
    // (2, 164).
    buffs.add(first->iconSprite);
    Buff* iconless = buffs.add(nullptr);
    Buff* last = buffs.add();
    const std::vector<BuffColumnPlace> column = layOutBuffColumn(buffs.list);
    ASSERT_EQ(column.size(), 3u);
    EXPECT_EQ(column[0].buff, first);
    // The iconless buff leaves a border the next one is drawn over.
    EXPECT_EQ(column[1].buff, iconless);
    EXPECT_FALSE(column[1].iconShown);
    EXPECT_EQ(column[2].buff, last);
    EXPECT_EQ(corners(column), (std::vector<std::pair<int, int>>{{2, 96}, {2, 164}, {2, 164}}));
}

TEST_F(BuffColumn, TheTurnsAnIconShows) {
    // A count above zero is shown as it is and wins over the turns: 5 turns with count 3 show "3".
    // Without one, a status or negative turns show nothing, and other turns show one more than is
    // stored, so 9 reads "10".
    const struct {
        int turnsLeft, status, statusCount;
        const char* shown;
    } cases[] = {
        {0, 0, 0, "1"},    // its last turn
        {9, 0, 0, "10"},
        {-1, 0, 0, ""},    // permanent
        {0, 1, 4, "4"},    // food still digesting
        {0, 1, 0, ""},     // a status without a count
        {1, 1, 0, ""},
        {5, 0, 3, "3"},
    };
    for (const auto& c : cases) {
        Buff buff("Buff", "");
        buff.turnsLeft = c.turnsLeft;
        buff.status = c.status;
        buff.statusCount = c.statusCount;
        EXPECT_EQ(buffTurnsText(buff), c.shown) << c.turnsLeft << " " << c.status << " " << c.statusCount;
    }
}

TEST_F(BuffColumn, CountersRunInOrderEachOnItsRow) {
    Buff all("Buff", "");
    all.brittle = 3;
    all.attacks = 5;
    all.manaUpkeep = 3;
    // The upkeep counter shows what is left before the full value, hence "2/3".
    all.manaUpkeepLeft = 2;
    const std::vector<BuffCounter> counters = buffCounters(all);
    ASSERT_EQ(counters.size(), 3u);
    EXPECT_EQ(counters[0].kind, BuffCounterKind::Brittle);
    EXPECT_EQ(counters[0].text, "3");
    EXPECT_EQ(counters[1].kind, BuffCounterKind::Attacks);
    EXPECT_EQ(counters[1].text, "5");
    EXPECT_EQ(counters[2].kind, BuffCounterKind::ManaUpkeep);
    EXPECT_EQ(counters[2].text, "2/3");

    // With no brittle counter before it, attacks becomes entry 0. The list has no gaps, so a
    // caller must go by the kind and not by the index.
    Buff attacksOnly("Buff", "");
    attacksOnly.attacks = 2;
    const std::vector<BuffCounter> one = buffCounters(attacksOnly);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].kind, BuffCounterKind::Attacks);
    EXPECT_TRUE(buffCounters(Buff("Buff", "")).empty());
}

TEST_F(BuffColumn, TheCloseStripIsTwentyWideAndSixtyFourHighBesideEachDrawnIcon) {
    Buffs buffs;
    for (int i = 0; i < 6; ++i) buffs.add();
    const std::vector<BuffColumnPlace> column = layOutBuffColumn(buffs.list);
    // The strip starts 44 right of the place's corner and both far edges are exclusive: for the
    // first buff x runs from 46 to 65 and y from 96 to 159. The next place begins at 164, so y 160
    // to 163 hits nothing. The sixth buff, at x 82, has its strip from 126 to 145.
    const struct {
        int x, y, buff;  // -1: none
    } cases[] = {
        {46, 96, 0},  {65, 159, 0},  {45, 100, -1}, {66, 100, -1}, {50, 160, -1},
        {50, 164, 1}, {50, 431, 4}, {126, 96, 5}, {145, 159, 5}, {126, 164, -1},
    };
    for (const auto& c : cases) {
        Buff* expected = c.buff < 0 ? nullptr : buffs.list[static_cast<size_t>(c.buff)];
        EXPECT_EQ(buffUnderCloseStrip(column, c.x, c.y), expected) << c.x << ", " << c.y;
    }
}
