/*
 * Builds tokens that stand for an ability and show its spell's name, text and icon, then uses
 * them, deletes them and passes them through a save and a load. The fixture fills the global spell
 * and ability lists, and tokens point into these. A record keeps just the spell's place in the
 * spell list; loading turns that back into the spell and then into the first ability that casts
 * it, so both lists must be filled before a load. Using a token works through the globals for the
 * selected spell and the readied item, which TearDown clears.
 */
#include "things/skill_item.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "creatures/ability_def.h"
#include "creatures/hero_hand.h"
#include "creatures/skill_db.h"
#include "engine/sprite.h"
#include "magic/hero_casting.h"
#include "world/spell_db.h"

namespace {

// Two spells in the list, the second with an icon, and an ability for each; the spell to cast and
// the readied item are put back afterwards.
struct SkillItemTest : testing::Test {
    void SetUp() override {
        first = addSpell("Ember Toss", "A small flame.");
        second = addSpell("Frost Lance", "A spike of ice.");
        icon.fromSurface(SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0, 0, 0, 0));
        second->iconSprite = &icon;
        emberAbility = addAbility("Embers", first);
        // An ability without a spell stands between the two others, so the search for Frost
        // Lance's ability has to pass over it.
        addAbility("Passive", nullptr);
        frostAbility = addAbility("Frost", second);
        // A later ability of the same spell is not the one a loaded token finds.
        addAbility("Frost Again", second);
    }
    void TearDown() override {
        g_selectedSpell = nullptr;
        g_targetingItem = nullptr;
        g_heldItem = nullptr;
        // Abilities point at spells, so they are freed first.
        freeSkillDB();
        // The icon is a member of the fixture and not the spell list's to free, so the pointer is
        // taken out beforehand.
        for (auto& spell : g_spellDefs) spell->iconSprite = nullptr;
        freeSpellDB();
    }
    static SpellDef* addSpell(const char* name, const char* description) {
        auto spell = std::make_unique<SpellDef>();
        spell->name = name;
        spell->description = description;
        g_spellDefs.push_back(std::move(spell));
        // The local pointer is null after the move, so the address is read back from the list. It
        // stays good as the list grows, because the list holds pointers and not the definitions
        // themselves.
        return g_spellDefs.back().get();
    }
    static AbilityDef* addAbility(const char* name, SpellDef* spell) {
        auto ability = std::make_unique<AbilityDef>();
        ability->name = name;
        ability->spell = spell;
        g_abilityDefs.push_back(std::move(ability));
        return g_abilityDefs.back().get();
    }
    // What `item` saved, read back as a container reads it; null when the load failed.
    static std::unique_ptr<SkillItem> roundTrip(SkillItem* item, std::string* bytes = nullptr) {
        SaveWriter out;
        writeObject(out, item);
        if (bytes) *bytes = out.bytes();
        SaveReader in(out.bytes());
        // Whatever the load prints is caught and dropped, to keep it out of the test output.
        testing::internal::CaptureStdout();
        GameObj* loaded = readObject(in);
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(in.failed()) << in.error();
        return std::unique_ptr<SkillItem>(static_cast<SkillItem*>(loaded));
    }

    SpellDef* first = nullptr;
    SpellDef* second = nullptr;
    AbilityDef* emberAbility = nullptr;
    AbilityDef* frostAbility = nullptr;
    Sprite icon;
};

}  // namespace

TEST_F(SkillItemTest, ATokenStandsForItsAbilityAndShowsItsSpell) {
    std::unique_ptr<SkillItem> token(newSkillItem(frostAbility));
    // Written as a number, so that a shift in the registered ids shows up here.
    EXPECT_EQ(token->getTypeId(), 41);
    EXPECT_EQ(token->isSkillItem(), 1);
    EXPECT_EQ(token->ability, frostAbility);
    EXPECT_EQ(token->spell, second);
    EXPECT_EQ(token->type, kItemNone);
    EXPECT_EQ(token->kind, 0);
    EXPECT_EQ(token->stackable, 0);
    // A token has no item definition; its name, text and pictures come from the spell.
    EXPECT_EQ(token->def, nullptr);
    EXPECT_EQ(token->getName(), "Frost Lance");
    EXPECT_EQ(token->getDescription(), "A spike of ice.");
    EXPECT_EQ(token->icon, &icon);
    EXPECT_EQ(token->cursorIcon, &icon);
    EXPECT_EQ(token->bob.sprite, &icon);
    EXPECT_EQ(token->bob.frame, 0);
}

TEST_F(SkillItemTest, UsingATokenReadiesItsSpellAndLeavesItWhereItIs) {
    std::unique_ptr<SkillItem> token(newSkillItem(emberAbility));
    EXPECT_EQ(token->use(), 1);
    EXPECT_EQ(g_selectedSpell, first);
    EXPECT_EQ(g_targetingItem, token.get());
    EXPECT_EQ(token->ability, emberAbility);

    // A token without a spell readies nothing.
    SkillItem empty(nullptr);
    // It returns 1 like any other token, so only the unchanged globals show that nothing was
    // readied.
    EXPECT_EQ(empty.use(), 1);
    EXPECT_EQ(g_selectedSpell, first);
    EXPECT_EQ(g_targetingItem, token.get());

    // A readied token that is deleted is readied no more.
    token.reset();
    // Without this the global would still point at the deleted token.
    EXPECT_EQ(g_targetingItem, nullptr);
}

TEST_F(SkillItemTest, ASavedTokenFindsItsSpellByItsPlaceAndTheFirstAbilityCastingIt) {
    SkillItem token(frostAbility);
    token.gridX = 2;
    std::string bytes;
    std::unique_ptr<SkillItem> loaded = roundTrip(&token, &bytes);
    ASSERT_NE(loaded, nullptr);
    // The record ends in the spell's place in the list.
    const std::string place = bytes.substr(bytes.size() - 4);
    // Frost Lance is the second spell, so its place is 1. The ability itself is not stored, and
    // Frost is found because it comes before Frost Again.
    EXPECT_EQ(SaveReader(place).readInt(), 1);
    EXPECT_EQ(loaded->spell, second);
    EXPECT_EQ(loaded->ability, frostAbility);
    EXPECT_EQ(loaded->gridX, 2);
    EXPECT_EQ(loaded->icon, &icon);
    EXPECT_EQ(loaded->getName(), "Frost Lance");
}

TEST_F(SkillItemTest, ATokenWhoseSpellIsNotInTheListSavesMinusOneAndShowsBug) {
    // Never added to the spell list, so it has no place there that a record could name.
    SpellDef stray;
    stray.name = "Stray";
    AbilityDef strayAbility;
    strayAbility.spell = &stray;
    struct Case {
        const char* what;
        AbilityDef* ability;
    } cases[] = {{"a spell outside the list", &strayAbility}, {"no spell", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkillItem token(c.ability);
        std::string bytes;
        std::unique_ptr<SkillItem> loaded = roundTrip(&token, &bytes);
        ASSERT_NE(loaded, nullptr);
        const std::string place = bytes.substr(bytes.size() - 4);
        EXPECT_EQ(SaveReader(place).readInt(), -1);
        // The token with the stray spell loses it in the save: -1 stands both for no spell and for
        // one outside the list.
        EXPECT_EQ(loaded->spell, nullptr);
        EXPECT_EQ(loaded->ability, nullptr);
        EXPECT_EQ(loaded->icon, nullptr);
        EXPECT_EQ(loaded->getName(), "Bug!");
        EXPECT_EQ(loaded->getDescription(), "Bug!");
    }
}

TEST_F(SkillItemTest, APlaceOutsideTheListLoadsATokenWithoutASpell) {
    SkillItem token(emberAbility);
    // The list holds two spells, at places 0 and 1, so 2 is the first place past its end; -7 shows
    // that negative numbers other than -1 are caught too.
    for (int place : {2, 5000, -7}) {
        SCOPED_TRACE(place);
        SaveWriter out;
        writeObject(out, &token);
        std::string bytes = out.bytes();
        SaveWriter placeWriter;
        placeWriter.writeInt(place);
        // Only the last four bytes are exchanged, so the record keeps its length and stays valid
        // in all but the place.
        bytes.replace(bytes.size() - 4, 4, placeWriter.bytes());
        SaveReader in(bytes);
        testing::internal::CaptureStdout();
        std::unique_ptr<GameObj> loaded(readObject(in));
        testing::internal::GetCapturedStdout();
        ASSERT_NE(loaded, nullptr) << in.error();
        EXPECT_EQ(static_cast<SkillItem&>(*loaded).spell, nullptr);
        EXPECT_EQ(loaded->getName(), "Bug!");
    }
}
