#include "platform/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
FILE* g_logFile = nullptr;
}

bool openLogFile(const char* path) {
    closeLogFile();
    g_logFile = std::fopen(path, "w");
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
