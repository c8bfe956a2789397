#pragma once
// The program's log: every line goes to standard error and, once opened, to "log.log" in the
// working folder (the previous run's log is kept as "lastlog.log").

#include <string>

bool openLogFile(const char* path);
void closeLogFile();
void logLine(const std::string& text);
