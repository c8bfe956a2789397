/*
 * Puts gear on and takes it off a hero and checks that his numbers, hands, pack and belt agree
 * afterwards. Most tests follow one path: inPack, then use, which picks a slot and moves the item
 * there, then unequipSlot, which gives the item back to the test to delete. Snapshots with
 * HeroArrays show whether a bonus was left behind or counted twice. The same piece is held in two
 * places, its equipment slot and a typed pointer such as weaponInSlot1, and both have to change
 * together.
 */
#include "things/equipment_fixture.h"

#include <gtest/gtest.h>

namespace {

struct Equipment : EquipmentFixture {};

// A buff that raises one skill, as a potion or spell gives it.
Buff* skillBuff(int skill, int amount) {
    // Belongs to the caller until applyBuff puts it on a hero; takeBuffOff then removes and
    // deletes it.
    Buff* buff = new Buff("Keen Mind", "");
    buff->skill[skill] = amount;
    buff->turnsLeft = 5;
    return buff;
}

// removeBuff takes back the bonuses but leaves the pointer in the list, so it is erased here
// before the delete. The buff must be on the hero, since erasing the end of the list is not
// allowed.
void takeBuffOff(Player* hero, Buff* buff) {
    hero->removeBuff(buff);
    hero->buffs.erase(std::find(hero->buffs.begin(), hero->buffs.end(), buff));
    delete buff;
}

}  // namespace

TEST_F(Equipment, PuttingOnAndTakingOffReturnsEveryHeroArrayToItsValue) {
    Player* hero = newHero({kSkillSwords, kSkillArchery});
    // The slot is where a single item ends up: with both places free, a shield goes to the second
    // hand and a ring to the second ring slot.
    struct Case {
        const char* name;
        int slot;
    } cases[] = {
        {"Test Cuirass", kEquipTorso}, {"Test Shield", kEquipSecondHand}, {"Test Ring", kEquipSecondRing},
        {"Test Helm", kEquipHead},     {"Test Amulet", kEquipNeck},       {"Test Boots", kEquipFeet},
        {"Test Sword", kEquipFirstHand}, {"Test Crossbow", kEquipLauncher},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HeroArrays before(*hero);
        ItemDef* def = findItemDefByName(c.name);
        // The cast gives both branches a common type, as a Weapon pointer and an Armour pointer do
        // not convert to each other.
        Item* item = def->type == kItemWeapon ? static_cast<Item*>(weapon(c.name)) : armour(c.name);
        inPack(item);
        // use does not place a crossbow, so it is taken out of the pack and put in the launcher
        // slot by hand. For the other items use does both steps.
        if (c.slot == kEquipLauncher) {
            removeItemFromInventory(item);
            ASSERT_TRUE(hero->equipInSlot(item, kEquipLauncher));
        } else {
            item->use();
        }
        ASSERT_EQ(*hero->equipmentSlot(c.slot), item);
        EXPECT_FALSE(inPackGrid(item));
        // The crossbow has no bonuses and Archery no abilities here.
        if (c.slot != kEquipLauncher) {
            EXPECT_FALSE(HeroArrays(*hero) == before) << "wearing it changes nothing";
        }
        EXPECT_EQ(hero->unequipSlot(c.slot), item);
        EXPECT_EQ(*hero->equipmentSlot(c.slot), nullptr);
        EXPECT_TRUE(HeroArrays(*hero) == before);
        delete item;
    }
    // The typed pointers must be cleared along with the slots, or they would point to the items
    // deleted above.
    EXPECT_EQ(hero->weaponInSlot1, nullptr);
    EXPECT_EQ(hero->rangedWeapon, nullptr);
    EXPECT_EQ(hero->armourInSlot0, nullptr);
}

TEST_F(Equipment, ArmourThatFitsNoSlotIsNotPutOn) {
    Player* hero = newHero({kSkillSwords});
    Armour* sleeve = inPack(armour("Test Sleeve"));
    const HeroArrays before(*hero);
    EXPECT_EQ(sleeve->use(), 0);
    EXPECT_TRUE(inPackGrid(sleeve));
    EXPECT_TRUE(HeroArrays(*hero) == before);
    // Nor do throwing weapons and bolts: they live on the belt.
    const std::unique_ptr<Weapon> ball(weapon("Test Ball"));
    const std::unique_ptr<Weapon> bolt(weapon("Test Bolt"));
    EXPECT_EQ(ball->stackable, 1);
    EXPECT_EQ(bolt->stackable, 1);
    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        EXPECT_FALSE(sleeve->canEquipIn(slot)) << slot;
        EXPECT_FALSE(ball->canEquipIn(slot)) << slot;
        EXPECT_FALSE(bolt->canEquipIn(slot)) << slot;
        EXPECT_FALSE(hero->equipInSlot(ball.get(), slot)) << slot;
    }
}

TEST_F(Equipment, ASkillBuffWhileTheWeaponIsHeldLeavesNoDrift) {
    Player* hero = newHero({kSkillSwords});
    // Only learned at Swords 2: a buff raises the level while the sword is held.
    auto later = std::make_unique<AbilityDef>();
    later->skill = kSkillSwords;
    // Out of reach for now: the hero starts with Swords 1, and level 1 asks for 2.
    later->level = 1;
    later->secondaryBuffs[kStatDodge] = 5;
    g_abilityDefs.push_back(std::move(later));
    const HeroArrays before(*hero);
    Weapon* sword = inPack(weapon("Test Sword"));
    sword->use();
    Buff* keen = skillBuff(kSkillSwords, 1);
    // Swords goes from 1 to 2 with the sword already in hand, so the second ability's 5 dodge
    // starts to count in the middle of wearing it.
    hero->applyBuff(keen);
    EXPECT_EQ(hero->skillLevel[kSkillSwords], 2);
    // The sword goes while the buff is still on, so the 5 dodge has to come off with it although
    // it was not there when the sword was taken up. Taking off just what was added at the start
    // would leave dodge 5 too high.
    delete hero->unequipSlot(kEquipFirstHand);
    takeBuffOff(hero, keen);
    EXPECT_TRUE(HeroArrays(*hero) == before);
}

TEST_F(Equipment, ASwordsAbilityCountsOnlyWithASwordInHand) {
    Player* hero = newHero({kSkillSwords});
    // The hero's own block comes from his stats, so it is measured and the bonuses are checked as
    // a difference.
    const int blockBare = hero->secondaryTotal[kStatBlock];
    EXPECT_EQ(hero->weaponSlot1Damage[kSlashing], 0);
    Weapon* sword = inPack(weapon("Test Sword"));
    sword->use();
    // The sword's own +2 and the ability's +4.
    EXPECT_EQ(hero->secondaryTotal[kStatBlock], blockBare + 6);
    // This is the ability's +2 slashing; the 5 slashing of the sword itself is not part of this
    // array.
    EXPECT_EQ(hero->weaponSlot1Damage[kSlashing], 2);
    EXPECT_EQ(hero->resistance[kPiercing], 1);
    delete hero->unequipSlot(kEquipFirstHand);
    EXPECT_EQ(hero->secondaryTotal[kStatBlock], blockBare);
    EXPECT_EQ(hero->weaponSlot1Damage[kSlashing], 0);
    EXPECT_EQ(hero->resistance[kPiercing], 0);
}

TEST_F(Equipment, AnUnskilledWeaponGivesBadWeaponOnceUntilNoHandHoldsOne) {
    // With skill 7 among his skills two held weapons bring no Hands Full; the next test leaves it
    // out and gets that buff.
    Player* hero = newHero({kSkillSwords, 7});
    inPack(weapon("Test Axe"))->use();
    inPack(weapon("Test Axe"))->use();
    EXPECT_EQ(buffsNamed(kBadWeaponBuffName), 1);
    EXPECT_EQ(buffsNamed(kHandsFullBuffName), 0);
    // The next turn's update keeps exactly one.
    hero->updateBuffs();
    EXPECT_EQ(buffsNamed(kBadWeaponBuffName), 1);
    delete hero->unequipSlot(kEquipFirstHand);
    // One axe is still in the second hand, so the penalty stays until that one goes too.
    EXPECT_EQ(buffsNamed(kBadWeaponBuffName), 1);
    delete hero->unequipSlot(kEquipSecondHand);
    EXPECT_EQ(buffsNamed(kBadWeaponBuffName), 0);
}

TEST_F(Equipment, TwoSwordsWithoutDualWieldingGiveHandsFullUntilEitherGoes) {
    for (int dropped : {kEquipFirstHand, kEquipSecondHand}) {
        SCOPED_TRACE(dropped);
        // The hero of the pass before goes first, so the second pass starts again with empty
        // hands.
        delete g_player;
        Player* hero = newHero({kSkillSwords});
        inPack(weapon("Test Sword"))->use();
        inPack(weapon("Test Sword"))->use();
        EXPECT_EQ(buffsNamed(kHandsFullBuffName), 1);
        EXPECT_EQ(buffsNamed(kBadWeaponBuffName), 0);
        delete hero->unequipSlot(dropped);
        EXPECT_EQ(buffsNamed(kHandsFullBuffName), 0);
    }
}

TEST_F(Equipment, AThirdSwordTakesTheFirstHandAndTheOldSwordGoesToThePack) {
    Player* hero = newHero({kSkillSwords, 7});
    Weapon* first = inPack(weapon("Test Sword"));
    first->use();
    inPack(weapon("Test Sword"))->use();
    // Taken with two swords held. The third is of the same kind, so after the swap the numbers
    // must be equal: the first sword's bonuses come off once and the third's go on once.
    const HeroArrays holdingTwo(*hero);
    Weapon* third = inPack(weapon("Test Sword"));
    third->use();
    EXPECT_EQ(hero->weaponInSlot1, third);
    EXPECT_EQ(*hero->equipmentSlot(kEquipFirstHand), third);
    EXPECT_TRUE(inPackGrid(first));
    EXPECT_FALSE(inPackGrid(third));
    EXPECT_TRUE(HeroArrays(*hero) == holdingTwo);
}

TEST_F(Equipment, ACrossbowInTheLauncherSlotGivesNoPenalty) {
    // Swords is his one skill, so the crossbow is a weapon he cannot use well. An axe in the hand
    // would bring the penalty, but the launcher slot is not looked at for it.
    Player* hero = newHero({kSkillSwords});
    Weapon* crossbow = weapon("Test Crossbow");
    EXPECT_FALSE(crossbow->canEquipIn(kEquipFirstHand));
    ASSERT_TRUE(hero->equipInSlot(crossbow, kEquipLauncher));
    EXPECT_EQ(hero->rangedWeapon, crossbow);
    EXPECT_EQ(buffsNamed(kBadWeaponBuffName), 0);
    hero->updateBuffs();
    EXPECT_EQ(buffsNamed(kBadWeaponBuffName), 0);
    // Used from the pack it stays there: it goes into its slot by hand.
    Weapon* another = inPack(weapon("Test Crossbow"));
    EXPECT_EQ(another->use(), 0);
    EXPECT_TRUE(inPackGrid(another));
}

TEST_F(Equipment, ShieldsAndRingsOnlyFillAFreeSlotOfTheirPair) {
    Player* hero = newHero({kSkillSwords});
    for (const char* name : {"Test Shield", "Test Ring"}) {
        SCOPED_TRACE(name);
        Armour* first = inPack(armour(name));
        Armour* second = inPack(armour(name));
        Armour* third = inPack(armour(name));
        EXPECT_EQ(first->use(), 1);
        EXPECT_EQ(second->use(), 1);
        // With both places of the pair taken, the third is refused and not swapped in, unlike a
        // third sword or a second helmet.
        EXPECT_EQ(third->use(), 0);
        EXPECT_TRUE(inPackGrid(third));
    }
    EXPECT_EQ(hero->armourInSlot2, *hero->equipmentSlot(kEquipSecondHand));
    EXPECT_EQ(hero->armourInSlot1, *hero->equipmentSlot(kEquipFirstHand));
    EXPECT_NE(*hero->equipmentSlot(kEquipFirstRing), nullptr);
    EXPECT_NE(*hero->equipmentSlot(kEquipSecondRing), nullptr);
    // A sword finds no free hand and no weapon to swap with.
    Weapon* sword = inPack(weapon("Test Sword"));
    // Both hands hold shields by now, and a sword swaps with a weapon but not with a shield, so it
    // stays in the pack.
    sword->use();
    EXPECT_TRUE(inPackGrid(sword));
    EXPECT_EQ(hero->weaponInSlot1, nullptr);
}

TEST_F(Equipment, AReplacedHelmetReturnsToWhereTheNewOneCameFrom) {
    Player* hero = newHero({kSkillSwords});
    Armour* worn = inPack(armour("Test Helm"));
    worn->use();
    // From the pack: the old helmet goes into the pack.
    Armour* fromPack = inPack(armour("Test Helm"));
    EXPECT_EQ(fromPack->use(), 1);
    EXPECT_EQ(hero->armourInSlot5, fromPack);
    EXPECT_TRUE(inPackGrid(worn));
    // From the belt: the old helmet takes its belt slot.
    Armour* fromBelt = armour("Test Helm");
    // Put on the belt directly and not through the pack, because where the new helmet came from
    // decides where the old one goes.
    hero->belt[4] = fromBelt;
    EXPECT_EQ(fromBelt->use(), 1);
    EXPECT_EQ(hero->armourInSlot5, fromBelt);
    EXPECT_EQ(hero->belt[4], fromPack);
    EXPECT_FALSE(inPackGrid(fromPack));
    // The slot is cleared before the delete, so the belt does not keep a pointer to a freed
    // helmet. The first helmet is still in the pack and goes with it in TearDown.
    hero->belt[4] = nullptr;
    delete fromPack;
}

TEST_F(Equipment, ASwordFromTheBeltSwapsWithTheHeldOneThere) {
    Player* hero = newHero({kSkillSwords, 7});
    Weapon* first = inPack(weapon("Test Sword"));
    first->use();
    // The second sword fills the other hand. With a hand free the belted sword would have no need
    // to swap.
    inPack(weapon("Test Sword"))->use();
    Weapon* belted = weapon("Test Sword");
    hero->belt[0] = belted;
    belted->use();
    EXPECT_EQ(hero->weaponInSlot1, belted);
    EXPECT_EQ(hero->belt[0], first);
    hero->belt[0] = nullptr;
    delete first;
}

TEST_F(Equipment, NumeralsOverIconsFollowTheLevel) {
    newHero({kSkillSwords});
    const std::unique_ptr<Armour> cuirass(armour("Test Cuirass"));
    const std::unique_ptr<Armour> ring(armour("Test Ring"));
    const std::unique_ptr<Weapon> axe(weapon("Test Axe"));
    // Armour shows half its level rounded down, 7 / 2 = 3, and a weapon its full level. Numbers
    // over 10 show the numeral 10, as with the ring's 25 / 2 = 12 and the axe's 12. With the
    // second argument true the exclamation mark comes instead of the number.
    EXPECT_EQ(equipmentNumeralPath(cuirass->getLevel() / 2, false), "ui/numeral_3.spr");
    EXPECT_EQ(equipmentNumeralPath(ring->getLevel() / 2, false), "ui/numeral_10.spr");
    EXPECT_EQ(equipmentNumeralPath(axe->getLevel(), false), "ui/numeral_10.spr");
    EXPECT_EQ(equipmentNumeralPath(12, true), "ui/numeral_exclamation.spr");
}

TEST_F(Equipment, AHeroSavedInHisGearLoadsWithEachBonusOnceAndSavesToTheSameBytes) {
    Player* hero = newHero({kSkillSwords, kSkillArchery});
    for (const char* name : {"Test Cuirass", "Test Ring", "Test Amulet", "Test Boots"}) inPack(armour(name))->use();
    inPack(weapon("Test Sword"))->use();
    // Makes sure the sword is really in hand, as the comparison after loading proves little about
    // a hero who wears nothing.
    ASSERT_NE(hero->weaponInSlot1, nullptr);
    const HeroArrays worn(*hero);
    SaveWriter out;
    writeObject(out, hero);

    // Read back while the hero steps aside (a game has one hero).
    g_player = nullptr;
    SaveReader in(out.bytes());
    auto* loaded = dynamic_cast<Player*>(readObject(in));
    ASSERT_NE(loaded, nullptr) << in.error();
    // Totals read from the save and then raised again by the worn gear would differ here: the
    // cuirass would give its +1 twice.
    EXPECT_TRUE(HeroArrays(*loaded) == worn);
    EXPECT_NE(loaded->equippedIn(kEquipNeck), nullptr);
    SaveWriter again;
    writeObject(again, loaded);
    // The second save also covers what HeroArrays leaves out, such as which items are worn.
    EXPECT_EQ(again.bytes(), out.bytes());
    delete loaded;
    // The first hero is put back so that TearDown finds and deletes him.
    g_player = hero;
}
