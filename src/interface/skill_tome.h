#pragma once
// The skill tome: a modal window over the game screen listing the abilities of the hero's seven
// chosen skills, a row per skill and a column per level, learned ones plain and the others
// dithered. A click on the next ability of a skill spends an unspent skill point to learn it. It
// shows five rows at a time, scrolled by its arrow buttons, the arrow keys, "w" and "s" and the
// wheel; its cross, "k" and Escape close it.

// The first chosen skill in the top row, 0 to 2; kept between openings and between games.
extern int g_skillTomeScroll;

// Runs the tome until it is closed. Needs the hero.
void runSkillTome();
