/*
 * Saves the running game to one file and rebuilds it from one, keeping a text list of the saves in
 * step. saveGame reads the list, picks a file name, then replaces the game file, the thumbnail and
 * the list in that order. loadGame checks the name and reads the bytes, and loadGameFromBytes
 * turns them into the global hero, levels and quests, calling releaseGame when anything fails.
 * savedGameBytes and loadGameFromBytes must pass through the same values in the same order.
 * g_heroSaveFile ties later saves of a hero to the file he already has.
 */
#include "creatures/saved_game.h"

#include "creatures/player.h"
#include "levels/astar_square.h"
#include "levels/branch_db.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "platform/file_util.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/save_io.h"
#include "things/door.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"
#include "things/quest.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>

std::vector<SaveSlot> g_saveSlots;
SDL_Surface* g_saveThumbnail = nullptr;
std::string g_heroSaveFile;
bool g_saveOnExit = false;

namespace {

// Four characters without a closing zero, so it is written and compared by sizeof and must not be
// used as a C string.
const char kMagic[4] = {'V', 'S', 'K', 'L'};
const char kSlotListName[] = "loadsave.dat";
// Counts the stem alone: with a two-digit number and ".sav" the longest name has 12 characters, as
// in "Abcdef99.sav".
constexpr size_t kSaveNameLength = 6;
// savedGameBytes writes the size of g_levels without looking at this limit, so it must grow along
// with the number of levels a game can hold.
constexpr int kMostLevels = 10;
// Far beyond the statues of ten levels.
constexpr int kMostQuests = 10000;
// Two digits are also the longest number isSaveFileName accepts; a higher limit here needs a
// change there too.
constexpr int kMostNumberedName = 99;
// A saved game of ten full levels is a few megabytes; far more is no save of this game.
constexpr size_t kMostSaveBytes = 64u << 20;
constexpr size_t kMostSlotListBytes = 1u << 20;
constexpr int kMostSlots = 1000;
constexpr size_t kMostSlotLine = 255;

// Plain ASCII ranges do not depend on the locale. Dots and slashes fall outside them, so a stem
// can neither name another folder nor bring its own suffix.
bool allowedInFileName(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Joins without a separator, so the folder has to end in one.
std::string savePath(const std::string& fileName) { return getSaveFolder() + fileName; }

// The stem of a save name and its number ("Bob2.sav": "Bob", "2").
bool splitSaveName(const std::string& fileName, std::string* stem, std::string* number) {
    const std::string suffix = ".sav";
    // A bare ".sav" has no base and is refused; the suffix is compared with its case, so "Bob.SAV"
    // is refused too.
    if (fileName.size() <= suffix.size() || fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    // Digits are taken from the end only: "B2b3.sav" gives "B2b" and "3", while "Bob.sav" gives
    // "Bob" and an empty number.
    const std::string base = fileName.substr(0, fileName.size() - suffix.size());
    size_t digitsFrom = base.size();
    while (digitsFrom > 0 && base[digitsFrom - 1] >= '0' && base[digitsFrom - 1] <= '9') --digitsFrom;
    *stem = base.substr(0, digitsFrom);
    *number = base.substr(digitsFrom);
    return true;
}

bool listed(const std::vector<SaveSlot>& slots, const std::string& fileName) {
    return std::any_of(slots.begin(), slots.end(), [&](const SaveSlot& slot) { return slot.fileName == fileName; });
}

std::string placeLineOf(Level* level) {
    std::string branchName;
    // Without a level the line reads "on Floor 0 of " with no branch; a level without a branch
    // keeps its depth.
    if (level) {
        if (BranchDef* branch = level->getBranch()) branchName = branch->name;
    }
    return "on Floor " + std::to_string(level ? level->depth : 0) + " of " + branchName;
}

SaveSlot slotOf(const Player& hero, const std::string& fileName) {
    SaveSlot slot;
    slot.fileName = fileName;
    slot.heroLine = hero.name + " the " + hero.getTitle();
    slot.placeLine = placeLineOf(hero.GameObj::level);
    int count = 0;
    // Skills 2, 5 and 9 above level 0 give 2, 5, 9 and four times -1. With more than seven, those
    // of the highest index are left out.
    for (int skill = 0; skill < kSkillCount && count < kSlotSkillCount; ++skill) {
        if (hero.skillLevel[skill] > 0) slot.skills[count++] = skill;
    }
    return slot;
}

// A line of the list as it is read: at most 255 characters.
std::string oneLine(std::string text) {
    // Without a newline, find returns npos and the first substr keeps the whole text.
    text = text.substr(0, text.find('\n')).substr(0, kMostSlotLine);
    while (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

enum class SlotList { Read, Missing, Refused };

// The slots are emptied first, so they stay empty unless the list was read. Callers must tell
// Missing from Refused: a missing list may be written anew, but writing over a refused one would
// lose the entries it still holds.
SlotList readSlotList(std::vector<SaveSlot>& slots, std::string* error) {
    slots.clear();
    std::string bytes, why;
    switch (readUserFile(savePath(kSlotListName), kMostSlotListBytes, bytes, why)) {
    case UserFileRead::Missing:
        return SlotList::Missing;
    case UserFileRead::Refused:
        logLine("The list of saved games cannot be read: " + why);
        if (error) *error = why;
        return SlotList::Refused;
    case UserFileRead::Read:
        break;
    }
    slots = parseSaveSlots(bytes);
    return SlotList::Read;
}

bool writeSlotList(const std::vector<SaveSlot>& slots) {
    return writeFileReplacing(savePath(kSlotListName), formatSaveSlots(slots));
}

// The thumbnail as BMP bytes made in memory; "" without a picture or when it cannot be made.
std::string thumbnailBytes() {
    if (!g_saveThumbnail) return std::string();
    // The memory stream cannot grow, so the room is set beforehand: four bytes a pixel and 4096
    // for the headers. A 360 x 240 picture gets 345600 + 4096 = 349696 bytes.
    const size_t room = static_cast<size_t>(g_saveThumbnail->w) * static_cast<size_t>(g_saveThumbnail->h) * 4 + 4096;
    std::string buffer(room, '\0');
    SDL_RWops* stream = SDL_RWFromMem(buffer.data(), static_cast<int>(room));
    if (!stream) return std::string();
    // The last argument keeps the stream open, because its position afterwards is the length of
    // the picture and can be asked for only before the close.
    const int failed = SDL_SaveBMP_RW(g_saveThumbnail, stream, 0);
    const int size = SDL_RWtell(stream);
    SDL_RWclose(stream);
    if (failed != 0 || size <= 0) return std::string();
    buffer.resize(static_cast<size_t>(size));
    return buffer;
}

void readLevels(SaveReader& in, int levels) {
    for (int i = 0; i < levels && !in.failed(); ++i) {
        auto level = std::make_unique<Level>();
        const bool loaded = level->load(in);
        // A level that joined g_levels is released with them, loaded or not.
        Level* kept = level.get();
        // Being in g_levels decides who owns the level. One that is not there stays with the
        // unique_ptr and is deleted at the end of this pass; keeping both owners would delete it
        // twice.
        if (std::find(g_levels.begin(), g_levels.end(), kept) != g_levels.end()) level.release();
        if (loaded && !in.failed()) placeDoors(*kept);
    }
}

// What the whole read needs before the game may start: one hero, every byte used, and the
// mines' caster.
void finishLoad(SaveReader& in) {
    if (in.failed()) return;
    if (!g_player || !g_player->GameObj::level) {
        in.fail("the save file holds no hero");
        return;
    }
    // Bytes left over mean that the counts and the records do not agree, even though each record
    // could be read.
    if (!in.atEnd()) {
        in.fail("the save file goes on after its last level");
        return;
    }
    // The hero can be on any of the levels, so the casters can be set only after all of them have
    // been read.
    for (Level* level : g_levels) {
        for (SquareSpell* spell : level->spells) spell->caster = g_player;
    }
    g_currentLevel = g_player->GameObj::level;
    g_currentLevel->ensureTileGraphics();
    setTweakDifficulty(g_player->difficulty);
    initPathGrid();
}

// The hero's permadeath save is used once: its file and entry go once it has loaded.
void spendPermadeathSave(const std::string& fileName, SaveOutcome& outcome) {
    // The file goes whatever becomes of the list, since it is the file that could be loaded again.
    deleteFile(savePath(fileName).c_str());
    std::vector<SaveSlot> slots;
    if (readSlotList(slots, nullptr) != SlotList::Read) return;
    slots.erase(std::remove_if(slots.begin(), slots.end(), [&](const SaveSlot& slot) { return slot.fileName == fileName; }),
                slots.end());
    // The load itself has succeeded, so ok stays true and the message is only a warning.
    if (!writeSlotList(slots)) outcome.message = "The list of saved games could not be updated.";
    g_saveSlots = slots;
}

}  // namespace

std::string saveFileNameForHero(const std::string& heroName) {
    std::string base;
    // "D'Artagnan" loses the apostrophe and stops at six characters: "DArtag.sav". A name that
    // begins with a space leaves nothing here and becomes "hero.sav".
    for (char c : heroName.substr(0, heroName.find(' '))) {
        if (base.size() == kSaveNameLength) break;
        if (allowedInFileName(c)) base += c;
    }
    if (base.empty()) base = "hero";
    return base + ".sav";
}

bool isSaveFileName(const std::string& fileName) {
    std::string stem, number;
    if (!splitSaveName(fileName, &stem, &number)) return false;
    // A stem of digits alone keeps them as its own ("123.sav").
    if (stem.empty()) stem.swap(number);
    // "Bob2.sav" passes, while "Bob02.sav" and "Bob100.sav" do not.
    if (number.size() > 2 || (!number.empty() && number[0] == '0')) return false;
    if (stem.empty() || stem.size() > kSaveNameLength) return false;
    return std::all_of(stem.begin(), stem.end(), allowedInFileName);
}

std::string chooseSaveFile(const Player& hero, const std::vector<SaveSlot>& slots) {
    // The hero's own file is on disk and normally in the list, so it must be returned before the
    // search below, which would pass over it as taken.
    if (!g_heroSaveFile.empty()) return g_heroSaveFile;
    const std::string first = saveFileNameForHero(hero.name);
    const std::string stem = first.substr(0, first.size() - 4);
    for (int number = 1; number <= kMostNumberedName; ++number) {
        // The first try has no number, so the order is "Bob.sav", "Bob2.sav", "Bob3.sav" and so
        // on.
        const std::string name = number == 1 ? first : stem + std::to_string(number) + ".sav";
        if (!isSaveFileName(name)) continue;
        // Both are asked because they can differ: removeSaveSlot takes away an entry and leaves
        // its file on disk.
        if (!listed(slots, name) && !fileExists(savePath(name))) return name;
    }
    return std::string();
}

std::vector<SaveSlot> parseSaveSlots(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) lines.push_back(oneLine(line));
    std::vector<SaveSlot> slots;
    if (lines.empty()) return slots;
    // atoi gives 0 for a line that is no number, and a negative count runs no pass, so either
    // yields an empty list.
    const int count = std::min(std::atoi(lines[0].c_str()), kMostSlots);
    const size_t linesPerSlot = 3 + kSlotSkillCount;
    for (int i = 0; i < count; ++i) {
        const size_t at = 1 + static_cast<size_t>(i) * linesPerSlot;
        // A list cut short loses its last, incomplete entry as a whole.
        if (at + linesPerSlot > lines.size()) break;
        SaveSlot slot;
        slot.fileName = lines[at];
        slot.heroLine = lines[at + 1];
        slot.placeLine = lines[at + 2];
        for (int s = 0; s < kSlotSkillCount; ++s) {
            const int id = std::atoi(lines[at + 3 + static_cast<size_t>(s)].c_str());
            slot.skills[s] = id >= 0 && id < kSkillCount ? id : -1;
        }
        if (!isSaveFileName(slot.fileName)) {
            logLine("The list of saved games names a file \"" + slot.fileName + "\" the game never makes; it is left out.");
            continue;
        }
        slots.push_back(slot);
    }
    return slots;
}

std::string formatSaveSlots(const std::vector<SaveSlot>& slots) {
    std::string text = std::to_string(slots.size()) + "\n";
    for (const SaveSlot& slot : slots) {
        // A newline inside a text would push all later lines out of the ten-line pattern that
        // parseSaveSlots counts by, so each text is cut to one line here as well.
        for (const std::string* line : {&slot.fileName, &slot.heroLine, &slot.placeLine}) text += oneLine(*line) + "\n";
        for (int skill : slot.skills) text += std::to_string(skill) + "\n";
    }
    return text;
}

bool readSaveSlots(std::string* error) {
    return readSlotList(g_saveSlots, error) != SlotList::Refused;
}

bool writeSaveSlots(const std::vector<SaveSlot>& slots) { return writeSlotList(slots); }

bool removeSaveSlot(const std::string& fileName, std::string* error) {
    std::vector<SaveSlot> slots;
    if (readSlotList(slots, error) == SlotList::Refused) return false;
    slots.erase(std::remove_if(slots.begin(), slots.end(), [&](const SaveSlot& slot) { return slot.fileName == fileName; }),
                slots.end());
    // Memory is updated before the write, so the entry is gone from g_saveSlots even when the
    // write fails and the file still has it.
    g_saveSlots = slots;
    if (writeSlotList(slots)) return true;
    if (error) *error = "the list of saved games could not be written";
    return false;
}

std::string savedGameBytes() {
    SaveWriter out;
    out.writeBytes(kMagic, sizeof kMagic);
    out.writeInt(static_cast<int32_t>(g_spellDefs.size()));
    // Downtimes are stored by position in g_spellDefs, without names; reordering the spells would
    // give a stored downtime to another spell.
    for (const auto& spell : g_spellDefs) out.writeInt(spell->downtimeLeft);
    out.writeInt(static_cast<int32_t>(g_levels.size()));
    out.writeInt(static_cast<int32_t>(g_quests.size()));
    for (Quest* quest : g_quests) quest->save(out);
    for (Level* level : g_levels) level->save(out);
    return out.bytes();
}

SaveOutcome saveGame() {
    SaveOutcome outcome;
    if (!g_player || g_levels.empty()) {
        outcome.message = "There is no game to save.";
        return outcome;
    }
    std::vector<SaveSlot> slots;
    // A refused list does not stop the save. The slots are then empty, and chooseSaveFile goes by
    // the files on disk alone.
    const bool listReadable = readSlotList(slots, nullptr) != SlotList::Refused;
    const std::string fileName = chooseSaveFile(*g_player, slots);
    if (fileName.empty()) {
        outcome.message = "The game could not be saved: every save file for this hero's name is taken.";
        return outcome;
    }
    if (!writeFileReplacing(savePath(fileName), savedGameBytes())) {
        outcome.message = "The game could not be saved: the file " + fileName + " could not be written.";
        return outcome;
    }
    // The game is on disk from here on, so later failures only log or warn. The file is remembered
    // only now, so that a failed first save does not tie the hero to it.
    outcome.ok = true;
    g_heroSaveFile = fileName;
    const std::string thumbnail = thumbnailBytes();
    // The prefix alone has seven characters, so isSaveFileName refuses a picture's name as a saved
    // game.
    if (!thumbnail.empty() && !writeFileReplacing(savePath("bitmap_" + fileName), thumbnail)) {
        logLine("The picture of the saved game could not be written.");
    }
    if (!listReadable) {
        outcome.message = "The game was saved as " + fileName + ", but the list of saved games could not be read; it was left as it was.";
        return outcome;
    }
    // Taking the old entry out before the new one goes in front keeps one entry for this file and
    // the newest save first.
    slots.erase(std::remove_if(slots.begin(), slots.end(), [&](const SaveSlot& slot) { return slot.fileName == fileName; }),
                slots.end());
    slots.insert(slots.begin(), slotOf(*g_player, fileName));
    g_saveSlots = slots;
    if (!writeSlotList(slots)) {
        outcome.message = "The game was saved as " + fileName + ", but the list of saved games could not be written.";
    }
    return outcome;
}

SaveOutcome loadGameFromBytes(const char* data, size_t size) {
    SaveOutcome outcome;
    // This returns without releaseGame, so the running game stays untouched.
    if (g_player || !g_levels.empty()) {
        outcome.message = "A game is running already.";
        return outcome;
    }
    SaveReader in(data, size);
    char magic[4] = {};
    in.readBytes(magic, sizeof magic);
    if (!in.failed() && std::memcmp(magic, kMagic, sizeof magic) != 0) in.fail("the file is no saved game of this game");
    const int spells = in.readCount(static_cast<int>(g_spellDefs.size()), "spell downtimes");
    // Kept aside until the load has succeeded, because releaseGame does not put spell downtimes
    // back.
    std::vector<int> downtimes;
    for (int i = 0; i < spells && !in.failed(); ++i) downtimes.push_back(in.readInt());
    const int levels = in.readCount(kMostLevels, "levels");
    const int quests = in.readCount(kMostQuests, "quests");
    for (int i = 0; i < quests && !in.failed(); ++i) {
        // The quest joins the list before it is read, so one that fails halfway is still there for
        // clearQuests.
        g_quests.push_back(new Quest());
        g_quests.back()->load(in);
    }
    readLevels(in, levels);
    finishLoad(in);
    if (!in.failed()) {
        // The quests come before the levels in the file, so their items can be looked for only
        // after the levels are in.
        for (Quest* quest : g_quests) quest->relinkItem();
    }
    if (in.failed()) {
        releaseGame();
        outcome.message = "The saved game cannot be loaded: " + in.error() + ".";
        logLine(outcome.message);
        return outcome;
    }
    for (size_t i = 0; i < downtimes.size(); ++i) g_spellDefs[i]->downtimeLeft = downtimes[i];
    outcome.ok = true;
    return outcome;
}

SaveOutcome loadGame(const std::string& fileName) {
    SaveOutcome outcome;
    if (!isSaveFileName(fileName)) {
        outcome.message = "The saved game \"" + fileName + "\" is not one the game made.";
        return outcome;
    }
    std::string bytes, why;
    if (readUserFile(savePath(fileName), kMostSaveBytes, bytes, why) != UserFileRead::Read) {
        outcome.message = "The saved game " + fileName + " cannot be read" + (why.empty() ? "." : ": " + why + ".");
        return outcome;
    }
    outcome = loadGameFromBytes(bytes.data(), bytes.size());
    if (!outcome.ok) return outcome;
    g_heroSaveFile = fileName;
    // g_player is not null here: finishLoad fails a save without a hero.
    if (g_player->permadeath) spendPermadeathSave(fileName, outcome);
    return outcome;
}

void releaseGame() {
    // The hero first, while he is still g_player: his pack goes with him.
    delete g_player;
    g_player = nullptr;
    // Runs while the levels still exist; the second call below takes what deleting the levels has
    // queued.
    flushDestroyed();
    clearPendingMoves();
    g_currentLevel = nullptr;
    // Each level leaves the list before it goes, so what its objects' destructors find there lives.
    while (!g_levels.empty()) {
        Level* level = g_levels.back();
        g_levels.pop_back();
        delete level;
    }
    flushDestroyed();
    clearQuests();
}
