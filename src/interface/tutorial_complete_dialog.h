#pragma once
// The lesson-complete dialog over the game screen: back to the title, or on to the next lesson.
// Only a mouse release on one of its two buttons closes it; there is no keyboard way out.

// Strictly inside the button areas of the dialog whose corner is (x, y): 0 back to the menu, 1
// the next lesson, -1 neither.
int tutorialCompleteChoiceAt(int x, int y, int pointX, int pointY);
// Runs the dialog; 0 back to the menu, 1 the next lesson.
int showTutorialCompleteDialog();
