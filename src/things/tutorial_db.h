#pragma once
// The tutorial lessons of "game//tutorial.xml", read the first time the tutorial menu opens and
// kept for the run: each lesson's hero (skills, equipment, pack, quick bar), its one room and the
// script of steps that the step runner (tutorial_steps.h) plays.

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/xml_database.h"

inline constexpr char kTutorialDbPath[] = "game//tutorial.xml";

// What a step waits for, reported by the game operations through tutorialTrigger.
enum TutorialEvent {
    kTutorialNoEvent = 0,
    kTutorialKillMonster = 1,
    kTutorialFlipLever = 2,
    kTutorialEatFood = 3,
    kTutorialEquipAbility = 4,
    kTutorialUseAbility = 5,
    kTutorialOpenInventory = 6,
    kTutorialPutItemInInventory = 7,
    kTutorialPickUpItem = 8,
    kTutorialEquipItem = 9,
    kTutorialDeequipItem = 10,
    kTutorialStackItem = 11,
    kTutorialOpenCharacterSheet = 12,
    kTutorialDrinkPotion = 13,
    kTutorialOpenCrafting = 14,
    kTutorialMakeCraft = 15,
    kTutorialGetRecipe = 16,
    kTutorialSetActiveRecipe = 17,
};

// The event a trigger word names (compared exactly); 0 for an empty or unknown word.
int tutorialEventOfWord(const std::string& word);

// Step actions.
enum TutorialAction { kTutorialActionNone = 0, kTutorialActionRemoveBlocker = 1 };

struct TutorialStep {
    std::string text;   // shown in a message dialog when the step is reached; empty: none
    int trigger = 0;    // the event it waits for after its text and action; 0: it does not wait
    std::string value;  // the blocker an action 1 removes
    int action = 0;
};

struct Tutorial {
    Tutorial() = default;
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;
    ~Tutorial();

    std::string name;
    std::string description;
    std::string iconFile;
    SDL_Surface* icon = nullptr;
    std::string roomName;
    int playerStartX = 0;
    int playerStartY = 0;
    std::vector<int> skillIds;
    std::vector<std::string> equipNames;
    std::vector<std::string> itemNames;
    std::vector<std::string> abilityNames;
    std::vector<TutorialStep> steps;
    int done = 0;  // played in this run (the menu's gold star); never saved
};

// File order; filled once, kept for the run.
extern std::vector<std::unique_ptr<Tutorial>> g_tutorials;
// Set once the file has been read, successfully or not: it is never read again.
extern int g_tutorialsLoaded;

// Reads "game//tutorial.xml" as a whole database. False, with a message naming the file, when it
// is missing or malformed; the lessons read before the fault are dropped.
bool loadTutorialDB();
// The same over bytes in memory (tests and fuzzing); appends to g_tutorials.
bool parseTutorialDB(const char* name, const char* data, size_t size, DatabaseScope scope = DatabaseScope::Fragment);
// Frees every lesson and forgets that the file was read.
void freeTutorials();
