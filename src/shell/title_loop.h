#pragma once
// The title loop: the main menu's choices until Quit is confirmed, and the chain of screens that
// makes a new hero. Start-up runs it last; shut-down follows when it returns.

// Shows the main menu again and again, handling each choice, until Quit is confirmed.
void runTitleLoop();

// Difficulty, skills and name, Back stepping one screen back. True when a hero stands ready
// with his name; false when the player backed out to the title (no hero is left behind).
bool runNewGameChain();

// The two intro pictures before a new game, "ui/vashkel_intro1.jpg" then "ui/vashkel_intro2.jpg",
// each on the menu frame until Return or a click.
void showIntro();
