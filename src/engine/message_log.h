#pragma once
// The message log: short white lines in the top-left of the game screen, oldest at the top.
// While five or more lines wait, the whole log creeps upwards (faster the more lines wait) and
// lines that have left the screen are dropped. There is no scroll-back.

#include <SDL.h>

#include <deque>
#include <string>

struct MessageLine {
    std::string text;  // one wrapped line
    int y = 0;         // its top in screen pixels; decreases as the log scrolls
};

extern std::deque<MessageLine> g_messageLog;
// Tick count of the last scroll step, or of the last check that found fewer than five lines.
extern Uint32 g_messageLogScrollTime;

// Wraps the text to lines at most 595 pixels wide in the small font and appends each; a text
// of no words adds one empty line.
void addMessage(std::string text);
// Appends one line, one line height below the last (at 0 in an empty log).
void pushMessageLine(const std::string& text);
// Draws the log and moves it by at most one pixel; once per frame while the game screen shows.
void drawMessageLog();
// Empties the log; a new game and the tutorial call it. Loading a saved game keeps the log.
void clearMessageLog();
