/*
 * Keeps wrapped lines in a queue, each with its own screen position, and draws and scrolls them in
 * one call per frame. New lines go below the last one even when that is off the screen, and become
 * visible as the log moves up. With fewer than five lines the log stands still.
 */
#include "engine/message_log.h"

#include "engine/fonts.h"
#include "engine/text.h"
#include "platform/input.h"

std::deque<MessageLine> g_messageLog;
Uint32 g_messageLogScrollTime = 0;

namespace {

const int kLogWidth = 595;
const int kLogX = 100;
// Lines that start below this are left for later frames.
const int kLogBottom = 60;

int lineHeight(const std::string& text) { return textHeight(text.c_str(), g_fontSmall); }

// Milliseconds between scroll steps: the more lines wait, the faster the log moves.
Uint32 scrollInterval(size_t lines) {
    if (lines < 5) return 50;
    if (lines <= 10) return 20;
    if (lines <= 20) return 5;
    return 2;
}

}  // namespace

void pushMessageLine(const std::string& text) {
    MessageLine line;
    line.text = text;
    if (!g_messageLog.empty()) {
        const MessageLine& last = g_messageLog.back();
        line.y = last.y + lineHeight(last.text);
    }
    g_messageLog.push_back(line);
}

void addMessage(std::string text) {
    std::vector<std::string> lines = wrapTextLines(
        text.c_str(), kLogWidth, [](const std::string& line) { return textWidth(line.c_str(), g_fontSmall); });
    for (const std::string& line : lines) pushMessageLine(line);
}

void drawMessageLog() {
    const SDL_Color black = {0, 0, 0, 0};
    const SDL_Color white = {255, 255, 255, 0};
    for (const MessageLine& line : g_messageLog) {
        drawText(kLogX + 1, line.y + 1, line.text.c_str(), black, nullptr, g_fontSmall);
        drawText(kLogX, line.y, line.text.c_str(), white, nullptr, g_fontSmall);
        // Tested after drawing, so a line that crosses the limit is still shown.
        if (line.y + lineHeight(line.text) > kLogBottom) break;
    }

    Uint32 now = getTicksLogged();
    size_t count = g_messageLog.size();
    if (now - g_messageLogScrollTime <= scrollInterval(count)) return;
    // Stamping the time without moving keeps a long wait from building up while the log is at
    // rest.
    if (count < 5) {
        g_messageLogScrollTime = now;
        return;
    }
    for (MessageLine& line : g_messageLog) --line.y;
    while (!g_messageLog.empty() && g_messageLog.front().y < -lineHeight(g_messageLog.front().text)) {
        g_messageLog.pop_front();
    }
    g_messageLogScrollTime = now;
}

void clearMessageLog() {
    g_messageLog.clear();
    g_messageLogScrollTime = getTicksLogged();
}
