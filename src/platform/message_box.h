#pragma once
// Modal message boxes: a caption, the text word-wrapped and an OK button, closed by a click on OK,
// Return or Escape. Over the game window when it is up (its contents come back afterwards), else
// in a small window of their own. Every box also goes to standard error and the log; under SDL's
// dummy video driver that is all, and the box returns at once.

#include <functional>
#include <string>
#include <vector>

void messageBox(const std::string& caption, const std::string& text);
// The box captioned "An error!".
void errorBox(std::string text);

// The TrueType file boxes are written in; `path` must live for the run. Until it is set, or when
// the file cannot be opened, boxes use a small built-in bitmap font, so a box about a missing
// font or data folder still shows.
void setMessageBoxFontFile(const char* path);

// Where everything of a box goes, in pixels from its top-left corner.
struct MessageBoxLayout {
    int width = 0;
    int height = 0;
    int margin = 0;
    int captionBandHeight = 0;
    std::vector<std::string> captionLines;
    int textTop = 0;
    std::vector<std::string> lines;
    int buttonX = 0;
    int buttonY = 0;
    int buttonWidth = 0;
    int buttonHeight = 0;
};

using TextWidth = std::function<int(const std::string&)>;

// Lays out a box no larger than maxWidth x maxHeight: the text is cut at spaces and newlines (a
// word wider than the box at characters, never inside a UTF-8 sequence); lines that do not fit
// are dropped and the last one kept ends in "...".
MessageBoxLayout layoutMessageBox(const std::string& caption, const std::string& text, const TextWidth& widthOf,
                                  int lineHeight, int maxWidth, int maxHeight);
