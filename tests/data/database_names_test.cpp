// The databases the game ships, read whole as start-up reads them: each passes its own checks,
// and every name one gives another resolves, so start-up logs nothing about them.

#include <gtest/gtest.h>

#include <string>

#include "creatures/man_template_db.h"
#include "creatures/monster_db.h"
#include "creatures/skill_db.h"
#include "creatures/speech_db.h"
#include "engine/sound.h"
#include "levels/branch_db.h"
#include "levels/room_db.h"
#include "shell/startup.h"
#include "support/silent_sounds.h"
#include "support/test_support.h"
#include "world/spell_db.h"
#include "world/text_db.h"

namespace {

// Reads from the source tree's data/game, not the built data folder, so the test sees the
// databases as they are edited.
std::string shipped(const char* name) { return testsupport::readFile(testsupport::sourceFolder() + "/data/game/" + name); }

}  // namespace

TEST(ShippedDatabases, EachIsWholeAndEveryNameOneGivesAnotherResolves) {
    // Declared first so that it outlives everything below: it is still in place when parseSoundFx
    // runs and when shutDownAudio ends the test.
    testsupport::SilentSoundEffects soundOff;
    const std::string sounds = shipped("soundfx.xml"), spells = shipped("spellDB.xml"), speech = shipped("speech.xml"),
                      monsters = shipped("monDB.xml"), skills = shipped("skillDB.xml"), branches = shipped("branchDB.xml"),
                      templates = shipped("manTemplateDB.xml"), rooms = shipped("rooms.xml"), text = shipped("text.xml");
    const DatabaseScope whole = DatabaseScope::Whole;
    // From here to the end of the captures the checks are EXPECT, not ASSERT: a failed parse must
    // not return early, or both captures would stay open and the frees at the end would be
    // skipped.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(parseSoundFx(kSoundFxPath, sounds.data(), sounds.size(), whole));
    EXPECT_TRUE(parseSpellDB(kSpellDbPath, spells.data(), spells.size(), SpellPictures::Skip, whole));
    EXPECT_TRUE(parseSpeech(kSpeechPath, speech.data(), speech.size(), whole));
    EXPECT_TRUE(parseMonDB(kMonDbPath, monsters.data(), monsters.size(), whole));
    EXPECT_TRUE(parseSkillDB(kSkillDbPath, skills.data(), skills.size(), AbilityPictures::Skip, whole));
    EXPECT_TRUE(parseBranchDB("game//branchDB.xml", branches.data(), branches.size(), BranchPictures::Skip, whole));
    EXPECT_TRUE(parseManTemplateDB(kManTemplateDbPath, templates.data(), templates.size(), whole));
    EXPECT_TRUE(parseRooms(kRoomsPath, rooms.data(), rooms.size(), whole));
    EXPECT_TRUE(parseTextDB(kTextDbPath, text.data(), text.size(), whole));
    // Runs only after all nine are parsed, since a name may point into a database read later than
    // its own. Comparing with "" makes a failure print the returned text.
    EXPECT_EQ(checkDatabaseNames(), "");
    const std::string log = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    // Only lines containing "The database" fail the test; other output on stderr is tolerated.
    EXPECT_EQ(log.find("The database"), std::string::npos) << log;
    // The tables outlive the test, so they are emptied for the next one, in the reverse of the
    // order they were loaded.
    freeTextDB();
    freeRooms();
    freeManTemplateDB();
    freeBranchDB();
    freeSkillDB();
    freeMonDB();
    freeSpeech();
    freeSpellDB();
    shutDownAudio();
}
