// The hero's own action on a square chosen with a click, called as the shell calls it.
#include "creatures/player.h"

#include <gtest/gtest.h>

#include <string>

#include "creatures/hero_test_fixture.h"

namespace {

// Answers being activated when told to, and notes that it was asked.
struct Answering : GameObj {
    Answering(int blocks, int skipsClick, std::string* log, const char* name)
        : skipsClick(skipsClick), log(log), name(name) {
        blocksMovement = blocks;
    }
    int skipsTileClick() override { return skipsClick; }
    int activate() override {
        *log += name;
        return answers;
    }
    int skipsClick;
    std::string* log;
    const char* name;
    int answers = 0;
};

using SquareAction = HeroOnLevel;

}  // namespace

TEST_F(SquareAction, BesideHimBlockersAnswerFirstThenWhatLiesThereThenWhatTheClickPassesOver) {
    Level* level = world.add({"....", "...."});
    struct Case {
        int blockerAnswers, lyingAnswers, leverAnswers;
        const char* asked;
        int turns;
        int heroX;
    };
    const Case cases[] = {
        {1, 1, 1, "B", 1, 1},
        {0, 1, 1, "BL", 1, 1},
        {0, 0, 1, "BLV", 1, 1},
        {0, 0, 0, "BLV", 0, 1},
    };
    for (const Case& c : cases) {
        Player* hero = heroOn(level, 1, 0);
        auto* counter = new Wanderer;  // counts the turns that pass
        counter->placeAt(3, 1, level, 0);
        std::string asked;
        auto* lever = new Answering(0, 1, &asked, "V");
        auto* lying = new Answering(0, 0, &asked, "L");
        auto* blocker = new Answering(1, 0, &asked, "B");
        for (Answering* o : {lever, lying, blocker}) o->placeAt(2, 0, level, 0);
        blocker->answers = c.blockerAnswers;
        lying->answers = c.lyingAnswers;
        lever->answers = c.leverAnswers;
        hero->actOnClickedSquare(2, 0);
        EXPECT_EQ(asked, c.asked) << c.asked;
        EXPECT_EQ(counter->turns, c.turns) << c.asked;
        // With nobody answering he would walk there, but the blocker stands in the way.
        EXPECT_EQ(hero->x, c.heroX) << c.asked;
        for (GameObj* o : std::initializer_list<GameObj*>{lever, lying, blocker, counter}) {
            level->removeObjectFromSquare(o);
            level->removeObject(o);
            delete o;
        }
    }
}

TEST_F(SquareAction, OutsideTheLevelNothingHappens) {
    Level* level = world.add({"...."});
    Player* hero = heroOn(level, 1, 0);
    auto* counter = new Wanderer;
    counter->placeAt(3, 0, level, 0);
    hero->actOnClickedSquare(1, 1);
    hero->actOnClickedSquare(-1, 0);
    EXPECT_EQ(counter->turns, 0);
    EXPECT_EQ(hero->x, 1);
}
