/*
 * Checks how melee blows, shots, throws, effect attacks, spells and the blood drain turn chances,
 * damage types and random draws into damage, messages, sounds and pop-ups. A test typically puts
 * creatures on a small level, scripts the generator's next draws, calls a resolver, and reads the
 * outcome from the recorded blows, the message log and the floating pictures. Draws are consumed
 * in order, so a script has to follow the resolver's own sequence of rolls. The hero, icons, font,
 * spells, abilities and tweak values live in process-wide globals, which the fixtures fill in
 * SetUp and empty in TearDown; derived fixtures run the base SetUp first and the base TearDown
 * last.
 */
#include "creatures/combat.h"

#include "creatures/hero_hand.h"
#include "creatures/hittable.h"
#include "creatures/player.h"
#include "creatures/skill_db.h"
#include "engine/eye_candy.h"
#include "engine/fonts.h"
#include "engine/message_log.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "engine/text.h"
#include "levels/level.h"
#include "platform/random.h"
#include "creatures/world_tick.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"
#include "magic/cast_marks.h"
#include "support/level_fixture.h"
#include "support/picture_fixtures.h"
#include "support/test_support.h"
#include "support/silent_sounds.h"
#include "things/weapon.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// What one call of takeDamage2 was told. The attacker is only pointed at, never owned, so a test
// can compare it with the creature it made.
struct Blow {
    Hittable* attacker;
    int amount;
    std::string cause;
};

// A creature that keeps every blow it takes instead of suffering it.
struct Target : Hittable {
    explicit Target(std::string n) : name(std::move(n)) {}
    std::string getName() override { return name; }
    // Nothing is subtracted and no state but the list changes, so one target can take several
    // blows in a test and each is read back by its index. The two trailing numbers are dropped.
    bool takeDamage2(Hittable* attacker, int amount, std::string cause, int, int) override {
        blows.push_back({attacker, amount, std::move(cause)});
        return false;
    }
    std::string name;
    std::vector<Blow> blows;
};

// A percentage roll r as the 15-bit generator's draw.
int r(int percent) { return percent * 328; }

// An empty log reads as an empty text, so a missing message fails a comparison instead of reading
// past the end of the log.
std::string lastMessage() { return g_messageLog.empty() ? "" : g_messageLog.back().text; }

// Creatures on the shown squares of a small level, with pop-up icons and impact animations of
// their own; nothing is scripted or registered beyond what a test asks for.
class Combat : public ::testing::Test {
protected:
    void SetUp() override {
        clearEyeCandy();  // an earlier test's pop-ups would count among these
        level = levels.add({".....", "....."});
        // Pop-ups and impacts depend on the defender's square being shown, so the whole level
        // starts in view and a test hides a square when it needs to.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 5; ++x) level->squareAt(x, y)->shown = 1;
        // The globals are reached by address so that one loop can fill them. Each icon gets a
        // sprite of its own, since shows() tells them apart by pointer alone; the vector keeps the
        // sprites alive.
        for (Sprite** icon : {&g_iconCrit, &g_iconDodge, &g_iconCounter, &g_iconBlock, &g_iconResist, &g_iconHaywire}) {
            icons.push_back(testsupport::makeSolidSprite({500}, false, 16, 16));
            *icon = icons.back().get();
        }
        // One separate animation for each damage type lets a test say which type's impact was
        // shown.
        for (int t = 0; t < kDamageTypeCount; ++t) {
            impacts.push_back(testsupport::makeSolidSprite({150, 150}, false, 32, 32));
            g_impactAnimations[t] = impacts.back().get();
        }
    }
    void TearDown() override {
        // The pop-ups point at the fixture's sprites and at creatures on the level, so they go
        // before either of them does.
        clearEyeCandy();
        // The pictures go with the fixture: later tests in the process must not find them.
        for (Sprite** icon : {&g_iconCrit, &g_iconDodge, &g_iconCounter, &g_iconBlock, &g_iconResist, &g_iconHaywire}) {
            *icon = nullptr;
        }
        for (Sprite*& impact : g_impactAnimations) impact = nullptr;
        clearMessageLog();
        g_soundEffects.clear();
        // An empty script drops draws left over from this test, which would otherwise be taken as
        // the first rolls of the next one.
        scriptGameRand({});
        if (g_player) {
            // Levels delete the objects on them; the hero is taken off first.
            level->removeObjectFromSquare(g_player);
            level->removeObject(g_player);
            delete g_player;
            g_player = nullptr;
        }
        freeEverySprite();
    }
    // The level owns the creature once it is placed, so tests never delete one. Creatures stand in
    // row 0, and their picture is put at (100 * x, 200): one on square 2 is at (200, 200), the
    // base of the coordinates that later tests expect. No sprite is set, so its width counts as 0.
    Target* creature(const std::string& name, int x) {
        Target* target = new Target(name);
        target->placeAt(x, 0, level, 0);
        target->bob.x = 100 * x;
        target->bob.y = 200;
        return target;
    }
    // A new hero of the skill screen's making (Swords), his missing sprite files reported
    // quietly, standing at (x, 1).
    Player* hero(int x) {
        testing::internal::CaptureStderr();
        g_player = new Player();
        // The skill is marked before chooseSkill runs, so that the hero is made with it.
        g_player->skillLevel[0] = 1;
        g_player->chooseSkill();
        testing::internal::GetCapturedStderr();
        g_player->placeAt(x, 1, level, 0);
        return g_player;
    }
    // Counts the plays of the named effects while `act` runs.
    int playsOf(const std::vector<const char*>& names, const std::function<void()>& act) {
        // The silent effects exist for this call only, so the count covers `act` alone and sounds
        // outside the list are not counted.
        testsupport::SilentSoundEffects sounds(names);
        act();
        return sounds.plays();
    }
    // Compares sprite pointers, not pictures. A pop-up from an earlier attack also matches until
    // the eye candy is cleared.
    bool shows(Sprite* sprite) {
        return std::any_of(g_eyeCandy.begin(), g_eyeCandy.end(), [&](const auto& c) { return c->sprite == sprite; });
    }

    testsupport::LevelFixture levels;
    Level* level = nullptr;
    std::vector<std::unique_ptr<Sprite>> icons;
    std::vector<std::unique_ptr<Sprite>> impacts;
};

}  // namespace

// Runs each row with a fresh pair of creatures and compares the message, the total dealt and the
// number of draws. The message and the total can differ, because some reductions come after the
// text is made.
TEST_F(Combat, MeleeBlowsRollAndBuildTheirDamageByType) {
    struct Case {
        const char* what;
        std::function<void(Target* a, Target* d)> setup;
        // The order is crit, dodge, counter, block, then two draws that place the floating number.
        // Those last two are taken only when damage lands on a defender in view.
        std::vector<int> rolls;
        int amount;  // 0: no blow
        std::string message;
    } cases[] = {
        {"a crit suppresses dodge, counter and block and doubles only the melee power",
         [](Target* a, Target* d) {
             // The crit turns the power of 4 into 8, which joins the slashing 3 to make 11; the
             // toxic 2 stays as it is, for 13 in all. The rolls of 0 would pass the defender's
             // three chances of 100, so only the crit holds them off, yet all of them are still
             // drawn.
             a->secondaryTotal[kStatCrit] = 100;
             a->secondaryTotal[kStatMeleePower] = 4;
             a->damage[kSlashing] = 3;
             a->damage[kToxic] = 2;
             d->secondaryTotal[kStatDodge] = d->secondaryTotal[kStatCounter] = d->secondaryTotal[kStatBlock] = 100;
         },
         {r(0), r(0), r(0), r(0), 0, 0}, 13, "The goblin slashes the rat! (11 slashing, 2 toxic)"},
        {"a dodge chance below 0 never dodges",
         [](Target* a, Target* d) {
             // The chance is 30 - 40 = -10. Even the lowest roll, 0, is not below it, so the blow
             // lands for the full power of 5.
             a->secondaryTotal[kStatEnemyDodgeReduction] = 40;
             a->secondaryTotal[kStatMeleePower] = 5;
             d->secondaryTotal[kStatDodge] = 30;
         },
         {r(99), r(0), r(99), r(99), 0, 0}, 5, "The goblin crushes the rat! (5 crushing)"},
        {"a block quarters physical damage and halves elemental, shown before the halving",
         [](Target* a, Target* d) {
             // Crushing 8 becomes 2 before the message is made. Toxic 6 is listed as 6 and halved
             // to 3 afterwards, so the total is 2 + 3 = 5 although the message adds up to 8.
             a->damage[kCrushing] = 8;
             a->damage[kToxic] = 6;
             d->secondaryTotal[kStatBlock] = 100;
         },
         {r(99), r(99), r(99), r(0), 0, 0}, 5, "The goblin crushes the rat! (2 crushing, 6 toxic)"},
        {"without physical damage the melee power is crushing",
         [](Target* a, Target*) { a->secondaryTotal[kStatMeleePower] = 7; },
         {r(99), r(99), r(99), r(99), 0, 0}, 7, "The goblin crushes the rat! (7 crushing)"},
        {"melee power 10 goes 5 and 5 to the two types dealing damage",
         [](Target* a, Target*) {
             // Each of the two types has 1 of its own and gets half the power: 1 + 5 = 6 apiece,
             // 12 together.
             a->secondaryTotal[kStatMeleePower] = 10;
             a->damage[kCrushing] = a->damage[kSlashing] = 1;
         },
         {r(99), r(99), r(99), r(99), 0, 0}, 12, "The goblin crushes the rat! (6 crushing, 6 slashing)"},
        {"armour spares types 3 to 15",
         [](Target* a, Target* d) {
             // The absorption of 5 would wipe out the 3 if it applied to piercing, so the full 3
             // arriving shows that it does not.
             a->damage[kPiercing] = 3;
             d->secondaryTotal[kStatArmourAbsorption] = 5;
         },
         {r(99), r(99), r(99), r(99), 0, 0}, 3, "The goblin pierces the rat! (3 piercing)"},
        {"resisted to nothing, the blow has no effect",
         [](Target* a, Target* d) {
             // 5 less 7 counts as nothing, not as -2. No blow is passed on and no number floats
             // up, so the script ends after the four rolls.
             a->damage[kToxic] = 5;
             d->resistance[kToxic] = 7;
         },
         {r(99), r(99), r(99), r(99)}, 0, "The attack has no effect!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Target* a = creature("goblin", 1);
        Target* d = creature("rat", 2);
        c.setup(a, d);
        scriptGameRand(c.rolls);
        resolveMeleeAttack(a, d);
        EXPECT_EQ(scriptedGameRandLeft(), 0u) << "every roll drawn, none more";
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_TRUE(a->blows.empty());
        // Zero damage means takeDamage2 is not called at all, which differs from a recorded blow
        // of amount 0.
        if (c.amount == 0) {
            EXPECT_TRUE(d->blows.empty());
        } else {
            ASSERT_EQ(d->blows.size(), 1u);
            EXPECT_EQ(d->blows[0].amount, c.amount);
            EXPECT_EQ(d->blows[0].attacker, a);
            EXPECT_EQ(d->blows[0].cause, "by a goblin");
        }
    }
}

// A blow with both physical and elemental damage shows an impact for each of the two kinds. The
// second half repeats the attack with the defender's square hidden.
TEST_F(Combat, MeleeShowsItsRollsAndImpactsOverADefenderInView) {
    Target* a = creature("goblin", 1);
    Target* d = creature("rat", 2);
    a->secondaryTotal[kStatCrit] = 100;
    a->damage[kSlashing] = 2;
    a->damage[kAcidic] = 3;
    scriptGameRand({r(0), r(99), r(99), r(99), 0, 0});
    resolveMeleeAttack(a, d);
    EXPECT_TRUE(shows(g_iconCrit));
    EXPECT_TRUE(shows(g_impactAnimations[kSlashing]));
    EXPECT_TRUE(shows(g_impactAnimations[kAcidic]));
    EXPECT_FALSE(shows(g_impactAnimations[kCrushing]));
    // The pop-up rises over the middle of the defender's sprite (none here: width 0).
    const auto& crit = g_eyeCandy.front();
    // Half of the 16-pixel icon is taken from the middle of the defender: 200 + 0 - 8 = 192.
    EXPECT_EQ(crit->x, 200 - 8);
    EXPECT_EQ(crit->y, 200);
    EXPECT_EQ(crit->rises, 1);

    clearEyeCandy();
    level->squareAt(2, 0)->shown = 0;
    scriptGameRand({r(0), r(99), r(99), r(99)});
    resolveMeleeAttack(a, d);
    EXPECT_TRUE(g_eyeCandy.empty()) << "nothing shows over a defender out of view";
    // Being out of view changes only what is shown. The second blow still lands and is recorded
    // after the first.
    EXPECT_EQ(d->blows.size(), 2u);
}

// A custom name stands without an article in both the message and the cause. An empty name becomes
// "Something" or "something" in the message, by its place in the sentence, while the cause keeps
// the bare "by a " with its trailing blank.
TEST_F(Combat, MessagesAndCausesNameTheCreatures) {
    struct Case {
        const char* attacker;
        int attackerCustom;
        const char* defender;
        int defenderCustom;
        std::string message;
        std::string cause;
    } cases[] = {
        {"goblin", 0, "rat", 0, "The goblin crushes the rat! (3 crushing)", "by a goblin"},
        {"Gorm", 1, "rat", 0, "Gorm crushes the rat! (3 crushing)", "by Gorm"},
        {"", 0, "rat", 0, "Something crushes the rat! (3 crushing)", "by a "},
        {"goblin", 0, "Fenric", 1, "The goblin crushes Fenric! (3 crushing)", "by a goblin"},
        {"goblin", 0, "", 0, "The goblin crushes something! (3 crushing)", "by a goblin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Target* a = creature(c.attacker, 1);
        Target* d = creature(c.defender, 2);
        a->hasCustomName = c.attackerCustom;
        d->hasCustomName = c.defenderCustom;
        a->secondaryTotal[kStatMeleePower] = 3;
        scriptGameRand({r(99), r(99), r(99), r(99)});
        resolveMeleeAttack(a, d);
        EXPECT_EQ(lastMessage(), c.message);
        ASSERT_EQ(d->blows.size(), 1u);
        EXPECT_EQ(d->blows[0].cause, c.cause);
    }
}

// With the hero on either side the verb and pronoun change ("You crush", "crushes you"), and as an
// attacker he is "the player" in the cause. The other creature keeps its usual naming, with or
// without an article.
TEST_F(Combat, TheHeroStrikesAndIsStruckInTheSecondPerson) {
    Player* player = hero(3);
    Target* rat = creature("rat", 2);
    Target* gorm = creature("Gorm", 1);
    gorm->hasCustomName = 1;
    player->secondaryTotal[kStatMeleePower] = 4;
    // The hero's toxic point is put in the damage of his first weapon slot, not in the general
    // damage array that the other creatures use, and his melee blow picks it up from there.
    player->weaponSlot1Damage[kToxic] = 1;
    rat->secondaryTotal[kStatMeleePower] = 2;

    scriptGameRand({r(99), r(99), r(99), r(99)});
    resolveMeleeAttack(player, rat);
    EXPECT_EQ(lastMessage(), "You crush the rat! (4 crushing, 1 toxic)");
    ASSERT_EQ(rat->blows.size(), 1u);
    EXPECT_EQ(rat->blows[0].cause, "by the player");
    scriptGameRand({r(99), r(99), r(99), r(99)});
    resolveMeleeAttack(player, gorm);
    EXPECT_EQ(lastMessage(), "You crush Gorm! (4 crushing, 1 toxic)");

    scriptGameRand({r(99), r(99), r(99), r(99), 0, 0});
    resolveMeleeAttack(rat, player);
    EXPECT_EQ(lastMessage(), "The rat crushes you! (2 crushing)");
    player->secondaryTotal[kStatDodge] = 100;
    // A dodge ends the blow, so only the crit and dodge rolls are needed.
    scriptGameRand({r(99), r(0)});
    resolveMeleeAttack(rat, player);
    EXPECT_EQ(lastMessage(), "You dodge out of the way!");
    scriptGameRand({r(99), r(0)});
    // A dodging creature is called "the monster" whatever its name, unlike in the messages for a
    // blow that lands.
    rat->secondaryTotal[kStatDodge] = 100;
    resolveMeleeAttack(player, rat);
    EXPECT_EQ(lastMessage(), "The monster dodges out of the way!");
}

// The sword's damage is read through the slot pointer at the moment of the blow. Slashing is 7 + 4
// power = 11, and the toxic 2 brings the total to 13.
TEST_F(Combat, TheHerosBlowCarriesTheDamageOfTheSwordInHisHand) {
    Player* player = hero(3);
    Target* rat = creature("rat", 2);
    player->secondaryTotal[kStatMeleePower] = 4;
    ItemDef swordDef;
    swordDef.type = kItemWeapon;
    swordDef.weaponClass = kWeaponSword;
    swordDef.damage[kSlashing] = 7;
    swordDef.damage[kToxic] = 2;
    Weapon sword(&swordDef);
    player->weaponInSlot1 = &sword;
    scriptGameRand({r(99), r(99), r(99), r(99)});
    resolveMeleeAttack(player, rat);
    // The sword is a local that dies before TearDown deletes the hero, so the slot must be emptied
    // first. Doing it ahead of the checks means that a failed assertion cannot skip it.
    player->weaponInSlot1 = nullptr;
    // The power joins the type the sword already deals.
    EXPECT_NE(lastMessage().find("(11 slashing, 2 toxic)"), std::string::npos) << lastMessage();
    ASSERT_EQ(rat->blows.size(), 1u);
    EXPECT_EQ(rat->blows[0].amount, 13);
}

// Nine draws in all: the goblin's blow stops after three, at the counter, with no block roll; the
// rat's answer takes its own four and two more to place the number. The answer uses the rat's
// power of 4, and nothing of the goblin's 9 reaches anyone.
TEST_F(Combat, ACounterGivesTheDefenderAFreshBlowAndTheAttackerNone) {
    Target* a = creature("goblin", 1);
    Target* d = creature("rat", 2);
    d->secondaryTotal[kStatCounter] = 100;
    d->secondaryTotal[kStatMeleePower] = 4;
    a->secondaryTotal[kStatMeleePower] = 9;
    // The goblin's blow: no crit, no dodge, countered. The rat's: its own rolls.
    scriptGameRand({r(99), r(99), r(0), r(99), r(99), r(0), r(99), 0, 0});
    resolveMeleeAttack(a, d);
    EXPECT_EQ(scriptedGameRandLeft(), 0u);
    EXPECT_TRUE(d->blows.empty());
    ASSERT_EQ(a->blows.size(), 1u);
    EXPECT_EQ(a->blows[0].amount, 4);
    EXPECT_EQ(a->blows[0].cause, "by a rat");
    EXPECT_TRUE(shows(g_iconCounter));
}

// No draws are scripted: chances of 100 and 0 come out the same whatever is rolled. If the
// counter-blow could be countered in turn, these two would answer each other without end.
TEST_F(Combat, CounterBlowsEndFaultTwoCreaturesThatAlwaysCounter) {
    Target* a = creature("goblin", 1);
    Target* d = creature("rat", 2);
    a->secondaryTotal[kStatCounter] = d->secondaryTotal[kStatCounter] = 100;
    a->secondaryTotal[kStatMeleePower] = d->secondaryTotal[kStatMeleePower] = 1;
    resolveMeleeAttack(a, d);
    EXPECT_TRUE(d->blows.empty());
    EXPECT_EQ(a->blows.size(), 1u) << "the counter-blow cannot itself be countered";
}

// The sound is chosen from the damage the attacker carries, and each row listens just for the
// effects it names. A count of 0 therefore means that none of those listed was played.
TEST_F(Combat, HitSoundsFollowTheAttackersOwnDamage) {
    struct Case {
        const char* what;
        int type;
        std::vector<const char*> listened;
        int plays;
    } cases[] = {
        {"slashing without blasting plays slashing", kSlashing, {"slashing"}, 1},
        {"blasting plays no physical hit sound", kBlasting, {"crushing", "slashing", "blasting"}, 0},
        {"an elemental type plays its own", kToxic, {"toxic"}, 1},
        {"hyperborean has no hit sound", kHyperborean, {"hyperborean"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Target* a = creature("goblin", 1);
        Target* d = creature("rat", 2);
        a->damage[c.type] = 2;
        // Slashing is added so that the row shows blasting silencing a physical sound which would
        // play by itself, as in the first row.
        if (c.type == kBlasting) a->damage[kSlashing] = 2;
        scriptGameRand({r(99), r(99), r(99), r(99)});
        EXPECT_EQ(playsOf(c.listened, [&] { resolveMeleeAttack(a, d); }), c.plays);
    }
}

// The defender counters at a chance of 100, so who ends up with the blow tells whether a counter
// was possible: the rat for the shot and the throw, the goblin for the effect attack.
TEST_F(Combat, ShotsAndThrowsAreNeverCounteredButEffectAttacksAre) {
    const int nothing[kDamageTypeCount] = {};
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        Target* a = creature("goblin", 1);
        Target* d = creature("rat", 2);
        a->damage[kCrushing] = 2;
        a->secondaryTotal[kStatMeleePower] = 2;
        d->secondaryTotal[kStatCounter] = 100;
        d->secondaryTotal[kStatMeleePower] = 3;
        if (kind == 0) resolveRangedAttack(a, d, nullptr);
        if (kind == 1) resolveThrownAttack(a, d);
        // The effect attack takes its damage from the array passed in, here all zeros, so the
        // goblin's own crushing 2 plays no part in it.
        if (kind == 2) resolveEffectAttack(a, d, nothing);
        EXPECT_EQ(d->blows.size(), kind == 2 ? 0u : 1u);
        EXPECT_EQ(a->blows.size(), kind == 2 ? 1u : 0u);
    }
}

// The parts are summed first and armour is taken once: 3 + 3 + 2 - 5 = 3. The message still lists
// the parts as they were before armour. The crit succeeds, yet the damage stays undoubled.
TEST_F(Combat, AMonstersShotTakesArmourOnceFromItsSumAndIsNotDoubled) {
    Target* a = creature("goblin", 1);
    Target* d = creature("rat", 2);
    a->secondaryTotal[kStatCrit] = 100;
    a->damage[kCrushing] = a->damage[kSlashing] = 3;
    a->damage[kToxic] = 2;
    d->secondaryTotal[kStatArmourAbsorption] = 5;
    // Three rolls where melee has four, since a shot has no counter roll, then the two draws that
    // place the number.
    scriptGameRand({r(0), r(99), r(99), 0, 0});
    resolveRangedAttack(a, d, nullptr);
    EXPECT_EQ(scriptedGameRandLeft(), 0u);
    ASSERT_EQ(d->blows.size(), 1u);
    EXPECT_EQ(d->blows[0].amount, 3);
    EXPECT_EQ(lastMessage(), "The goblin shoots the rat! (3 crushing, 3 slashing, 2 toxic)");
    // Crushing is not strictly the largest: the impact is blasting's when it is at least
    // slashing's, else slashing's.
    EXPECT_TRUE(shows(g_impactAnimations[kSlashing]));
}

// Power 6 and crushing 1 less the armour of 4 come to 3. The cause puts an article before a custom
// name here, where a melee blow or an effect attack by the same creature says "by Gorm".
TEST_F(Combat, AThrowByAMonsterTakesArmourFromItsPowerAndNamesItWithAnArticle) {
    Target* a = creature("Gorm", 1);
    a->hasCustomName = 1;
    a->secondaryTotal[kStatMeleePower] = 6;
    a->damage[kCrushing] = 1;
    Target* d = creature("rat", 2);
    d->secondaryTotal[kStatArmourAbsorption] = 4;
    resolveThrownAttack(a, d);
    ASSERT_EQ(d->blows.size(), 1u);
    EXPECT_EQ(d->blows[0].amount, 3);
    EXPECT_EQ(d->blows[0].cause, "by a Gorm");
}

TEST_F(Combat, AnEffectAttackDealsTheMeleePowerEvenWithNoDamageOfItsOwn) {
    Target* a = creature("Gorm", 1);
    a->hasCustomName = 1;
    a->secondaryTotal[kStatMeleePower] = 6;
    a->secondaryTotal[kStatCrit] = 100;
    Target* d = creature("rat", 2);
    int damage[kDamageTypeCount] = {};
    // The array is all zeros, so the whole blow is the power of 6, doubled to 12 by the certain
    // crit.
    resolveEffectAttack(a, d, damage);
    ASSERT_EQ(d->blows.size(), 1u);
    EXPECT_EQ(d->blows[0].amount, 12) << "a crit doubles the melee power";
    EXPECT_EQ(d->blows[0].cause, "by Gorm");

    damage[kToxic] = 3;
    d->resistance[kToxic] = 1;
    a->secondaryTotal[kStatCrit] = 0;
    resolveEffectAttack(a, d, damage);
    ASSERT_EQ(d->blows.size(), 2u);
    // With the crit chance back at 0 the power counts once, and toxic 3 loses 1 to the resistance:
    // 6 + 2 = 8.
    EXPECT_EQ(d->blows[1].amount, 6 + 2) << "elemental damage is never doubled";
}

// The same hidden square is used for both attacks, and both still deal their blow. Only the shot
// puts its crit icon on the screen.
TEST_F(Combat, ShotsShowTheirPopUpsOutOfViewButEffectAttacksDoNot) {
    // The initialiser sets element 0 to 1 and the rest to 0.
    const int crushing[kDamageTypeCount] = {1};
    Target* a = creature("goblin", 1);
    Target* d = creature("rat", 2);
    level->squareAt(2, 0)->shown = 0;
    a->secondaryTotal[kStatCrit] = 100;
    a->damage[kCrushing] = 1;
    resolveRangedAttack(a, d, nullptr);
    EXPECT_TRUE(shows(g_iconCrit));
    // The shot's crit icon would still be found by shows() after the effect attack, so it is
    // removed in between.
    clearEyeCandy();
    resolveEffectAttack(a, d, crushing);
    EXPECT_FALSE(shows(g_iconCrit));
    EXPECT_EQ(d->blows.size(), 2u);
}

// The result is 0 when the spell is resisted and 1 when it gets through, and the resist icon
// appears exactly with 0. Each point of resistance adds two percent, so 50 points resist at any
// roll.
TEST_F(Combat, DeflectionTakesTwoPercentAPointOfMagicResistance) {
    Target* caster = creature("goblin", 1);
    Target* d = creature("rat", 2);
    struct Case {
        int resistance, draw, result;
    } cases[] = {{0, 0, 1}, {0, 32767, 1}, {10, 655 * 10, 0}, {10, 656 * 10, 1}, {50, 32767, 0}, {50, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "resistance " << c.resistance << ", draw " << c.draw);
        clearEyeCandy();
        d->secondaryTotal[kStatMagicResistance] = c.resistance;
        scriptGameRand({c.draw});
        EXPECT_EQ(rollDeflect(caster, d), c.result);
        EXPECT_EQ(shows(g_iconResist), c.result == 0);
    }
}

// A spell's damage is the flat amount of each type plus a factor times the caster's magic power,
// less armour or resistance.
TEST_F(Combat, SpellDamageByFlatAmountsAndFactorsOfMagicPower) {
    struct Case {
        const char* what;
        bool heroCasts;
        std::function<void(Hittable* caster, Target* d, int flat[16], float factors[16])> setup;
        // The first two rolls are for haywire and magic resistance. The rest place the floating
        // numbers, two draws each: one number for physical damage alone, two when elemental damage
        // is dealt.
        std::vector<int> rolls;
        int amount;
    } cases[] = {
        {"armour takes from a monster's physical spell", false,
         [](Hittable*, Target* d, int flat[16], float*) {
             // 10 less the armour of 4 is 6. The next row has the same numbers with the hero
             // casting and keeps the full 10.
             flat[kCrushing] = 10;
             d->secondaryTotal[kStatArmourAbsorption] = 4;
         },
         {r(99), r(99), 0, 0}, 6},
        {"but not from the hero's", true,
         [](Hittable*, Target* d, int flat[16], float*) {
             flat[kCrushing] = 10;
             d->secondaryTotal[kStatArmourAbsorption] = 4;
         },
         {r(99), r(99), 0, 0}, 10},
        {"a factor of the magic power, less the resistance", false,
         [](Hittable* caster, Target* d, int*, float factors[16]) {
             // 0.5 * 9 is 4.5, and less the resistance of 2 the spell deals 2; the fraction is
             // dropped.
             factors[kConflagratory] = 0.5f;
             caster->secondaryTotal[kStatMagicPower] = 9;
             d->resistance[kConflagratory] = 2;
         },
         {r(99), r(99), 0, 0, 0, 0}, 2},
        {"resisted, 10 physical and 7 elemental deal 2 and 3", false,
         [](Hittable*, Target* d, int flat[16], float*) {
             // The second roll, 0, is resisted. Physical damage is quartered and elemental halved,
             // both rounded down: 10 gives 2 and 7 gives 3, so 5 in all.
             flat[kSlashing] = 10;
             flat[kToxic] = 7;
             d->secondaryTotal[kStatMagicResistance] = 100;
         },
         {r(99), r(0), 0, 0, 0, 0}, 5},
        {"haywire 100 gets through any magic resistance", false,
         [](Hittable* caster, Target* d, int flat[16], float*) {
             // The same resistance and rolls as in the row above, where the spell was resisted.
             // With haywire at 100 the slashing arrives whole.
             flat[kSlashing] = 10;
             caster->secondaryTotal[kStatHaywire] = 100;
             d->secondaryTotal[kStatMagicResistance] = 100;
         },
         {r(99), r(0), 0, 0}, 10},
    };
    // He is made once, before the loop, because g_player holds a single hero and a second one
    // would overwrite the pointer TearDown deletes.
    Player* player = hero(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hittable* caster = c.heroCasts ? static_cast<Hittable*>(player) : creature("imp", 1);
        Target* d = creature("rat", 2);
        int flat[kDamageTypeCount] = {};
        float factors[kDamageTypeCount] = {};
        c.setup(caster, d, flat, factors);
        scriptGameRand(c.rolls);
        // Without a cause text the caster is named in the cause. The article is "a" even before a
        // vowel, which is why "by a imp" is expected.
        resolveSpellDamage(caster, d, flat, factors, 0, 1, nullptr);
        EXPECT_EQ(scriptedGameRandLeft(), 0u);
        ASSERT_EQ(d->blows.size(), 1u);
        EXPECT_EQ(d->blows[0].amount, c.amount);
        EXPECT_EQ(d->blows[0].cause, c.heroCasts ? "by the player" : "by a imp");
    }
}

TEST_F(Combat, SpellDamageMessagesPopUpsAndCauses) {
    Target* caster = creature("imp", 1);
    Target* d = creature("rat", 2);
    int flat[kDamageTypeCount] = {};
    float factors[kDamageTypeCount] = {};
    // Nothing gets through: a message, no blow.
    scriptGameRand({r(99), r(99)});
    resolveSpellDamage(caster, d, flat, factors, 0, 1, nullptr);
    EXPECT_EQ(lastMessage(), "The spell does no damage!");
    EXPECT_TRUE(d->blows.empty());

    // Haywire shows only when allowed; a cause text given is used as it stands.
    caster->secondaryTotal[kStatHaywire] = 100;
    flat[kToxic] = 3;
    scriptGameRand({r(0), r(99)});
    // The 0 before the cause text turns the haywire icon off. The first roll still triggers
    // haywire, so only the picture is missing, and the next cast with 1 shows it.
    resolveSpellDamage(caster, d, flat, factors, 0, 0, "from a spell mine");
    EXPECT_FALSE(shows(g_iconHaywire));
    ASSERT_EQ(d->blows.size(), 1u);
    EXPECT_EQ(d->blows[0].cause, "from a spell mine");
    scriptGameRand({r(0), r(99)});
    resolveSpellDamage(caster, d, flat, factors, 0, 1, nullptr);
    EXPECT_TRUE(shows(g_iconHaywire));
}

namespace {

// The colour of the names that float up over creatures.
constexpr Uint32 kNamePink = 0xffd2d7;

// The colour of a floating number's sprite: that of its most opaque pixel.
Uint32 inkColour(const Sprite* sprite) {
    SDL_Surface* surface = sprite->frames[0];
    Uint32 best = 0;
    Uint8 bestAlpha = 0;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            // The pitch is in bytes and the pixels are four bytes wide, so it is divided by 4 to
            // step a whole row. Using the width instead would go wrong on rows with padding.
            Uint32 pixel = static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
            Uint8 r, g, b, a;
            SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
            // Smoothed glyph edges are partly transparent, so the strongest alpha picks the ink
            // itself. Only a greater alpha replaces the best so far; a sprite with no visible
            // pixel gives 0, the same value as black.
            if (a > bestAlpha) {
                bestAlpha = a;
                best = (r << 16) | (g << 8) | b;
            }
        }
    }
    SDL_UnlockSurface(surface);
    return best;
}

}  // namespace

// Needs a real font, since the numbers are rendered as text into sprites that the eye candy owns.
// The defender gets a 64 by 96 body, so that its width enters into the number's place.
TEST_F(Combat, FloatingNumbersRiseInTheirColourOverABlackShadow) {
    ASSERT_EQ(TTF_Init(), 0);
    g_fontMedium = TTF_OpenFont((testsupport::builtDataFolder() + "/fonts/Austin.ttf").c_str(), 18);
    ASSERT_NE(g_fontMedium, nullptr);
    Target* a = creature("imp", 1);
    Target* d = creature("rat", 2);
    auto body = testsupport::makeSolidSprite({100}, false, 64, 96);
    d->bob.sprite = body.get();

    // A melee total: white, placed by two draws of 0..3 each.
    a->secondaryTotal[kStatMeleePower] = 7;
    // A quarter of the 15-bit range is 8192, so the last two draws stand for 1 and 3.
    scriptGameRand({r(99), r(99), r(99), r(99), 8192 * 1, 8192 * 3});
    resolveMeleeAttack(a, d);
    ASSERT_GE(g_eyeCandy.size(), 2u);
    // Other pictures, such as the impact, may come earlier in the list, so the number is found
    // from the end. Its shadow is added just before it and therefore lies beneath.
    auto number = std::prev(g_eyeCandy.end());
    auto shadow = std::prev(number);
    // With the body 64 wide the number stands at x = 200 + 24 = 224 and y = 208, and the shadow
    // one pixel further right and down.
    EXPECT_EQ((*number)->x, 200 + 64 * 3 / 8);
    EXPECT_EQ((*number)->y, 200 + 32 - 24);
    EXPECT_EQ((*shadow)->x, (*number)->x + 1);
    EXPECT_EQ((*shadow)->y, (*number)->y + 1);
    EXPECT_EQ((*number)->ownsSprite, 1);
    EXPECT_EQ((*number)->rises, 1);
    EXPECT_EQ(inkColour((*number)->sprite), 0xffffffu);
    EXPECT_EQ(inkColour((*shadow)->sprite), 0x000000u);

    // A purely elemental spell still shows its physical part, 0, in the crushing colour.
    clearEyeCandy();
    int flat[kDamageTypeCount] = {};
    float factors[kDamageTypeCount] = {};
    flat[kToxic] = 4;
    resolveSpellDamage(a, d, flat, factors, 0, 1, nullptr);
    // The physical number is the last one added, after the toxic one, so the end of the list holds
    // the "0".
    number = std::prev(g_eyeCandy.end());
    EXPECT_EQ(inkColour((*number)->sprite), 0xb3807eu);
    EXPECT_EQ((*number)->sprite->width, textWidth("0", g_fontMedium));

    clearEyeCandy();
    // The font is closed while the font library is still running, and the pointer is cleared so
    // that later tests do not find a closed font.
    TTF_CloseFont(g_fontMedium);
    g_fontMedium = nullptr;
    TTF_Quit();
}

// The text is centred on the body: 200 plus half of its width of 64, less half the width of the
// text. One draw is taken, since only the height varies; a draw of 2 gives y = 216.
TEST_F(Combat, ANameFloatsUpCentredOverTheCreatureInPinkOverABlackShadow) {
    ASSERT_EQ(TTF_Init(), 0);
    g_fontMedium = TTF_OpenFont((testsupport::builtDataFolder() + "/fonts/Austin.ttf").c_str(), 18);
    ASSERT_NE(g_fontMedium, nullptr);
    Target* d = creature("rat", 2);
    auto body = testsupport::makeSolidSprite({100}, false, 64, 96);
    d->bob.sprite = body.get();
    scriptGameRand({8192 * 2});
    showFloatingTextOver(d, "Venom Edge");
    EXPECT_EQ(scriptedGameRandLeft(), 0u);
    // Just the shadow and the name are added, shadow first, so the front and the back of the list
    // are these two.
    ASSERT_EQ(g_eyeCandy.size(), 2u);
    const auto& shadow = g_eyeCandy.front();
    const auto& name = g_eyeCandy.back();
    EXPECT_EQ(name->x, 200 + 32 - textWidth("Venom Edge", g_fontMedium) / 2);
    EXPECT_EQ(name->y, 200 + 32 - 16);
    EXPECT_EQ(shadow->x, name->x + 1);
    EXPECT_EQ(shadow->y, name->y + 1);
    EXPECT_EQ(name->rises, 1);
    EXPECT_EQ(inkColour(name->sprite), kNamePink);
    EXPECT_EQ(inkColour(shadow->sprite), 0x000000u);

    clearEyeCandy();
    TTF_CloseFont(g_fontMedium);
    g_fontMedium = nullptr;
    TTF_Quit();
}

namespace {

// Spells the hero's buffs and abilities fire, markers whose casts leave their marks on the level;
// abilities of the test's own; the game's font, so that names float up.
class OnHitSpells : public Combat {
protected:
    void SetUp() override {
        // The base fixture runs first, because it clears old eye candy and makes the level on
        // which the cast marks are left.
        Combat::SetUp();
        ASSERT_EQ(TTF_Init(), 0);
        g_fontMedium = TTF_OpenFont((testsupport::builtDataFolder() + "/fonts/Austin.ttf").c_str(), 18);
        ASSERT_NE(g_fontMedium, nullptr);
        strikeSpell = testsupport::addMarkerSpell("Venom Edge");
        struckSpell = testsupport::addMarkerSpell("Thorn Hide");
    }
    void TearDown() override {
        g_abilityDefs.clear();
        freeSpellDB();
        // The floating names go before the font library is shut down, and the base TearDown comes
        // last, when the abilities and spells are already gone.
        clearEyeCandy();
        if (g_fontMedium) TTF_CloseFont(g_fontMedium);
        g_fontMedium = nullptr;
        TTF_Quit();
        Combat::TearDown();
    }
    // Marks stay on the level and add up over a test, so a test with several attacks compares
    // against the count it had before.
    std::vector<testsupport::CastMark> casts() const { return testsupport::castMarks(*level); }
    // The names floating up: the texts in pink.
    static int floatingNames() {
        // A name's shadow is black and does not match, so each name is counted once.
        return static_cast<int>(std::count_if(g_eyeCandy.begin(), g_eyeCandy.end(),
                                              [](const auto& c) { return inkColour(c->sprite) == kNamePink; }));
    }
    // The list holds pointers, so a returned reference stays valid while further abilities are
    // added. It ends when TearDown clears the list.
    AbilityDef& ability(int skill, int level) {
        g_abilityDefs.push_back(std::make_unique<AbilityDef>());
        g_abilityDefs.back()->skill = skill;
        g_abilityDefs.back()->level = level;
        return *g_abilityDefs.back();
    }
    // hero() has to be called first, since the buff goes straight onto g_player's list.
    Buff* buff() {
        Buff* b = new Buff("charm", "");
        g_player->buffs.push_back(b);
        return b;
    }
    SpellDef* strikeSpell = nullptr;
    SpellDef* struckSpell = nullptr;
};

}  // namespace

// The hero has neither power nor weapon damage, so his blow does nothing, and his buff's spell is
// still cast on the rat's square with its sound played once. What matters is that the blow
// connects, not that it hurts.
TEST_F(OnHitSpells, TheHerosBlowFiresHisSpellsAtTheDefenderEvenWithoutEffect) {
    Player* player = hero(3);
    Target* rat = creature("rat", 2);
    Buff* charm = buff();
    charm->targetHitEffect = strikeSpell;
    charm->targetHitEffectPercentage = 100;
    strikeSpell->sfx = "hiss";
    int plays = playsOf({"hiss"}, [&] {
        scriptGameRand({r(99), r(99), r(99), r(99)});
        resolveMeleeAttack(player, rat);
    });
    EXPECT_EQ(lastMessage(), "Your weapon has no effect!");
    EXPECT_EQ(plays, 1);
    ASSERT_EQ(casts().size(), 1u);
    EXPECT_EQ(casts()[0].spell, strikeSpell);
    EXPECT_EQ(casts()[0].caster, player);
    EXPECT_EQ(std::make_pair(casts()[0].x, casts()[0].y), std::make_pair(2, 0));

    // Dodged, nothing fires.
    rat->secondaryTotal[kStatDodge] = 100;
    scriptGameRand({r(99), r(0)});
    resolveMeleeAttack(player, rat);
    EXPECT_EQ(casts().size(), 1u);
}

// An ability fires when its weapon condition holds, the hero's skill is above its level, and the
// roll is below its percentage. The three abilities cover these conditions one by one.
TEST_F(OnHitSpells, ChancesAndWeaponConditionsDecideWhichAbilitiesFire) {
    Player* player = hero(3);
    player->skillLevel[kSkillSwords] = 2;
    player->skillLevel[kSkillUnarmedCombat] = 1;
    // A sword's ability fires only with a sword in hand, a bare hand's only with both hands
    // empty.
    AbilityDef& swordsmanship = ability(kSkillSwords, 1);
    swordsmanship.targetHitEffect = strikeSpell;
    swordsmanship.targetHitEffectPercentage = 100;
    AbilityDef& barehanded = ability(kSkillUnarmedCombat, 0);
    barehanded.targetHitEffect = struckSpell;
    barehanded.targetHitEffectPercentage = 50;
    AbilityDef& notYet = ability(kSkillUnarmedCombat, 1);  // the hero's level must pass it
    notYet.targetHitEffect = strikeSpell;
    notYet.targetHitEffectPercentage = 100;
    player->skillLevel[kSkillSwords] = 2;
    ItemDef swordDef;
    swordDef.type = kItemWeapon;
    swordDef.weaponClass = kWeaponSword;
    Weapon sword(&swordDef);

    struct Case {
        bool holdsItem;
        // The fifth roll goes to the ability whose weapon condition holds. 49 is below the bare
        // hand's 50 and fires, 50 is not. With the sword held, a roll of 0 would pass for the bare
        // hand too, so only the weapon condition keeps it from firing.
        int chanceRoll;
        std::vector<const SpellDef*> cast;
    } cases[] = {
        {false, 49, {struckSpell}},
        {false, 50, {}},
        {true, 0, {strikeSpell}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item in hand " << c.holdsItem << ", roll " << c.chanceRoll);
        clearEyeCandy();
        player->weaponInSlot1 = c.holdsItem ? &sword : nullptr;
        Target* rat = creature("rat", 2);
        // Marks from earlier rows are still on the level, so only those added from this index on
        // belong to this row.
        const size_t before = casts().size();
        scriptGameRand({r(99), r(99), r(99), r(99), r(c.chanceRoll)});
        resolveMeleeAttack(player, rat);
        std::vector<const SpellDef*> cast;
        for (size_t i = before; i < casts().size(); ++i) cast.push_back(casts()[i].spell);
        EXPECT_EQ(cast, c.cast);
        EXPECT_EQ(floatingNames(), static_cast<int>(c.cast.size())) << "each ability's spell names itself over the defender";
    }
    // The sword ends with the test while the hero lives on until TearDown, so his slot is emptied.
    player->weaponInSlot1 = nullptr;
}

// The rat's blow of 1 lands and both spells are cast back at its square, (2, 0), with the hero as
// the caster. The buff's spell comes before the ability's, and neither floats its name.
TEST_F(OnHitSpells, TheHeroStruckFiresHisSpellsAtTheAttacker) {
    Player* player = hero(3);
    Target* rat = creature("rat", 2);
    rat->secondaryTotal[kStatMeleePower] = 1;
    buff()->playerHitEffect = struckSpell;
    AbilityDef& thorns = ability(kSkillShieldBearer, 0);
    thorns.playerHitEffect = strikeSpell;
    thorns.playerHitEffectPercentage = 100;
    player->skillLevel[kSkillShieldBearer] = 1;
    scriptGameRand({r(99), r(99), r(99), r(99), 0, 0});
    resolveMeleeAttack(rat, player);
    ASSERT_EQ(casts().size(), 2u);
    EXPECT_EQ(casts()[0].spell, struckSpell);
    EXPECT_EQ(casts()[1].spell, strikeSpell);
    EXPECT_EQ(std::make_pair(casts()[1].x, casts()[1].y), std::make_pair(2, 0));
    EXPECT_EQ(casts()[1].caster, player);
    EXPECT_EQ(floatingNames(), 0);
}

// A throw adds the damage of the abilities whose level the hero's skill has passed, but only for
// that throw. His damage array is compared before and after, since a bonus left in it would grow
// with each throw.
TEST_F(OnHitSpells, AThrowCountsThrownWeaponsAbilitiesAndLeavesTheHerosDamageAsItWas) {
    Player* player = hero(3);
    player->skillLevel[kSkillThrownWeapons] = 2;
    player->damage[kToxic] = 1;
    ability(kSkillThrownWeapons, 1).damageBuffs[kSlashing] = 4;
    // The skill of 2 is above level 1 but not above level 2, so the 100 is left out and the throw
    // deals slashing 4 and toxic 1.
    ability(kSkillThrownWeapons, 2).damageBuffs[kSlashing] = 100;  // not passed yet
    int before[kDamageTypeCount];
    std::copy(player->damage, player->damage + kDamageTypeCount, before);
    Target* rat = creature("rat", 2);

    scriptGameRand({r(99), r(99), r(99), 0, 0, 0, 0});
    resolveThrownAttack(player, rat);
    ASSERT_EQ(rat->blows.size(), 1u);
    EXPECT_EQ(rat->blows[0].amount, 4 + 1);
    EXPECT_TRUE(std::equal(before, before + kDamageTypeCount, player->damage));

    // No effect at all: every path gives the damage back.
    rat->resistance[kToxic] = 5;
    rat->secondaryTotal[kStatBlock] = 100;
    player->damage[kToxic] = 0;
    // At level 0 this ability counts as well, and its -4 cancels the other one's 4. With the toxic
    // point set to 0, nothing is left to deal.
    ability(kSkillThrownWeapons, 0).damageBuffs[kSlashing] = -4;
    // The copy is taken again because the toxic value was changed by hand since the first one.
    std::copy(player->damage, player->damage + kDamageTypeCount, before);
    resolveThrownAttack(player, rat);
    EXPECT_EQ(lastMessage(), "Your weapon has no effect!");
    EXPECT_TRUE(std::equal(before, before + kDamageTypeCount, player->damage));
}

namespace {

// The Blood Mage's tuning values, his two spells and the game's pictures.
class BloodMagic : public Combat {
protected:
    void SetUp() override {
        Combat::SetUp();
        // The tweak names count from 0 and the skill from 1: skill levels 1, 2 and 3 restore 2, 4
        // and 6 mana.
        const std::string xml =
            "<t><tweak name=\"blood magic inc level 0\" ival=\"2\"/><tweak name=\"blood magic inc level 1\" ival=\"4\"/>"
            "<tweak name=\"blood magic inc level 2\" ival=\"6\"/></t>";
        ASSERT_TRUE(parseTweakDB("test", xml.data(), xml.size()));
        // The drain's spells are expected under these exact names. Marker spells stand in for
        // them, so that a cast shows up as a mark on the level.
        for (const char* name : {"Stolen Spirit", "Stolen Soul"}) testsupport::addMarkerSpell(name);
    }
    void TearDown() override {
        freeSpellDB();
        clearTweakDB();
        Combat::TearDown();
    }
    Player* bloodMage(int level) {
        Player* player = hero(3);
        player->skillLevel[kSkillBloodMage] = level;
        // The maximum mana is fixed at 20, the limit the refill is checked against. Each test then
        // sets the current mana itself.
        player->secondaryTotal[kStatMana] = 20;
        return player;
    }
    // The drain's animation is read from the game's data.
    testsupport::MountedGameData data;
};

}  // namespace

// The animation appears even when there is no mana to gain. It is tied to the victim's own picture
// rather than to a fixed place, and it does not rise as the pop-ups do.
TEST_F(BloodMagic, LevelOneAtFullManaShowsTheDrainAndChangesNothingElse) {
    Player* player = bloodMage(1);
    Target* victim = creature("rat", 2);
    player->mp = 20;
    bloodMagicDrain(player, victim);
    EXPECT_EQ(player->mp, 20);
    ASSERT_EQ(g_eyeCandy.size(), 1u);
    EXPECT_EQ(g_eyeCandy.front()->target, &victim->bob);
    EXPECT_EQ(g_eyeCandy.front()->rises, 0);
    EXPECT_TRUE(testsupport::castMarks(*level).empty());

    // 19 + 2 would be 21 and is held at 20, while 10 + 2 has room and gives the full 12.
    player->mp = 19;
    bloodMagicDrain(player, victim);
    EXPECT_EQ(player->mp, 20) << "never past the maximum";
    player->mp = 10;
    bloodMagicDrain(player, victim);
    EXPECT_EQ(player->mp, 12);
}

// The gain goes from 0 to 4, and the spell lands on the hero's square, (3, 1), not on the
// victim's. No splats are queued at this level.
TEST_F(BloodMagic, LevelTwoCastsStolenSpiritOnTheHero) {
    Player* player = bloodMage(2);
    player->mp = 0;
    bloodMagicDrain(player, creature("rat", 2));
    EXPECT_EQ(player->mp, 4);
    const auto casts = testsupport::castMarks(*level);
    ASSERT_EQ(casts.size(), 1u);
    EXPECT_EQ(casts[0].spell->name, "Stolen Spirit");
    EXPECT_EQ(std::make_pair(casts[0].x, casts[0].y), std::make_pair(3, 1));
    EXPECT_EQ(casts[0].caster, player);
    EXPECT_TRUE(g_pendingMoves.empty());
}

// The gain is 6, and only Stolen Soul is cast; it takes the place of the level two spell instead
// of joining it.
TEST_F(BloodMagic, LevelThreeCastsStolenSoulOnTheHero) {
    Player* player = bloodMage(3);
    player->mp = 0;
    bloodMagicDrain(player, creature("rat", 2));
    EXPECT_EQ(player->mp, 6);
    const auto casts = testsupport::castMarks(*level);
    ASSERT_EQ(casts.size(), 1u);
    EXPECT_EQ(casts[0].spell->name, "Stolen Soul");
    EXPECT_EQ(std::make_pair(casts[0].x, casts[0].y), std::make_pair(3, 1));
    // 5 to 10 splats of blood are queued onto free floor up and left of him.
    EXPECT_GE(g_pendingMoves.size(), 1u);
    // Queued moves hold the object and its destination, so the splats are checked before they are
    // put on the level. Up and left of the hero means that neither coordinate is greater than his.
    for (const PendingMove& move : g_pendingMoves) {
        EXPECT_EQ(move.object->getTypeId(), getSerializableRegistry()->findTypeId("Splat"));
        EXPECT_LE(move.x, player->x);
        EXPECT_LE(move.y, player->y);
    }
}
