#include "platform/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
FILE* g_logFile = nullptr;
}

bool openLogFile(const char* path) {
    closeLogFile();
    // Always a fresh file of our own: whatever stands at the path (an old log, or a link planted
    // to make the game write elsewhere) goes first, and the exclusive open never follows a link.
    std::remove(path);
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    g_logFile = fdopen(fd, "w");
    if (!g_logFile) close(fd);
    return g_logFile != nullptr;
}

void closeLogFile() {
    if (g_logFile) {
        std::fclose(g_logFile);
        g_logFile = nullptr;
    }
}

void logLine(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    if (g_logFile) {
        std::fprintf(g_logFile, "%s\n", text.c_str());
        std::fflush(g_logFile);
    }
}

bool debugLogEnabled() {
    const char* value = std::getenv("MURK_DEBUG_LOG");
    return value && *value && std::strcmp(value, "0") != 0;
}

void logDebug(const std::string& text) {
    if (debugLogEnabled()) logLine(text);
}
