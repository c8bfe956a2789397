#pragma once
// The program's log: every line goes to standard error and, once opened, to "log.log" in the
// working folder (the previous run's log is kept as "lastlog.log").

#include <string>

bool openLogFile(const char* path);
void closeLogFile();
void logLine(const std::string& text);
// The developer's lines (objects made and deleted, pictures loaded, blows dealt): written as
// logLine writes them only while the environment variable MURK_DEBUG_LOG is set to anything but
// "" or "0". Off by default, so play never floods the output with them.
bool debugLogEnabled();
void logDebug(const std::string& text);
